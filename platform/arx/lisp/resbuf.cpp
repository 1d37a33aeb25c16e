// Result buffer allocation, release, copying and building from argument lists.
#include "arx/lisp/resbuf_internal.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

#include "arx/dxf/group_types.h"
#include "arx/lisp/list_texts.h"
#include "core/fault.h"
#include "core/text.h"

namespace mdlx::arx {

namespace {

// RT codes (5000 and up) are matched one by one. Among negative codes, -1 and -2 are entity names,
// -3 and -4 carry nothing, and every other negative is text. Drawing codes take their kind from
// the DXF type table, where handle codes become names only when they are reference codes.
GroupValue computeGroupValue(int code) {
    if (code >= 5000) {
        switch (code) {
            case RTSTR:
                return GroupValue::Text;
            case RTREAL:
            case RTANG:
            case RTORINT:
                return GroupValue::Real;
            case RTPOINT:
            case RT3DPOINT:
                return GroupValue::Point;
            case RTSHORT:
                return GroupValue::Short;
            case RTLONG:
                return GroupValue::Long;
            case RTINT64:
            case RTLONG_PTR:
                return GroupValue::Int64;
            case RTENAME:
            case RTPICKS:
                return GroupValue::Name;
            case RTLB:
            case RTLE:
            case RTDOTE:
            case RTNIL:
            case RTT:
            case RTVOID:
            case RTNONE:
            case RTDXF0:
                return GroupValue::None;
            default:
                return GroupValue::Invalid;
        }
    }
    if (code < 0) {
        if (code == -1 || code == -2) return GroupValue::Name;
        if (code == -3 || code == -4) return GroupValue::None;
        return GroupValue::Text;
    }
    // Buffers carry 80-89 as 32-bit integers, as 90-99, though drawings use none of them.
    if (code >= 80 && code <= 89) return GroupValue::Long;
    // Drawing groups: what their buffer carries follows from the one table of group codes.
    if (!mdlx::dxf::isDefinedCode(code)) return GroupValue::Invalid;
    switch (mdlx::dxf::groupType(code)) {
        case mdlx::dxf::GroupType::kString:
            return GroupValue::Text;
        case mdlx::dxf::GroupType::kHandle:
            return mdlx::dxf::isReferenceCode(code) ? GroupValue::Name : GroupValue::Text;
        case mdlx::dxf::GroupType::kInt16:
        case mdlx::dxf::GroupType::kBool:
            return GroupValue::Short;
        case mdlx::dxf::GroupType::kInt32:
            return GroupValue::Long;
        case mdlx::dxf::GroupType::kInt64:
            return GroupValue::Int64;
        case mdlx::dxf::GroupType::kDouble:
            return mdlx::dxf::isCoordinateCode(code) ? GroupValue::Point : GroupValue::Real;
        case mdlx::dxf::GroupType::kBinary:
            return GroupValue::Binary;
    }
    return GroupValue::Invalid;
}

// Drawing codes are looked up in a table made once: every buffer of every entity data list
// asks, when it is made and when it is released.
constexpr int kTabled = 1072;

// Precomputes the kinds of codes 0 to 1071, which covers the extended-data range up to 1071. Codes
// from 1072 up, RT codes among them, are computed on each request.
struct GroupValueTable {
    GroupValue kinds[kTabled];
    GroupValueTable() {
        for (int code = 0; code < kTabled; ++code) kinds[code] = computeGroupValue(code);
    }
};

// A function-local static, so the table is built on first use.
const GroupValueTable& groupValueTable() {
    static const GroupValueTable table;
    return table;
}

}  // namespace

// For example, code 1071 is read from the table, while 1072 or any RT code goes through
// computeGroupValue.
GroupValue groupValueOf(int code) {
    if (code >= 0 && code < kTabled) return groupValueTable().kinds[code];
    return computeGroupValue(code);
}

namespace {

// What a buffer owns beside itself: its text or binary chunk, released with it.
void releaseValue(resbuf* rb, const GroupValueTable& table) {
    // The same lookup as groupValueOf, but with the table passed in, so a whole list fetches it
    // only once.
    const int code = rb->restype;
    const GroupValue kind =
        code >= 0 && code < kTabled ? table.kinds[code] : computeGroupValue(code);
    // Only Text and Binary buffers own storage. releaseText tells block texts from heap texts and
    // ignores null.
    if (kind == GroupValue::Text)
        releaseText(rb->resval.rstring);
    else if (kind == GroupValue::Binary)
        delete[] rb->resval.rbinary.buf;
}

}  // namespace

// `next` is read before the buffer is deleted, because deleting it puts it on the free list and
// overwrites its first bytes.
void releaseList(resbuf* rb) {
    const GroupValueTable& table = groupValueTable();
    while (rb) {
        resbuf* next = rb->rbnext;
        releaseValue(rb, table);
        delete rb;
        rb = next;
    }
}

// A null text becomes an empty one. The copy comes from new[], which matches the delete[] that
// releaseText applies to any text outside a block.
wchar_t* dupText(const wchar_t* text) {
    if (!text) text = L"";
    size_t n = std::wcslen(text);
    auto* copy = new wchar_t[n + 1];
    std::wmemcpy(copy, text, n + 1);
    return copy;
}

// For example, "abc" becomes 3 wide characters plus a terminator. At the first byte of 0x80 or
// above, the partial copy is dropped and the whole text is decoded afresh.
wchar_t* dupText(std::string_view utf8) {
    // Plain ASCII, nearly every text of a drawing, widens byte for byte in one pass; the
    // first byte beyond it sends the text through the UTF-8 decoder instead.
    const size_t n = utf8.size();
    auto* copy = new wchar_t[n + 1];
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            delete[] copy;
            return dupText(mdlx::wide(std::string(utf8)).c_str());
        }
        copy[i] = static_cast<wchar_t>(c);
    }
    copy[n] = L'\0';
    return copy;
}

// Appends through `tail`, so no list is walked twice; a null list copies to null. Texts are copied
// onto the heap, never into blocks.
resbuf* copyList(const resbuf* list) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        // Copies the union's bits, owned pointers included, so text and binary pointers must be
        // replaced below, or two lists would release the same storage.
        auto* copy = new resbuf(*rb);
        copy->rbnext = nullptr;
        GroupValue kind = groupValueOf(rb->restype);
        if (kind == GroupValue::Text) {
            copy->resval.rstring = rb->resval.rstring ? dupText(rb->resval.rstring) : nullptr;
        } else if (kind == GroupValue::Binary && rb->resval.rbinary.buf) {
            copy->resval.rbinary.buf =
                new char[rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 1];
            std::memcpy(copy->resval.rbinary.buf, rb->resval.rbinary.buf,
                        rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 0);
        }
        *tail = copy;
        tail = &copy->rbnext;
    }
    return head;
}

// Counts the buffers by walking the list; a null list has length 0.
int listLength(const resbuf* list) {
    int n = 0;
    for (; list; list = list->rbnext) ++n;
    return n;
}

}  // namespace mdlx::arx

using mdlx::arx::GroupValue;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds turn the pool off, so every buffer comes from and returns to the global heap.
#define MDLX_POOL_RESBUFS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MDLX_POOL_RESBUFS 0
#endif
#endif
#ifndef MDLX_POOL_RESBUFS
#define MDLX_POOL_RESBUFS 1
#endif

// Released buffers kept for reuse, linked through their first bytes; at most kKept of them.
// Trivially destructible, so that buffers released while the process ends still find it;
// what it keeps then goes with the process.
struct FreeBuffers {
    // The cap is 65536 buffers; a release beyond it goes to the global heap.
    static constexpr std::size_t kKept = 1 << 16;
    void* head = nullptr;
    std::size_t count = 0;
};

// One list for the process: the host runs the modules, and so every result buffer, on its
// one thread (as it keeps its documents and AutoLISP namespaces).
FreeBuffers freeBuffers;

}  // namespace

// Only requests of exactly sizeof(resbuf) take from the list. A popped buffer still holds old
// bits, including the link word, so callers must initialize it.
void* resbuf::operator new(std::size_t size) {
    if (MDLX_POOL_RESBUFS && size == sizeof(resbuf) && freeBuffers.head != nullptr) {
        void* p = freeBuffers.head;
        freeBuffers.head = *static_cast<void**>(p);
        --freeBuffers.count;
        return p;
    }
    return ::operator new(size);
}

// Pushes the buffer by writing the current head into its first bytes.
void resbuf::operator delete(void* p) noexcept {
    if (p == nullptr) return;
    if (MDLX_POOL_RESBUFS && freeBuffers.count < FreeBuffers::kKept) {
        *static_cast<void**>(p) = freeBuffers.head;
        freeBuffers.head = p;
        ++freeBuffers.count;
        return;
    }
    ::operator delete(p);
}

// The memset is needed because a pooled buffer still carries its old contents and free-list link.
resbuf* acutNewRb(int type) {
    if (mdlx::fault::shouldFail("acutNewRb")) return nullptr;
    auto* rb = new resbuf;
    std::memset(rb, 0, sizeof *rb);
    rb->restype = static_cast<short>(type);
    return rb;
}

// The fault counts only for a non-null list, and the list is released whether or not the fault
// fires.
int acutRelRb(resbuf* rb) {
    const bool fail = rb && mdlx::fault::shouldFail("acutRelRb");
    mdlx::arx::releaseList(rb);
    return fail ? RTERROR : RTNORM;
}

// Reads (type, value) pairs until type 0. Short values are read as int because variadic arguments
// are promoted. A null point or name pointer gives zeros, a null text gives an empty text, and a
// binary with clen of zero or less stays empty.
resbuf* acutBuildList(int type, ...) {
    if (mdlx::fault::shouldFail("acutBuildList")) return nullptr;
    va_list ap;
    va_start(ap, type);
    resbuf* head = nullptr;
    resbuf** tail = &head;
    bool ok = true;
    for (int t = type; t != 0; t = va_arg(ap, int)) {
        auto* rb = new resbuf;
        std::memset(rb, 0, sizeof *rb);
        rb->restype = static_cast<short>(t);
        switch (mdlx::arx::groupValueOf(t)) {
            case GroupValue::Text:
                rb->resval.rstring = mdlx::arx::dupText(va_arg(ap, const wchar_t*));
                break;
            case GroupValue::Real:
                rb->resval.rreal = va_arg(ap, double);
                break;
            case GroupValue::Point: {
                const double* p = va_arg(ap, const double*);
                for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p ? p[i] : 0.0;
                break;
            }
            case GroupValue::Short:
                rb->resval.rint = static_cast<short>(va_arg(ap, int));
                break;
            case GroupValue::Long:
                rb->resval.rlong = va_arg(ap, std::int32_t);
                break;
            case GroupValue::Int64:
                rb->resval.mnInt64 = va_arg(ap, std::int64_t);
                break;
            case GroupValue::Name: {
                const std::int64_t* n = va_arg(ap, const std::int64_t*);
                rb->resval.rlname[0] = n ? n[0] : 0;
                rb->resval.rlname[1] = n ? n[1] : 0;
                break;
            }
            case GroupValue::Binary: {
                const ads_binary* b = va_arg(ap, const ads_binary*);
                if (b && b->clen > 0) {
                    rb->resval.rbinary.clen = b->clen;
                    rb->resval.rbinary.buf = new char[b->clen];
                    std::memcpy(rb->resval.rbinary.buf, b->buf, b->clen);
                }
                break;
            }
            case GroupValue::None:
                break;
            // An unknown type leaves its value unread. Nothing after it can be taken from the
            // arguments, so the loop stops, and the buffer already linked is released together
            // with the head.
            case GroupValue::Invalid:
                ok = false;
                break;
        }
        *tail = rb;
        tail = &rb->rbnext;
        if (!ok) break;
    }
    va_end(ap);
    if (!ok) {
        acutRelRb(head);
        return nullptr;
    }
    return head;
}

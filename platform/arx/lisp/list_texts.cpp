// Blocks of list texts: one reserved address range cut into blocks, a count of unreleased
// texts per block, and the blocks no text holds kept for reuse.
#include "arx/lisp/list_texts.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "arx/lisp/resbuf_internal.h"
#include "core/text.h"

#if defined(__SANITIZE_ADDRESS__)
#define MDLX_BLOCK_TEXTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MDLX_BLOCK_TEXTS 0
#endif
#endif
#ifndef MDLX_BLOCK_TEXTS
#define MDLX_BLOCK_TEXTS 1
#endif

namespace mdlx::arx {
namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texts widen eight bytes at a time");

constexpr std::size_t kBlockBytes = 16 * 1024;
constexpr std::size_t kBlockChars = kBlockBytes / sizeof(wchar_t);
// 128 MB of addresses, reserved once; only the blocks used take memory. When every block
// holds a text not yet released, further texts come from the heap.
constexpr std::size_t kBlocks = 8192;
// Longer texts (an MText's contents) come from the heap: a block would hold few of them.
constexpr std::size_t kLongest = 512;

// All state is zero at start (static storage) and trivially destructible, so that texts
// released while the process ends still find it.
struct Blocks {
    char* base;                    // the reserved range, once reserved
    bool reserveFailed;            // no range could be reserved: the heap it is
    std::uint32_t live[kBlocks];   // texts not yet released, per block
    std::uint32_t spare[kBlocks];  // blocks that hold no text, for reuse
    std::size_t spareCount;
    std::size_t fresh;    // blocks from here on were never used
    std::size_t current;  // the block texts are cut from, when `next` is set
    wchar_t* next;        // where the next text of the current block goes
    wchar_t* end;
    std::size_t inUse;  // blocks holding a text, or current
};

Blocks blocks;

wchar_t* blockStart(std::size_t b) {
    return reinterpret_cast<wchar_t*>(blocks.base + b * kBlockBytes);
}

bool reserve() {
    if (blocks.base != nullptr) return true;
    if (blocks.reserveFailed) return false;
    void* p = mmap(nullptr, kBlocks * kBlockBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        blocks.reserveFailed = true;
        return false;
    }
    blocks.base = static_cast<char*>(p);
    return true;
}

// Makes a block with room current; false when none is left.
__attribute__((noinline)) bool newBlock() {
    if (blocks.next != nullptr) {  // the current one is full
        blocks.next = blocks.end = nullptr;
        if (blocks.live[blocks.current] == 0) {
            blocks.spare[blocks.spareCount++] = static_cast<std::uint32_t>(blocks.current);
            --blocks.inUse;
        }
    }
    std::size_t b;
    if (blocks.spareCount > 0) {
        b = blocks.spare[--blocks.spareCount];
    } else {
        if (blocks.fresh == kBlocks || !reserve()) return false;
        b = blocks.fresh++;
    }
    ++blocks.inUse;
    blocks.current = b;
    blocks.next = blockStart(b);
    blocks.end = blocks.next + kBlockChars;
    return true;
}

// Room for `count` characters in the current block, counted as one text of it; null when
// no block has room.
inline wchar_t* take(std::size_t count) {
    if (static_cast<std::size_t>(blocks.end - blocks.next) < count && !newBlock()) return nullptr;
    wchar_t* p = blocks.next;
    blocks.next += count;
    ++blocks.live[blocks.current];
    return p;
}

// Gives back the last `count` characters taken (a text that turned out not to fit).
void untake(std::size_t count) {
    blocks.next -= count;
    --blocks.live[blocks.current];
}

// The block of `text`, or kBlocks when it is no block text.
std::size_t blockOf(const wchar_t* text) {
    if (blocks.base == nullptr) return kBlocks;
    const std::uintptr_t offset =
        reinterpret_cast<std::uintptr_t>(text) - reinterpret_cast<std::uintptr_t>(blocks.base);
    if (offset >= kBlocks * kBlockBytes) return kBlocks;
    return offset / kBlockBytes;
}

wchar_t* placeWide(const std::wstring& wide) {
    wchar_t* p = wide.size() < kLongest ? take(wide.size() + 1) : nullptr;
    if (p == nullptr) return dupText(wide.c_str());
    wide.copy(p, wide.size());
    p[wide.size()] = L'\0';
    return p;
}

}  // namespace

wchar_t* listText(std::string_view utf8) {
    const std::size_t n = utf8.size();
    if (!MDLX_BLOCK_TEXTS || n >= kLongest) return dupText(utf8);
    wchar_t* p = take(n + 1);
    if (p == nullptr) return dupText(utf8);
    // Plain ASCII, nearly every text of a drawing, widens byte for byte in one pass, eight
    // bytes at a time; the first byte beyond it sends the text through the UTF-8 decoder.
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, utf8.data() + i, 8);
        if ((bytes & 0x8080808080808080ULL) != 0) break;
        for (int k = 0; k < 8; ++k) p[i + k] = static_cast<wchar_t>((bytes >> (8 * k)) & 0xFF);
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x80) {
            untake(n + 1);
            return placeWide(mdlx::wide(std::string(utf8)));
        }
        p[i] = static_cast<wchar_t>(c);
    }
    p[n] = L'\0';
    return p;
}

void releaseText(wchar_t* text) {
    if (text == nullptr) return;
    const std::size_t b = blockOf(text);
    if (b == kBlocks) {
        delete[] text;
        return;
    }
    if (--blocks.live[b] != 0) return;
    if (blocks.next != nullptr && b == blocks.current) {
        blocks.next = blockStart(b);  // empty again: cut the next texts from its start
        return;
    }
    blocks.spare[blocks.spareCount++] = static_cast<std::uint32_t>(b);
    --blocks.inUse;
}

bool isBlockText(const wchar_t* text) {
    return text != nullptr && blockOf(text) != kBlocks;
}

std::size_t liveTextBlocks() {
    std::size_t n = blocks.inUse;
    if (blocks.next != nullptr && blocks.live[blocks.current] == 0) --n;
    return n;
}

}  // namespace mdlx::arx

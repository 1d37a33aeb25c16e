// One group set and a few removed in a stored run, by byte ranges of the old run.
#include "arx/objects/run_edit.h"

#include <array>

#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_text.h"

namespace mdlx::arx {
namespace {

// A group's place in the run: where its encoding begins and ends.
struct Span {
    std::size_t begin = 0, end = 0;
    bool found() const { return end != 0; }
};

}  // namespace

void setInRun(std::string_view run, int code, std::string_view value, std::string_view marker,
              std::initializer_list<int> drop, std::string& out) {
    const char* base = run.data();
    // First pass: the section of `marker` as group numbers [first, last) and the byte
    // offset where it ends; without that marker, every group after the type up to the
    // extended data.
    std::size_t first = 1, last = 0, sectionEnd = run.size();
    bool marked = false, inMarked = false;
    std::size_t ownEnd = run.size(), ownLast = 0;
    {
        dxf::GroupCursor cursor(run);
        dxf::GroupView g;
        std::size_t i = 0;
        const char* at = base;
        while (cursor.next(g)) {
            const auto offset = static_cast<std::size_t>(at - base);
            if (g.code == 1001) {
                ownEnd = offset;
                ownLast = i;
                if (inMarked) {
                    sectionEnd = offset;
                    last = i;
                    inMarked = false;
                }
                break;
            }
            if (inMarked && g.code == 100) {
                sectionEnd = offset;
                last = i;
                inMarked = false;
            }
            if (!marked && !marker.empty() && g.code == 100 && dxf::trimmed(g.value) == marker) {
                marked = inMarked = true;
                first = i + 1;
            }
            at = cursor.at();
            ++i;
            ownLast = i;
        }
        if (inMarked) {
            sectionEnd = ownEnd;
            last = ownLast;
        }
    }
    if (!marked) {
        first = 1;
        last = ownLast;
        sectionEnd = ownEnd;
    }
    // Second pass: the first group of each code at the section's own level.
    Span set;
    std::array<Span, 4> dropped{};
    {
        dxf::GroupCursor cursor(run);
        dxf::GroupView g;
        std::size_t i = 0;
        int depth = 0;
        const char* at = base;
        while (i < last && cursor.next(g)) {
            const auto begin = static_cast<std::size_t>(at - base);
            at = cursor.at();
            const auto end = static_cast<std::size_t>(at - base);
            if (i++ < first) continue;
            if (g.code == 102) {
                if (!g.value.empty() && g.value[0] == '{') ++depth;
                if (!g.value.empty() && g.value[0] == '}' && depth > 0) --depth;
                continue;
            }
            if (depth != 0) continue;
            if (g.code == code && !set.found()) set = Span{begin, end};
            std::size_t k = 0;
            for (int c : drop) {
                if (k < dropped.size() && g.code == c && !dropped[k].found())
                    dropped[k] = Span{begin, end};
                ++k;
            }
        }
    }
    // The new run: the old one's bytes around the groups changed.
    out.clear();
    out.reserve(run.size() + value.size() + 8);
    std::size_t from = 0;
    auto copyTo = [&](std::size_t to) {
        if (to > from) out.append(base + from, to - from);
        from = to;
    };
    const std::size_t setAt = set.found() ? set.begin : sectionEnd;
    bool setDone = false;
    // Edits in run order: the dropped groups and the set one, by where they begin.
    while (true) {
        std::size_t next = run.size() + 1;
        const Span* drop1 = nullptr;
        for (const Span& d : dropped)
            if (d.found() && d.begin >= from && d.begin < next) {
                next = d.begin;
                drop1 = &d;
            }
        if (!setDone && setAt <= next) {
            copyTo(setAt);
            dxf::appendGroup(out, code, value);
            if (set.found()) from = set.end;
            setDone = true;
            continue;
        }
        if (drop1 == nullptr) break;
        copyTo(drop1->begin);
        from = drop1->end;
    }
    copyTo(run.size());
}

}  // namespace mdlx::arx

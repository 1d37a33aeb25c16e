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
    // One pass: the section of `marker` (from the group after the marker to the next
    // subclass marker or the extended data) and, in it, the first group of each code at the
    // section's own level (102 brackets counted from the marker on). Until the marker shows,
    // the same is noted for every group after the type, which is the section when the run
    // has no such marker. Groups after the section are not read: an entity's common groups
    // come before its own data (a polyline's vertices, a hatch's boundaries).
    struct Found {
        Span set;
        std::array<Span, 4> dropped{};
        int depth = 0;
        void note(const dxf::GroupView& g, std::size_t begin, std::size_t end, int code,
                  std::initializer_list<int> drop) {
            if (g.code == 102) {
                if (!g.value.empty() && g.value[0] == '{') ++depth;
                if (!g.value.empty() && g.value[0] == '}' && depth > 0) --depth;
                return;
            }
            if (depth != 0) return;
            if (g.code == code && !set.found()) set = Span{begin, end};
            std::size_t k = 0;
            for (int c : drop) {
                if (k < dropped.size() && g.code == c && !dropped[k].found())
                    dropped[k] = Span{begin, end};
                ++k;
            }
        }
    };
    Found whole, marked;
    bool isMarked = false, inMarked = false;
    std::size_t sectionEnd = run.size(), ownEnd = run.size();
    {
        dxf::GroupCursor cursor(run);
        dxf::GroupView g;
        const char* at = base;
        bool first = true;
        while (cursor.next(g)) {
            const auto begin = static_cast<std::size_t>(at - base);
            at = cursor.at();
            const auto end = static_cast<std::size_t>(at - base);
            if (g.code == 1001) {
                ownEnd = begin;
                if (inMarked) sectionEnd = begin;
                inMarked = false;
                break;
            }
            if (first) {  // the type
                first = false;
                continue;
            }
            if (inMarked && g.code == 100) {
                sectionEnd = begin;
                inMarked = false;
                break;
            }
            if (!isMarked && !marker.empty() && g.code == 100 && dxf::trimmed(g.value) == marker) {
                isMarked = inMarked = true;
                continue;
            }
            if (inMarked) {
                marked.note(g, begin, end, code, drop);
            } else if (!isMarked) {
                whole.note(g, begin, end, code, drop);
            }
        }
        if (inMarked) sectionEnd = ownEnd;
    }
    if (!isMarked) sectionEnd = ownEnd;
    const Found& found = isMarked ? marked : whole;
    const Span set = found.set;
    const std::array<Span, 4>& dropped = found.dropped;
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

// Compact storage of an object's DXF groups, in file order.
//
// An object's groups are kept as one run of bytes: for each group its code (one byte below
// 255, which nearly all codes are; else 255 and two bytes, little-endian), the length of its
// text (a base-128 varint) and the text itself, exactly as it stood in the file (numbers
// included, so they go back unchanged). Runs live in a
// GroupArena that hands out stable memory; changing an object means storing a new run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mdlx::dxf {

// One group with its own copy of the text.
struct Group {
    int code = 0;
    std::string value;

    bool operator==(const Group& o) const { return code == o.code && value == o.value; }
    bool operator!=(const Group& o) const { return !(*this == o); }
};

// One group whose text points into a run; valid as long as the run is.
struct GroupView {
    int code = 0;
    std::string_view value;
};

// Appends one encoded group to `run`.
void appendGroup(std::string& run, int code, std::string_view value);

// The most bytes a group's head (code and length of a text of at most 2^21 bytes) takes.
constexpr std::size_t kMaxGroupHead = 6;

// Writes the head of a group (its code and the length of its text) at `out`; answers where
// its text goes.
inline char* encodeGroupHead(char* out, int code, std::size_t length) {
    if (code >= 0 && code < 0xFF) {
        *out++ = static_cast<char>(code);
    } else {
        *out++ = static_cast<char>(0xFF);
        *out++ = static_cast<char>(code & 0xFF);
        *out++ = static_cast<char>((code >> 8) & 0xFF);
    }
    while (length >= 0x80) {
        *out++ = static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    *out++ = static_cast<char>(length);
    return out;
}

// Encodes a list of groups as one run.
std::string encodeGroups(const std::vector<Group>& groups);

// Reads the groups of a run one after the other.
class GroupCursor {
public:
    GroupCursor() = default;
    explicit GroupCursor(std::string_view run)
        : p_(reinterpret_cast<const unsigned char*>(run.data())), end_(p_ + run.size()) {}

    // Gives the next group; false at the end of the run.
    bool next(GroupView& g) {
        if (p_ >= end_) return false;
        if (p_[0] != 0xFF) {
            g.code = p_[0];
            p_ += 1;
        } else {
            g.code = p_[1] | (p_[2] << 8);
            p_ += 3;
        }
        std::size_t len = 0;
        int shift = 0;
        while (*p_ & 0x80) {
            len |= std::size_t(*p_++ & 0x7F) << shift;
            shift += 7;
        }
        len |= std::size_t(*p_++) << shift;
        g.value = std::string_view(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        return true;
    }

    // Passes over the groups before the next 0 group (or the end); answers how many.
    std::size_t skipToZero() {
        std::size_t n = 0;
        while (p_ < end_ && p_[0] != 0) {
            p_ += p_[0] != 0xFF ? 1 : 3;
            std::size_t len = 0;
            int shift = 0;
            while (*p_ & 0x80) {
                len |= std::size_t(*p_++ & 0x7F) << shift;
                shift += 7;
            }
            len |= std::size_t(*p_++) << shift;
            p_ += len;
            ++n;
        }
        return n;
    }

    // Where the next group's encoding begins.
    const char* at() const { return reinterpret_cast<const char*>(p_); }

private:
    const unsigned char* p_ = nullptr;
    const unsigned char* end_ = nullptr;
};

// Reads an object's own groups: those of its type and subclasses, not the groups of an
// application's 102 block ("{ACAD_REACTORS" ... "}", the braces included) nor its extended
// data (from the first 1001 group on), which may repeat any code.
class OwnGroupCursor {
public:
    explicit OwnGroupCursor(std::string_view run) : cur_(run) {}

    // Gives the next own group; false at the end of them.
    bool next(GroupView& g) {
        while (cur_.next(g)) {
            if (g.code == 1001) return false;
            if (g.code != 102) {
                if (depth_ == 0) return true;
                continue;
            }
            if (!g.value.empty() && g.value[0] == '{') ++depth_;
            if (!g.value.empty() && g.value[0] == '}' && depth_ > 0) --depth_;
        }
        return false;
    }

private:
    GroupCursor cur_;
    int depth_ = 0;
};

// Decodes a whole run.
std::vector<Group> decodeGroups(std::string_view run);

// Stable storage for runs: memory handed out is never moved or freed before the arena.
//
// Each run stored has a tag of its own, two bytes kept in front of it, zero when stored, that
// the arena's users set to remember something found from the run (the class factory keeps
// the object's runtime class there). Groups replaced are a new run with a zero tag, so what
// was remembered of the old groups is forgotten with them.
class GroupArena {
public:
    GroupArena() = default;
    ~GroupArena();
    GroupArena(const GroupArena&) = delete;
    GroupArena& operator=(const GroupArena&) = delete;

    // Copies `bytes` into the arena and answers the copy (its tag 0).
    std::string_view store(std::string_view bytes);

    // The tag of a run this arena answered (0 for an empty run, which has none).
    static std::uint16_t tag(std::string_view run) {
        if (run.empty()) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(run.data()) - kTagSize;
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static void setTag(std::string_view run, std::uint16_t tag) {
        if (run.empty()) return;
        // The run's memory is the arena's own, writable; only the views are const.
        auto* p = reinterpret_cast<unsigned char*>(const_cast<char*>(run.data())) - kTagSize;
        p[0] = static_cast<unsigned char>(tag & 0xFF);
        p[1] = static_cast<unsigned char>(tag >> 8);
    }

    // Bytes held in chunks (for memory accounting).
    std::size_t capacity() const { return capacity_; }

    // Takes over memory of `size` bytes mapped with mmap, that runs were written into in
    // place (each with its zero tag in front), so that views of them stay valid as long as
    // the arena; it is unmapped with the arena. `used` is what counts towards capacity().
    void adopt(char* data, std::size_t size, std::size_t used);
    // Takes over the chunks of `other` (filled on another thread, say), so that the runs it
    // answered stay valid as long as this arena; `other` is left empty. The chunk this arena
    // fills stays the one it fills.
    void absorb(GroupArena& other);

private:
    static constexpr std::size_t kTagSize = 2;
    struct Chunk {
        char* data;
        std::size_t size;
    };
    // A chunk of `size` bytes, its pages mapped at once when `populate`. Pages are given a
    // piece at a time (one call instead of a fault per page as runs fill them: on a large
    // read the faults would cost more than the copying), and the chunk being filled gets
    // them a little ahead of its runs (populateFor), so a small drawing does not hold a
    // whole chunk it has not used.
    char* newChunk(std::size_t size, bool populate);
    // Gives the current chunk its pages up to beyond `need` bytes from cur_.
    void populateFor(std::size_t need);
    std::vector<Chunk> chunks_;
    char* cur_ = nullptr;
    char* populated_ = nullptr;  // the current chunk has its pages up to here
    std::size_t left_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace mdlx::dxf

// Encoding of group runs and the arena that keeps them.
#include "arx/dxf/group_blob.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

#include "core/large_memory.h"

namespace mdlx::dxf {

void appendGroup(std::string& run, int code, std::string_view value) {
    // Most groups are short: head and text go in with one append (runs are built group by
    // group while reading, so this is among the hottest paths of a read).
    char buf[256];
    const std::size_t n = static_cast<std::size_t>(encodeGroupHead(buf, code, value.size()) - buf);
    if (n + value.size() <= sizeof buf) {
        if (!value.empty()) std::memcpy(buf + n, value.data(), value.size());
        run.append(buf, n + value.size());
        return;
    }
    run.append(buf, n);
    run.append(value.data(), value.size());
}

std::string encodeGroups(const std::vector<Group>& groups) {
    std::string run;
    for (const Group& g : groups) appendGroup(run, g.code, g.value);
    return run;
}

std::vector<Group> decodeGroups(std::string_view run) {
    // Counting first sizes the vector once: objects are decoded on every open.
    std::size_t count = 0;
    GroupView g;
    for (GroupCursor counter(run); counter.next(g);) ++count;
    std::vector<Group> out;
    out.reserve(count);
    GroupCursor cur(run);
    while (cur.next(g)) out.push_back(Group{g.code, std::string(g.value)});
    return out;
}

GroupArena::~GroupArena() {
    for (const Chunk& c : chunks_) {
        if (c.size >= mem::kHugePage)
            mem::freeLarge(c.data, c.size);
        else
            munmap(c.data, c.size);
    }
}

namespace {

constexpr std::size_t kChunk = 1 << 20;
// A drawing that has filled this many chunks is a large one: its next chunks are larger,
// in huge pages (core/large_memory.h).
constexpr std::size_t kSmallChunks = 8;
constexpr std::size_t kLargeChunk = 4 << 20;
// The chunk that runs are filled into is given its pages this many bytes ahead of the runs.
constexpr std::size_t kPopulateStep = 128 * 1024;

}  // namespace

char* GroupArena::newChunk(std::size_t size, bool populate) {
    void* p = nullptr;
    if (size >= mem::kHugePage) {
        size = mem::largeSize(size);
        p = mem::allocateLarge(size);
#ifdef MADV_POPULATE_WRITE
        if (populate) madvise(p, size, MADV_POPULATE_WRITE);
#endif
    } else {
        p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0), -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
    }
    chunks_.push_back({static_cast<char*>(p), size});
    capacity_ += size;
    return static_cast<char*>(p);
}

void GroupArena::populateFor(std::size_t need) {
#ifdef MADV_POPULATE_WRITE
    char* const chunkEnd = cur_ + left_;
    char* until = populated_ + kPopulateStep;
    while (until < cur_ + need) until += kPopulateStep;
    if (until > chunkEnd) until = chunkEnd;
    // A kernel without it leaves the pages to fault in one by one as runs fill them.
    madvise(populated_, static_cast<std::size_t>(until - populated_), MADV_POPULATE_WRITE);
    populated_ = until;
#else
    populated_ = cur_ + left_;
#endif
}

void GroupArena::adopt(char* data, std::size_t size, std::size_t used) {
    chunks_.push_back({data, size});
    capacity_ += used;
}

void GroupArena::absorb(GroupArena& other) {
    if (&other == this) return;
    chunks_.insert(chunks_.end(), other.chunks_.begin(), other.chunks_.end());
    capacity_ += other.capacity_;
    other.chunks_.clear();
    other.capacity_ = 0;
    other.cur_ = nullptr;
    other.populated_ = nullptr;
    other.left_ = 0;
}

std::string_view GroupArena::store(std::string_view bytes) {
    if (bytes.empty()) return std::string_view();
    const std::size_t need = bytes.size() + kTagSize;
    char* at = nullptr;
    if (need > left_) {
        // Runs larger than a quarter chunk get a chunk of their own, so the current chunk's
        // rest is not wasted.
        if (need > kChunk / 4) {
            at = newChunk(need, true);
        } else {
            const std::size_t size = chunks_.size() < kSmallChunks ? kChunk : kLargeChunk;
            cur_ = newChunk(size, false);
            left_ = size;
            populated_ = cur_;
        }
    }
    if (at == nullptr) {
        if (cur_ + need > populated_) populateFor(need);
        at = cur_;
        cur_ += need;
        left_ -= need;
    }
    at[0] = at[1] = 0;
    std::memcpy(at + kTagSize, bytes.data(), bytes.size());
    return std::string_view(at + kTagSize, bytes.size());
}

}  // namespace mdlx::dxf

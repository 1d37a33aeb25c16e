// The tagger's worker thread and the hand-over of its batches.
#include "arx/dxf/tagger_thread.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "arx/dxf/tagger.h"

namespace mdlx::dxf {
namespace {

// A batch is handed over once it holds this many bytes of groups; this many batches may
// wait. Large enough that hand-overs are rare, small enough to stay in the caches.
constexpr std::size_t kBatchBytes = 64 * 1024;
constexpr std::size_t kMaxWaiting = 6;
// Batches are written into chunks of this size, mapped without pages; a chunk is given its
// pages a batch at a time, a little beyond what a batch usually fills, so that what is not
// written (a chunk's rest, a small file's) takes no memory.
constexpr std::size_t kChunkBytes = std::size_t{8} << 20;
constexpr std::size_t kPopulateBeyond = 16 * 1024;
constexpr std::size_t kPage = 4096;

}  // namespace

TaggerThread::TaggerThread(ByteSource& source, GroupArena* keepIn)
    : source_(source), arena_(keepIn), worker_([this] { produce(); }) {}

TaggerThread::~TaggerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
    for (const Chunk& c : chunks_) {
        if (arena_ != nullptr)
            arena_->adopt(c.data, c.size, c.populated);
        else
            munmap(c.data, c.size);
    }
}

TaggerThread::Chunk& TaggerThread::newChunk() {
    void* p =
        mmap(nullptr, kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // A file past its first chunk is large: its pages are given 2 MB at a time, which costs
    // far less than 4 kB at a time (fewer page-table entries to fill, fewer calls).
    if (!chunks_.empty()) madvise(p, kChunkBytes, MADV_HUGEPAGE);
#endif
    chunks_.push_back({static_cast<char*>(p), kChunkBytes, 0});
    return chunks_.back();
}

std::unique_ptr<TaggerThread::Batch> TaggerThread::emptyBatch() {
    std::unique_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    if (!batch) batch = std::make_unique<Batch>();
    batch->size = 0;
    batch->positions.clear();
    return batch;
}

void TaggerThread::produce() {
    Tagger tagger(source_);
    Chunk* chunk = nullptr;
    std::size_t at = 0;  // bytes of the chunk written
    auto pagesTo = [](std::size_t bytes) {
        return std::min(kChunkBytes, (bytes + kPage - 1) & ~(kPage - 1));
    };
    for (;;) {
        std::unique_ptr<Batch> batch = emptyBatch();
        if (chunk == nullptr || kChunkBytes - at < kBatchBytes + kGroupBlockSlack) {
            chunk = &newChunk();
            at = 0;
        }
        // The pages this batch will most likely write, at once (one call instead of a fault
        // per page).
        const std::size_t want = pagesTo(at + kBatchBytes + kPopulateBeyond);
        if (want > chunk->populated) {
#ifdef MADV_POPULATE_WRITE
            madvise(chunk->data + chunk->populated, want - chunk->populated, MADV_POPULATE_WRITE);
#endif
            chunk->populated = want;
        }
        GroupBlock block{chunk->data + at, 0};
        const bool got = tagger.readGroups(block, kBatchBytes, batch->positions);
        batch->bytes = block.data;
        batch->size = block.size;
        batch->binary = tagger.binary();
        at += block.size;
        chunk->populated = std::max(chunk->populated, pagesTo(at));
        if (!got) {
            batch->last = true;
            batch->endPosition = tagger.position();
            batch->error = tagger.error();
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || ready_.size() < kMaxWaiting; });
            if (stop_) return;
            ready_.push_back(std::move(batch));
        }
        changed_.notify_all();
        if (!got) return;
    }
}

std::string_view TaggerThread::takeToZero() {
    if (!current_) return {};
    const char* from = cursor_.at();
    const std::size_t n = cursor_.skipToZero();
    if (n == 0) return {};
    taken_ += n;
    handed_ += n;
    position_ = binary_ ? current_->positions[taken_ - 1] : long(2 * handed_ - 1);
    encoded_ = std::string_view();
    return std::string_view(from, static_cast<std::size_t>(cursor_.at() - from));
}

bool TaggerThread::next(GroupView& g) {
    for (;;) {
        if (current_) {
            const char* from = cursor_.at();
            // A zero byte where a group begins is the tag in front of a 0 group.
            if (from < batchEnd_ && *from == 0) {
                from += 2;
                cursor_ =
                    GroupCursor(std::string_view(from, static_cast<std::size_t>(batchEnd_ - from)));
            }
            if (cursor_.next(g)) {
                position_ = binary_ ? current_->positions[taken_] : long(2 * handed_ + 1);
                ++taken_;
                ++handed_;
                encoded_ = std::string_view(from, static_cast<std::size_t>(cursor_.at() - from));
                return true;
            }
            encoded_ = std::string_view();
            if (current_->last) {
                position_ = current_->endPosition;
                error_ = std::move(current_->error);
                done_ = true;
                current_.reset();
            } else {
                std::lock_guard<std::mutex> lock(mutex_);
                spare_.push_back(std::move(current_));
            }
            changed_.notify_all();
        }
        if (done_) return false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !ready_.empty(); });
            current_ = std::move(ready_.front());
            ready_.pop_front();
        }
        changed_.notify_all();
        binary_ = current_->binary;
        cursor_ = GroupCursor(std::string_view(current_->bytes, current_->size));
        batchEnd_ = current_->bytes + current_->size;
        taken_ = 0;
    }
}

}  // namespace mdlx::dxf

// The tagger's worker thread and the hand-over of its batches.
#include "arx/dxf/tagger_thread.h"

#include "arx/dxf/tagger.h"

namespace mdlx::dxf {
namespace {

// A batch is handed over once it holds this many bytes of groups; this many batches may
// wait. Large enough that hand-overs are rare, small enough to stay in the caches.
constexpr std::size_t kBatchBytes = 64 * 1024;
constexpr std::size_t kMaxWaiting = 6;

}  // namespace

TaggerThread::TaggerThread(ByteSource& source) : source_(source), worker_([this] { produce(); }) {}

TaggerThread::~TaggerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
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
    if (!batch) {
        batch = std::make_unique<Batch>();
        // Not zeroed: only what the tagger writes is read.
        batch->bytes.reset(new char[kBatchBytes + kGroupBlockSlack]);
    }
    batch->size = 0;
    batch->positions.clear();
    return batch;
}

void TaggerThread::produce() {
    Tagger tagger(source_);
    for (;;) {
        std::unique_ptr<Batch> batch = emptyBatch();
        GroupBlock block{batch->bytes.get(), 0};
        const bool got = tagger.readGroups(block, kBatchBytes, batch->positions);
        batch->size = block.size;
        batch->binary = tagger.binary();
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
                std::unique_ptr<Batch> done = std::move(previous_);
                previous_ = std::move(current_);
                if (done) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    spare_.push_back(std::move(done));
                }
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
        cursor_ = GroupCursor(std::string_view(current_->bytes.get(), current_->size));
        taken_ = 0;
    }
}

}  // namespace mdlx::dxf

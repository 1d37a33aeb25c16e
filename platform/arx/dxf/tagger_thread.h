// The tagger at work on a thread of its own, a few batches of groups ahead of the reader.
//
// The worker thread reads the source and splits it into groups (tagger.h), writing them into
// batches of encoded groups (group_blob.h), with each group's position in a binary file (a
// text file's group n begins on line 2n + 1); the reading thread takes the batches in order
// and hands out their groups. What comes out is exactly what the
// tagger gives on the reading thread: the same groups and positions, the same error after
// the same last group. At most a fixed number of batches wait, so memory stays bounded
// whatever the input. The source is read only by the worker until the stream is destroyed;
// destroying the stream early (the reader stopped) stops and joins the worker.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "arx/dxf/byte_source.h"
#include "arx/dxf/group_stream.h"

namespace mdlx::dxf {

class TaggerThread : public GroupStream {
public:
    explicit TaggerThread(ByteSource& source);
    ~TaggerThread() override;
    TaggerThread(const TaggerThread&) = delete;
    TaggerThread& operator=(const TaggerThread&) = delete;

    bool next(GroupView& g) override;
    bool failed() const override { return !error_.ok(); }
    db::FileError& error() override { return error_; }
    bool binary() const override { return binary_; }
    long position() const override { return position_; }
    // The batch holds every group encoded: the reader copies the bytes as they are. A batch
    // stays until the call of next() after the one that moved on to the next batch, so the
    // groups of a batch handed out one after the other lie one after the other in memory.
    std::string_view encoded() const override { return encoded_; }
    std::string_view takeToZero() override;

private:
    struct Batch {
        std::unique_ptr<char[]> bytes;  // the groups, encoded
        std::size_t size = 0;           // bytes of groups
        std::vector<long> positions;    // per group, in a binary file
        bool last = false;            // the tagger stopped after these groups
        bool binary = false;
        long endPosition = 0;  // last: the tagger's position when it stopped
        db::FileError error;   // last: why it stopped, when not at the end of the input
    };

    void produce();
    std::unique_ptr<Batch> emptyBatch();

    ByteSource& source_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> ready_;   // made, not yet taken (oldest first)
    std::vector<std::unique_ptr<Batch>> spare_;  // taken and read, for reuse
    bool stop_ = false;

    // The reading thread's side.
    std::unique_ptr<Batch> current_;
    std::unique_ptr<Batch> previous_;  // the batch before current_, kept for one more call
    GroupCursor cursor_;
    std::size_t taken_ = 0;   // groups of current_ handed out
    std::size_t handed_ = 0;  // groups handed out in all
    bool done_ = false;
    bool binary_ = false;
    long position_ = 0;
    std::string_view encoded_;  // the last group's bytes in current_->run
    db::FileError error_;

    std::thread worker_;  // last: started once everything above is ready
};

}  // namespace mdlx::dxf

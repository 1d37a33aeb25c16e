// The tagger at work on a thread of its own, a few batches of groups ahead of the reader.
//
// The worker thread reads the source and splits it into groups (tagger.h), writing them into
// batches of encoded groups (group_blob.h), with each group's position in a binary file (a
// text file's group n begins on line 2n + 1); the reading thread takes the batches in order
// and hands out their groups. What comes out is exactly what the
// tagger gives on the reading thread: the same groups and positions, the same error after
// the same last group. At most a fixed number of batches wait, so the worker runs only a
// little ahead of the reader whatever the input. The source is read only by the worker until
// the stream is destroyed; destroying the stream early (the reader stopped) stops and joins
// the worker.
//
// Batches are written one after the other into large mapped chunks that are never reused:
// the groups handed out stay where they are until the stream is destroyed, and with an arena
// given, for as long as the arena lives, which takes the chunks over. A reader then keeps an
// object's groups where the worker wrote them (each 0 group has the zero tag of a run in
// front of it, tagger.h) instead of copying them, and the worker, not the reader, takes the
// cost of fresh memory.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "arx/dxf/byte_source.h"
#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_stream.h"

namespace mdlx::dxf {

class TaggerThread : public GroupStream {
public:
    // With `keepIn`, the memory the groups were written into goes to that arena when the
    // stream is destroyed (runsInArena()).
    explicit TaggerThread(ByteSource& source, GroupArena* keepIn = nullptr);
    ~TaggerThread() override;
    TaggerThread(const TaggerThread&) = delete;
    TaggerThread& operator=(const TaggerThread&) = delete;

    bool next(GroupView& g) override;
    bool failed() const override { return !error_.ok(); }
    db::FileError& error() override { return error_; }
    bool binary() const override { return binary_; }
    long position() const override { return position_; }
    // The batch holds every group encoded: the reader copies the bytes as they are, or keeps
    // them where they are. Batches stay until the stream is destroyed; groups handed out one
    // after the other lie one after the other in memory, except across chunks and around the
    // tag in front of a 0 group.
    std::string_view encoded() const override { return encoded_; }
    std::string_view takeToZero() override;
    bool runsInArena() const override { return arena_ != nullptr; }

private:
    struct Batch {
        const char* bytes = nullptr;  // the groups, encoded, in one of chunks_
        std::size_t size = 0;         // bytes of groups
        std::vector<long> positions;  // per group, in a binary file
        bool last = false;            // the tagger stopped after these groups
        bool binary = false;
        long endPosition = 0;  // last: the tagger's position when it stopped
        db::FileError error;   // last: why it stopped, when not at the end of the input
    };

    struct Chunk {
        char* data = nullptr;
        std::size_t size = 0;
        std::size_t populated = 0;  // bytes from data that have their pages
    };

    void produce();
    std::unique_ptr<Batch> emptyBatch();
    // A new chunk in chunks_ (worker).
    Chunk& newChunk();

    ByteSource& source_;
    GroupArena* arena_;
    std::mutex mutex_;
    std::vector<Chunk> chunks_;  // the worker's until it is joined
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> ready_;   // made, not yet taken (oldest first)
    std::vector<std::unique_ptr<Batch>> spare_;  // taken and read, for reuse
    bool stop_ = false;

    // The reading thread's side.
    std::unique_ptr<Batch> current_;
    GroupCursor cursor_;
    const char* batchEnd_ = nullptr;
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

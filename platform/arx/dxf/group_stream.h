// Where the section loader takes its groups from: the tagger at work on the loader's thread,
// or on a thread of its own a few batches ahead.
//
// Both give the same groups, positions and errors in the same order; the threaded one only
// lets reading the bytes and splitting them into groups go on while the loader frames
// sections and objects and the store is built, on a second core.
#pragma once

#include <string>
#include <string_view>

#include "arx/db/file_error.h"
#include "arx/dxf/group_blob.h"

namespace mdlx::dxf {

class GroupStream {
public:
    virtual ~GroupStream() = default;
    // Reads the next group into `g` (its text valid until the next call). False at the end
    // of the input or on an error; failed() tells which.
    virtual bool next(GroupView& g) = 0;
    virtual bool failed() const = 0;
    // Why reading stopped, with the place in its reason; taken by the next stage.
    virtual db::FileError& error() = 0;
    // Whether the input is binary DXF (known once the first group is read).
    virtual bool binary() const = 0;
    // Where the last group began: its code's line in a text file, its byte offset in a
    // binary one.
    virtual long position() const = 0;
    // The last group as encoded in a run (group_blob.h), when the stream already holds it in
    // that form; empty when it does not (the reader then encodes the group itself). Valid
    // until the next call of next().
    virtual std::string_view encoded() const { return {}; }
    // Gives the groups that follow, up to the next 0 group, in one piece as encoded in a run,
    // as far as the stream holds them so; they count as read (position() is the last one's;
    // encoded() is empty until the next call of next()). Empty when the stream holds none so.
    // The piece stays valid as encoded() does.
    virtual std::string_view takeToZero() { return {}; }
    // Whether what encoded() and takeToZero() give lies in memory that the reader's arena
    // takes over with the stream (tagger_thread.h), a 0 group given encoded with the zero tag
    // of a run in front of it: an object's groups that lie together can then stay where they
    // are instead of being copied into the arena.
    virtual bool runsInArena() const { return false; }
    // "line 12" or "byte 300" for the last group.
    std::string where() const {
        return (binary() ? "byte " : "line ") + std::to_string(position());
    }
};

}  // namespace mdlx::dxf

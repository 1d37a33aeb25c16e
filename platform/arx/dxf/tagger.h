// Stage one of reading: bytes to DXF groups (code and value text), with where each was found.
//
// The kind of file is decided by its content: a binary DXF starts with its sentinel line,
// anything else is read as text. Binary values are turned into the text a text file would
// hold (numbers in shortest round-trip form, chunks as hexadecimal digits), so the later
// stages see one kind of group. Values of numeric groups are checked to be numbers.
// Lines are limited in length and a read never buffers more than a chunk plus one line, so
// bad input cannot exhaust memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arx/db/file_error.h"
#include "arx/dxf/byte_source.h"
#include "arx/dxf/group_blob.h"
#include "arx/dxf/group_stream.h"

namespace mdlx::dxf {

constexpr std::size_t kMaxLineLength = 65536;

// Memory that groups are written into one after the other, encoded as runs are
// (group_blob.h), except that every 0 group has two zero bytes in front of it: the tag that
// a run starting with it has in an arena, so that an object's groups can stay where they
// were written. A reader of a block passes over the two bytes wherever a group would begin
// with a zero byte.
struct GroupBlock {
    char* data = nullptr;
    std::size_t size = 0;  // bytes written
};

// The room a GroupBlock needs beyond the size it is filled to: one more group of the
// longest text (a binary text's control characters double in their caret form), the two
// bytes in front of a 0 group and a few bytes that short texts are copied with.
constexpr std::size_t kGroupBlockSlack = 2 * kMaxLineLength + kMaxGroupHead + 32;

class Tagger : public GroupStream {
public:
    explicit Tagger(ByteSource& source);

    // Reads the next group into `g` (its text valid until the next call). False at the end
    // of the input or on an error; failed() tells which.
    bool next(GroupView& g) override;

    // Appends the next groups to `block`, encoded, until it holds `want` bytes or more
    // (it needs kGroupBlockSlack bytes of room beyond that). False when the input ended or
    // failed first (failed() tells which), the groups read before it ended in the block.
    // These are the groups next() would give, with the same end. In a binary file each
    // group's position is added to `positions`; in a text file the n-th group (from 0)
    // always begins on line 2n + 1, and nothing is added.
    bool readGroups(GroupBlock& block, std::size_t want, std::vector<long>& positions);

    bool failed() const override { return !error_.ok(); }
    // Why reading stopped (eBadDwgFile, or eFileAccessErr when the source failed), with the
    // place in its reason ("line 12: ...", "byte 300: ...") and its line. Taken by the
    // next stage, which reports it.
    db::FileError& error() override { return error_; }

    bool binary() const override { return binary_; }
    // Where the last group began: its code's line in a text file, its byte offset in a
    // binary one.
    long position() const override { return position_; }

private:
    bool fill();
    bool readLine(std::string_view& line);
    bool nextText(GroupView& g);
    std::size_t plainTextGroups(GroupBlock& block, std::size_t want);
    bool need(std::size_t n);
    bool nextBinary(GroupView& g);
    bool fail(long where, const std::string& why);
    void start();

    ByteSource& source_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool started_ = false;
    bool binary_ = false;
    bool wideCodes_ = true;  // binary: two-byte group codes (1-byte before release 13)
    long line_ = 0;          // text: lines consumed
    long offset_ = 0;        // binary: bytes consumed before buf_[pos_]
    long position_ = 0;
    db::FileError error_;
    std::string scratch_;
};

}  // namespace mdlx::dxf

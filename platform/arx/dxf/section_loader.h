// Stage two of reading: groups to sections and objects.
//
// A drawing file is a sequence of sections (0 SECTION, 2 name, ..., 0 ENDSEC) closed by
// 0 EOF. Inside a section, the groups before the first 0 group are the section's head (the
// header's variables, a thumbnail's data); each 0 group then starts an object that runs to
// the next 0 group. The loader checks this frame, converts the text of files before 2007 to
// UTF-8, stores every run in the arena and hands it to a sink; it knows nothing of what the
// sections mean. Any fault, its own or one a stage before or after it finds (the tagger, the
// sink), stops it with one FileError whose reason names the line; nothing is built for a
// read that succeeds.
#pragma once

#include <string>
#include <string_view>

#include "arx/db/file_error.h"
#include "arx/dxf/byte_source.h"
#include "arx/dxf/group_blob.h"

namespace mdlx::dxf {

class DrawingSink {
public:
    virtual ~DrawingSink() = default;
    // Groups before the first section (comments); called only when there are some.
    virtual void preamble(std::string_view run) {}
    // Called once before anything else: whether the file is binary (lines are then byte
    // offsets).
    virtual void fileKind(bool binary) {}
    virtual void beginSection(std::string_view name, long line) = 0;
    // The section's head; called once per section, the run may be empty.
    virtual void sectionHead(std::string_view run) = 0;
    // One object; its run starts with the 0 group naming its type. `line` is where that
    // group stands ("byte" offset in a binary file). Answering false (with `error` filled)
    // stops the reading with that error.
    virtual bool object(std::string_view run, long line, db::FileError& error) = 0;
    virtual void endSection() = 0;
};

// What the file says of itself.
struct LoadResult {
    bool binary = false;   // the file was binary DXF
    std::string version;   // $ACADVER as found ("AC1009" when the header does not say)
    std::string codePage;  // $DWGCODEPAGE as found
    long lines = 0;        // lines (text) or bytes (binary) read
};

// Where the bytes are split into groups: on the calling thread, or on a thread of its own
// while the calling thread frames and stores (tagger_thread.h). Both give the same result.
enum class Tagging { kInLine, kOwnThread };

// Reads the whole file into `sink`. False with `error` filled (eBadDwgFile for a malformed
// file, eFileAccessErr when the source failed) at the first fault.
bool loadDrawing(ByteSource& source, GroupArena& arena, DrawingSink& sink, LoadResult& result,
                 db::FileError& error, Tagging tagging = Tagging::kInLine);

}  // namespace mdlx::dxf

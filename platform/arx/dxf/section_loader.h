// Stage two of reading: groups to sections and objects.
//
// A drawing file is a sequence of sections (0 SECTION, 2 name, ..., 0 ENDSEC) closed by
// 0 EOF. Inside a section, the groups before the first 0 group are the section's head (the
// header's variables, a thumbnail's data); each 0 group then starts an object that runs to
// the next 0 group. The loader checks this frame, converts the text of files before 2007 to
// UTF-8, stores every run in the arena and hands it to a sink; it knows nothing of what the
// sections mean. Any fault stops it with a reason that names the line.
#pragma once

#include <string>
#include <string_view>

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
    // group stands ("byte" offset in a binary file). Answering false stops the reading with
    // reason() as its error.
    virtual bool object(std::string_view run, long line) = 0;
    virtual std::string reason() const { return std::string(); }
    virtual void endSection() = 0;
};

struct LoadResult {
    bool ok = false;
    std::string error;     // why not, naming the line
    bool binary = false;   // the file was binary DXF
    std::string version;   // $ACADVER as found ("AC1009" when the header does not say)
    std::string codePage;  // $DWGCODEPAGE as found
    long lines = 0;        // lines (text) or bytes (binary) read
};

LoadResult loadDrawing(ByteSource& source, GroupArena& arena, DrawingSink& sink);

}  // namespace mdlx::dxf

// libFuzzer target for the drawing reader: any bytes go through the whole read (tagger,
// sections and objects, handle and owner checks, the legacy upgrade) and, when they make a
// drawing, through the writer. The reader must answer every input with a drawing or an
// error, never a crash, a hang or unbounded memory. Each input is read twice, with the
// tagger on the reading thread and on a thread of its own: both must give the same error
// or write the same drawing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "arx/db/drawing_reader.h"
#include "arx/db/drawing_writer.h"
#include "arx/dxf/byte_source.h"

namespace {

// The outcome of one read: the error, or the drawing as the writer puts it.
std::string readAndWrite(std::string_view bytes, mdlx::dxf::Tagging tagging) {
    mdlx::dxf::MemorySource source(bytes);
    mdlx::db::FileError error;
    std::unique_ptr<mdlx::db::ObjectStore> store =
        mdlx::db::readDrawing(source, nullptr, error, tagging);
    if (!store) {
        if (error.reason.empty()) __builtin_trap();  // every refusal must say why
        return "error " + std::to_string(static_cast<int>(error.status)) + " " +
               std::to_string(error.line) + " " + error.reason;
    }
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    if (out == nullptr) return "drawing";
    mdlx::db::writeDrawing(*store, out);
    std::fclose(out);
    std::string written = "drawing " + std::string(text, size);
    std::free(text);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (readAndWrite(bytes, mdlx::dxf::Tagging::kInLine) !=
        readAndWrite(bytes, mdlx::dxf::Tagging::kOwnThread))
        __builtin_trap();  // the threaded tagger must change nothing
    return 0;
}

// libFuzzer target for the drawing reader: any bytes go through the whole read (tagger,
// sections and objects, handle and owner checks, the legacy upgrade) and, when they make a
// drawing, through the writer. The reader must answer every input with a drawing or an
// error, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "arx/db/drawing_reader.h"
#include "arx/db/drawing_writer.h"
#include "arx/dxf/byte_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "wb");
    mdlx::dxf::MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    mdlx::db::FileError error;
    std::unique_ptr<mdlx::db::ObjectStore> store = mdlx::db::readDrawing(source, nullptr, error);
    if (store && sink != nullptr) mdlx::db::writeDrawing(*store, sink);
    if (!store && error.reason.empty()) __builtin_trap();  // every refusal must say why
    return 0;
}

// Writing a whole store: a large drawing, written in pieces of which every other one is
// formatted on a second thread, comes out byte for byte in its order, with erased objects
// left out wherever they fall among the pieces.
#include "arx/db/drawing_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "arx/db/drawing_reader.h"
#include "arx/db/handle.h"
#include "arx/dxf/byte_source.h"

namespace mdlx::test {
namespace {

std::string group(int code, const std::string& text) {
    std::string c = std::to_string(code);
    return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\r\n" + text + "\r\n";
}

// A drawing as our writer puts it: `count` entities (lines and polylines with vertices).
std::vector<std::string> entities(int count) {
    std::vector<std::string> out;
    std::uint64_t handle = 0x20;
    for (int i = 0; i < count; ++i) {
        std::string e;
        if (i % 10 == 3) {
            e = group(0, "POLYLINE") + group(5, AcDbHandle(handle++).hex()) + group(8, "0") +
                group(66, "1");
            for (int v = 0; v < 3; ++v)
                e += group(0, "VERTEX") + group(5, AcDbHandle(handle++).hex()) + group(8, "0") +
                     group(10, std::to_string(v) + ".5");
            e += group(0, "SEQEND") + group(5, AcDbHandle(handle++).hex()) + group(8, "0");
        } else {
            e = group(0, "LINE") + group(5, AcDbHandle(handle++).hex()) +
                group(8, "L" + std::to_string(i % 7)) + group(10, std::to_string(i) + ".25") +
                group(11, std::to_string(-i) + ".5");
        }
        out.push_back(e);
    }
    return out;
}

std::string drawing(const std::vector<std::string>& ents, const std::vector<bool>& keep,
                    std::uint64_t seed) {
    std::string d = group(0, "SECTION") + group(2, "HEADER") + group(9, "$ACADVER") +
                    group(1, "AC1032") + group(9, "$HANDSEED") + group(5, AcDbHandle(seed).hex()) +
                    group(0, "ENDSEC") + group(0, "SECTION") + group(2, "ENTITIES");
    for (std::size_t i = 0; i < ents.size(); ++i)
        if (keep[i]) d += ents[i];
    return d + group(0, "ENDSEC") + group(0, "EOF");
}

std::string writtenText(const db::ObjectStore& store) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    EXPECT_TRUE(db::writeDrawing(store, out));
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    return text;
}

TEST(DrawingWriter, LargeDrawingsComeOutInOrderWithErasedObjectsLeftOut) {
    for (int count : {100, 30000}) {  // below and above the size written in pieces
        const std::vector<std::string> ents = entities(count);
        const std::vector<bool> all(ents.size(), true);
        const std::uint64_t seed = 0x20 + static_cast<std::uint64_t>(count) * 2;
        std::string text = drawing(ents, all, seed);
        // The handle seed as the reader raises it: past the last handle.
        std::unique_ptr<db::ObjectStore> store;
        {
            dxf::MemorySource source(text);
            db::FileError error;
            store = db::readDrawing(source, nullptr, error);
            ASSERT_NE(store, nullptr) << error.reason;
        }
        text = drawing(ents, all, store->handseed());
        EXPECT_TRUE(writtenText(*store) == text) << count << " entities";

        // Every 7th entity erased (a polyline with its vertices and end).
        std::vector<bool> keep(ents.size());
        const db::Section* section = store->section("ENTITIES");
        ASSERT_NE(section, nullptr);
        std::size_t entity = 0;
        for (db::ObjectRecord* r : section->objects) {
            std::string_view type = r->type();
            if (type == "VERTEX" || type == "SEQEND") continue;  // go with their parent
            keep[entity] = entity % 7 != 5;
            if (!keep[entity]) r->flags |= db::ObjectRecord::kErased;
            ++entity;
        }
        ASSERT_EQ(entity, ents.size());
        EXPECT_TRUE(writtenText(*store) == drawing(ents, keep, store->handseed()))
            << count << " entities, some erased";
    }
}

}  // namespace
}  // namespace mdlx::test

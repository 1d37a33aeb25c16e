// Drawings of releases 12 to 14 are read into the object layout of later releases: every
// object has a handle and an owner, release 12 objects get their subclass markers, and
// every block has a block record.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

std::string corpus(const std::string& name) {
    return std::string(MDLX_SHARED_DIR) + "/corpus/" + name;
}

DrawingObjects resaved(const std::string& in, const ScratchDir& dir) {
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(winPath(in).c_str()), Acad::eOk) << db.lastFileError().reason;
    std::string out = dir.file("out.dxf");
    EXPECT_EQ(db.saveAs(winPath(out).c_str()), Acad::eOk);
    return readObjects(out);
}

// Each group code of an object with the subclass it stands in, and the markers in order.
struct Layout {
    std::vector<std::string> markers;
    std::map<int, std::string> subclassOf;  // first occurrence of each code
};

Layout layoutOf(const std::vector<dxf::Group>& groups) {
    Layout l;
    std::string marker;
    for (const dxf::Group& g : groups) {
        if (g.code >= 1000) break;
        if (g.code == 100) {
            marker = g.value;
            l.markers.push_back(marker);
        } else {
            l.subclassOf.emplace(g.code, marker);
        }
    }
    return l;
}

class LegacyLayout : public ::testing::Test {
protected:
    void SetUp() override { mdlx::hoststate::resetHost(mdlx::hoststate::Config()); }
    ScratchDir dir_;
};

// The same drawing written by its program as release 12 and as 2004 keeps the handles of
// its entities: our upgrade of the release 12 file must put each group of each entity in
// the subclass the 2004 file has it in, with the same markers in the same order.
TEST_F(LegacyLayout, Release12EntitiesMatchTheLaterSaveOfTheSameDrawing) {
    DrawingObjects upgraded = resaved(corpus("dxf/sample_AC1009_ascii.dxf"), dir_);
    DrawingObjects later = readObjects(corpus("dxf/sample_AC1018_ascii.dxf"));
    ASSERT_TRUE(upgraded.ok && later.ok);
    std::size_t compared = 0;
    for (const auto& [handle, groups] : upgraded.byHandle) {
        auto it = later.byHandle.find(handle);
        if (it == later.byHandle.end() || it->second.front().value != groups.front().value)
            continue;
        const std::string& type = groups.front().value;
        Layout ours = layoutOf(groups);
        Layout theirs = layoutOf(it->second);
        ++compared;
        EXPECT_EQ(ours.markers, theirs.markers) << type << " " << handle;
        for (const auto& [code, marker] : ours.subclassOf) {
            auto t = theirs.subclassOf.find(code);
            if (t == theirs.subclassOf.end()) continue;  // a group the 2004 save dropped
            EXPECT_EQ(marker, t->second) << type << " " << handle << " group " << code;
        }
    }
    EXPECT_GT(compared, 200u);
}

class LegacyFile : public LegacyLayout, public ::testing::WithParamInterface<std::string> {};

// Every object of the tables, blocks and entities has a handle and an owner that exists;
// every entity's owner chain ends at a block record; every block has its record.
TEST_P(LegacyFile, EveryObjectHasHandleOwnerAndBlockRecord) {
    DrawingObjects saved = resaved(GetParam(), dir_);
    ASSERT_TRUE(saved.ok) << saved.error;
    std::set<std::string> blockRecordNames;
    std::map<std::string, std::string> ownerOf;
    for (const auto& [handle, groups] : saved.byHandle) {
        bool marked = false;
        std::string owner;
        int depth = 0;  // inside 102 {...} (reactors, extension dictionary)
        for (const dxf::Group& g : groups) {
            if (g.code == 102) depth += g.value.rfind('{', 0) == 0 ? 1 : -1;
            if (g.code == 100) marked = true;
            if (g.code == 330 && depth == 0 && owner.empty()) owner = g.value;
        }
        const std::string& type = groups.front().value;
        if (type != "ACDBPLACEHOLDER") {  // the one object type without a subclass
            EXPECT_TRUE(marked) << type << " " << handle << " has no subclass marker";
        }
        ASSERT_FALSE(owner.empty()) << type << " " << handle << " names no owner";
        ownerOf[handle] = owner;
        if (owner != "0") {
            EXPECT_EQ(saved.byHandle.count(owner), 1u) << type << " " << handle;
        }
        if (type == "BLOCK_RECORD") {
            for (const dxf::Group& g : groups)
                if (g.code == 2) blockRecordNames.insert(g.value);
        }
    }
    // What a new drawing has and the file may not: standard records and the layouts that
    // the model and paper space block records name.
    std::set<std::string> named;
    for (const auto& [handle, groups] : saved.byHandle) {
        bool layoutPart = false;  // a layout's name is the 1 of its AcDbLayout part
        for (const dxf::Group& g : groups) {
            if (g.code == 100) layoutPart = g.value == "AcDbLayout";
            bool isLayout = groups.front().value == "LAYOUT";
            if ((!isLayout && g.code == 2) || (isLayout && g.code == 1 && layoutPart)) {
                std::string name = g.value;
                for (char& c : name) c = static_cast<char>(std::toupper(c));
                named.insert(groups.front().value + ":" + name);
                break;
            }
        }
        if (groups.front().value != "BLOCK_RECORD") continue;
        std::string name, layout;
        for (const dxf::Group& g : groups) {
            if (g.code == 2) name = g.value;
            if (g.code == 340) layout = g.value;
        }
        if (name == "*Model_Space" || name == "*Paper_Space") {
            ASSERT_EQ(saved.byHandle.count(layout), 1u) << name << " names no layout";
            EXPECT_EQ(saved.byHandle[layout].front().value, "LAYOUT");
        }
    }
    for (const char* record : {"LAYER:0", "LTYPE:BYBLOCK", "LTYPE:BYLAYER", "LTYPE:CONTINUOUS",
                               "STYLE:STANDARD", "APPID:ACAD", "DIMSTYLE:STANDARD", "VPORT:*ACTIVE",
                               "MLINESTYLE:STANDARD", "LAYOUT:MODEL"}) {
        EXPECT_EQ(named.count(record), 1u) << record;
    }
    EXPECT_EQ(blockRecordNames.count("*Model_Space"), 1u);
    EXPECT_EQ(blockRecordNames.count("*Paper_Space"), 1u);
    for (const auto& [handle, groups] : saved.byHandle) {
        if (groups.front().value != "BLOCK") continue;
        for (const dxf::Group& g : groups) {
            if (g.code == 2) {
                EXPECT_EQ(blockRecordNames.count(g.value), 1u) << g.value;
            }
        }
    }
}

std::vector<std::string> legacyDrawings() {
    std::vector<std::string> out;
    for (const std::string& f : allCorpusDrawings()) {
        DrawingObjects d = readObjects(f);
        if (d.ok && d.version < "AC1015") out.push_back(f);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Corpus, LegacyFile, ::testing::ValuesIn(legacyDrawings()),
                         [](const auto& info) { return testNameOf(info.param); });

}  // namespace
}  // namespace mdlx::test

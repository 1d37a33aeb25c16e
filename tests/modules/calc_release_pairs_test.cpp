// The compare job on drawings of the shared corpus that one program saved in several releases
// of the file format: every model-space entity whose data both files hold alike is unchanged,
// however each release spells it. The entities listed here are changed, each for a reason in
// the data itself: data one release cannot hold, or that the writer changed on saving.
//
// The releases 12 to 14 of the same drawings are left out: their writer renamed layers and
// blocks to fit those releases' name rules and numbered the entities anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "arx/editor/support_path_internal.h"
#include "arx/objects/db_object_internal.h"
#include "modules/calc_fixture.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = std::string(MDLX_SHARED_DIR) + "/corpus/";

struct ReleasePair {
    const char* oldFile;
    const char* newFile;
    std::map<std::string, const char*> changed;  // handle -> why its data differ
};

const char* const kNoMaterials = "release 2004 holds no material for an entity";
const char* const kNoHistory = "releases before 2007 hold no history of a solid";
const char* const kTable =
    "a table's cells: release 2004 keeps a cell's text, 2018 its typed value and format";
const char* const kNewDictionary = "the writer gave the extension dictionary a new handle";
const char* const kLight = "the writer renamed the light's layer and spelled its colour anew";

const ReleasePair kPairs[] = {
    {"dxf/sample_AC1018_ascii.dxf",
     "dxf/sample_AC1032_ascii.dxf",
     {{"298", "the point's material is ByBlock, which release 2004 cannot hold"},
      {"E00", kNoMaterials},
      {"E01", kNoMaterials},
      {"E02", kNoMaterials},
      {"E03", kNoMaterials},
      {"3BA", "annotative text: release 2004 keeps it on the scale's layer \"0 @ 1\""},
      {"757", "annotative text: release 2004 keeps it on the scale's layer"},
      {"79C", "a multiline attribute: release 2004 keeps one line of it under another tag"},
      {"528", kTable},
      {"A35", kTable},
      {"B27", "the multileader's text position, dogleg and attachments differ"},
      {"D65", kNoHistory},
      {"D6A", kNoHistory}}},
    {"dxf/example_2000.dxf",
     "dxf/example_2004.dxf",
     {{"4F2", kNewDictionary}, {"640", kNewDictionary}, {"75E", kLight}}},
    {"dxf/example_2004.dxf",
     "dxf/example_2007.dxf",
     {{"8F", kNoMaterials},
      {"2E1", kNoHistory},
      {"4F2", kNewDictionary},
      {"640", kNewDictionary},
      {"75E", kLight}}},
    {"dxf/example_2007.dxf",
     "dxf/example_2010.dxf",
     {{"4F2", kNewDictionary}, {"640", "the writer left out the extension dictionary"}}},
    {"dxf/example_2010.dxf",
     "dxf/example_2013.dxf",
     {{"4F2", kNewDictionary},
      {"640",
       "the writer left out the extension dictionary; the 2013 file extends the leader to "
       "the text (295), which release 2010 cannot hold"}}},
    {"dxf/example_2013.dxf", "dxf/example_2018.dxf", {{"4F2", kNewDictionary}}},
    {"dxf/torus_r2004.dxf", "dxf/torus_r2007.dxf", {}},
    {"dxf/torus_r2007.dxf", "dxf/torus_r2010.dxf", {}},
    {"dxf/sample_2000.dxf", "dxf/sample_2018.dxf", {}},
    {"dxf/columns_R2007.dxf", "dxf/columns_R2018.dxf", {}},
    {"dxf/libredwg-2007_Leader.dxf",
     "dxf/libredwg-2010_Leader.dxf",
     {{"72E", "the leader's text width (41) differs by more than the precision"}}},
    {"dxf/libredwg-2010_Leader.dxf",
     "dxf/libredwg-2018_Leader.dxf",
     {{"72E", "the leader's text width differs; the 2018 file keeps it on the layer \"0 @ 1\""}}},
    {"dxf/libredwg-2000_TS1.dxf",
     "dxf/libredwg-2018_TS1.dxf",
     {{"21D", kNoHistory}, {"236", kTable}}},
};

// The bare names of the shape files a drawing names (values ending in .shx).
std::set<std::string> shapeFiles(const std::string& file) {
    std::set<std::string> names;
    const std::string text = readFile(file);
    std::size_t at = 0;
    while ((at = text.find('\n', at)) != std::string::npos) {
        std::size_t end = text.find('\n', ++at);
        std::string value = text.substr(at, end == std::string::npos ? end : end - at);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        std::string lower = value;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".shx") != 0) continue;
        std::size_t slash = value.find_last_of("\\/");
        names.insert(slash == std::string::npos ? value : value.substr(slash + 1));
    }
    return names;
}

// The handles of the entities directly in model space of a drawing (no vertices or
// attributes).
std::set<std::string> topLevel(const DxfText& dxf, const std::set<std::string>& handles) {
    const std::string modelSpace = dxf.blockRecordHandle("*Model_Space");
    std::set<std::string> out;
    const DxfGroups& g = dxf.groups();
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i].code != 0) continue;
        std::string handle, owner;
        for (std::size_t j = i + 1; j < dxf.objectEnd(i); ++j) {
            if (g[j].code == 5 && handle.empty()) handle = g[j].value;
            if (g[j].code == 330 && owner.empty()) owner = g[j].value;
        }
        if (owner == modelSpace && handles.count(handle)) out.insert(handle);
    }
    return out;
}

using CalcReleasePairsTest = CalcFixture;

TEST_F(CalcReleasePairsTest, EntitiesWhoseDataAgreeAreUnchanged) {
    const std::string support = temp.mkdir("c/support");
    mdlx::arx::setSupportPath({L"C:\\support\\"});
    int n = 0;
    for (const ReleasePair& pair : kPairs) {
        const std::string name = std::string(pair.oldFile) + " -> " + pair.newFile;
        const std::string oldName = "r" + std::to_string(n) + "o.dxf";
        const std::string newName = "r" + std::to_string(n) + "n.dxf";
        fs::copy_file(kCorpus + pair.oldFile, path(oldName));
        fs::copy_file(kCorpus + pair.newFile, path(newName));
        for (const char* f : {pair.oldFile, pair.newFile})
            for (const std::string& shape : shapeFiles(kCorpus + f))
                writeFile(support + "/" + shape, "");
        std::wstring result = compare(oldName, newName);
        const std::string dir = "dwg/r" + std::to_string(n++) + "o.CMP";
        if (!succeeded(result)) {
            ADD_FAILURE() << name << ": " << utf8(result);
            continue;
        }
        std::set<std::string> changed;
        if (fs::exists(driveC + "/" + dir + "/MDLX_NCH.DWG"))
            changed = topLevel(DxfText(path(newName)), drawingHandles(dir, "MDLX_NCH.DWG"));
        std::set<std::string> expected;
        for (const auto& [handle, why] : pair.changed) expected.insert(handle);
        EXPECT_EQ(changed, expected) << name;
    }
}

}  // namespace
}  // namespace mdlx::test

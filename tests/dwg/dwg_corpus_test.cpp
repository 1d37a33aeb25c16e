// Every DWG of the corpus read through the converter: it reads, or fails cleanly with its
// reason, and its model space holds what its DXF twin holds, type by type and handle by
// handle, except for what the converter is known to lose.
#include <gtest/gtest.h>

#include <set>

#include "arx/db/file_error.h"
#include "arx/db/file_error_internal.h"
#include "core/host_state.h"
#include "dwg/dwg_support.h"
#include "support/corpus_manifest.h"
#include "support/entity_list.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// What LibreDWG (0.7.14 in WebAssembly) cannot give for these drawings: the twin's count of
// each type the converted drawing lacks. ACAD_TABLE of 2010 and later is written without its
// data (and left out); release 2004 drawings lose the object classes LibreDWG does not decode
// in them; R13/R14 lose wipeouts, two block references of a dynamic block, and proxies.
struct Loss {
    const char* file;
    const char* type;
    int dwg;
    int twin;
};
const Loss kKnownLosses[] = {
    {"example_2010.dwg", "ACAD_TABLE", 0, 1},    {"example_2013.dwg", "ACAD_TABLE", 0, 1},
    {"example_2018.dwg", "ACAD_TABLE", 0, 1},    {"example_r13.dwg", "INSERT", 12, 14},
    {"example_r13.dwg", "WIPEOUT", 0, 2},        {"example_r14.dwg", "ACAD_PROXY_ENTITY", 0, 1},
    {"example_r14.dwg", "INSERT", 10, 12},       {"example_r14.dwg", "WIPEOUT", 0, 2},
    {"gh109_1.dwg", "ACAD_PROXY_ENTITY", 0, 25}, {"sample_AC1018.dwg", "ACAD_TABLE", 0, 2},
    {"sample_AC1018.dwg", "IMAGE", 0, 1},        {"sample_AC1018.dwg", "MESH", 0, 2},
    {"sample_AC1018.dwg", "MULTILEADER", 0, 15}, {"sample_AC1018.dwg", "PDFUNDERLAY", 0, 1},
    {"sample_AC1018.dwg", "WIPEOUT", 0, 1},      {"sample_AC1032.dwg", "ACAD_TABLE", 0, 2},
};
// DWGs LibreDWG cannot convert at all, with the reason given.
const std::pair<const char*, const char*> kUnreadable[] = {
    {"example_2004.dwg", "its WebAssembly code stopped: table index is out of bounds"},
};

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

class CorpusDwg : public ::testing::Test {
protected:
    void SetUp() override { hoststate::resetHost(hoststate::Config()); }
};

TEST_F(CorpusDwg, EveryDrawingReadsOrFailsWithItsReasonAndMatchesItsTwin) {
    const std::vector<DwgTwin> twins = corpusDwgTwins();
    ASSERT_GE(twins.size(), 15u) << "the corpus MANIFEST lists 15 DWG with their twins";
    int read = 0;
    for (const DwgTwin& t : twins) {
        const std::string name = baseName(t.dwg);
        SCOPED_TRACE(name);
        AcDbDatabase dwg(false, true), twin(false, true);
        const Acad::ErrorStatus es = dwg.readDwgFile(win::toWindows(t.dwg).c_str());
        const char* expectedFailure = nullptr;
        for (const auto& [file, reason] : kUnreadable)
            if (name == file) expectedFailure = reason;
        if (expectedFailure != nullptr) {
            EXPECT_EQ(es, Acad::eBadDwgFile);
            const std::string& reason = db::lastReadError().reason;
            const std::string tail =
                ": LibreDWG could not convert the DWG: " + std::string(expectedFailure);
            EXPECT_NE(reason.find(name + tail), std::string::npos) << reason;
            EXPECT_EQ(reason.rfind('/', 0), 0u) << "the drawing's path first: " << reason;
            continue;
        }
        ASSERT_EQ(es, Acad::eOk) << db::lastReadError().reason;
        ASSERT_EQ(twin.readDwgFile(win::toWindows(t.twin).c_str()), Acad::eOk);
        ++read;
        const auto a = modelSpace(dwg), b = modelSpace(twin);
        auto ca = countsByType(a), cb = countsByType(b);
        for (const Loss& l : kKnownLosses) {
            if (name != l.file) continue;
            EXPECT_EQ(ca[l.type], l.dwg) << l.type;
            EXPECT_EQ(cb[l.type], l.twin) << l.type;
            ca.erase(l.type);
            cb.erase(l.type);
        }
        for (auto* counts : {&ca, &cb})
            for (auto it = counts->begin(); it != counts->end();)
                it = it->second == 0 ? counts->erase(it) : std::next(it);
        EXPECT_EQ(ca, cb);
        // Handles come through: every converted entity is the twin's entity of that handle.
        for (const auto& [handle, e] : a) {
            auto it = b.find(handle);
            ASSERT_NE(it, b.end()) << std::hex << handle;
            EXPECT_EQ(it->second.type, e.type) << std::hex << handle;
        }
    }
    EXPECT_EQ(read, 14);
}

// The converter writes a degree sign as UTF-8 where the CAD program wrote \U+00B0: the
// dimension text's list holds the character either way.
TEST_F(CorpusDwg, TextEscapesAndUtf8ListAlike) {
    AcDbDatabase dwg(false, true), twin(false, true);
    ASSERT_EQ(dwg.readDwgFile(win::toWindows(corpusPath("dwg/example_2018.dwg")).c_str()),
              Acad::eOk)
        << db::lastReadError().reason;
    ASSERT_EQ(twin.readDwgFile(win::toWindows(corpusPath("dxf/example_2018.dxf")).c_str()),
              Acad::eOk);
    const std::string a = entityList(dwg, 0x44C), b = entityList(twin, 0x44C);
    EXPECT_NE(a.find("(1 108\xC2\xB0)"), std::string::npos) << a;
    EXPECT_NE(b.find("(1 108\xC2\xB0)"), std::string::npos) << b;
}

}  // namespace
}  // namespace mdlx::test

// The pictures and the page of a results folder: what `mdlx compare` leaves for the sample
// drawings (pictures of each result drawing, the list of differences matching the pictures
// and the summary report, a page that fetches nothing), and pictures or a page that cannot
// be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "arx/db/database.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "host/result_pictures.h"
#include "host/results_page.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

const std::string kExamples = std::string(MDLX_SOURCE_DIR) + "/examples/";

TEST(ResultsPage, TheSampleComparisonLeavesPicturesAndAPageThatFetchesNothing) {
    TempDir temp;
    const std::string results = temp.path() + "/results";
    ProgramResult r = runProgram(
        mdlxProgram(),
        {"--registry", temp.path() + "/registry.ini", "compare", kExamples + "plan-old.dxf",
         kExamples + "plan-new.dxf", "-o", results},
        {"TMPDIR=" + temp.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("could not make"), std::string::npos) << r.err;
    for (const char* name : {"old", "new", "combined"}) {
        SCOPED_TRACE(name);
        const std::string png = readFile(results + "/" + name + ".png");
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        const std::string svg = readFile(results + "/" + name + ".svg");
        EXPECT_NE(svg.find("<g class=\"markup\" data-kind=\"MDLX_"), std::string::npos);
    }
    const std::string html = readFile(results + "/index.html");
    // Offline: nothing outside the page but the files beside it.
    static const std::regex external(R"((src|href)\s*=\s*"(https?:|//)|<link\b|@import|url\()");
    EXPECT_FALSE(std::regex_search(html, external));
    EXPECT_EQ(std::count(html.begin(), html.end(), '\0'), 0);
    // Three inline pictures, the reports and the switches' script.
    std::size_t pictures = 0;
    for (std::size_t at = html.find("<svg xmlns"); at != std::string::npos;
         at = html.find("<svg xmlns", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 3u);
    EXPECT_NE(html.find("Entities in Modelspace"), std::string::npos);
    EXPECT_NE(html.find("Tables                  Old DWG"), std::string::npos);
    EXPECT_EQ(html.find('\r'), std::string::npos);

    // The differences: as many of each kind as the summary report counts (6 changed, 2
    // erased, 4 added), each drawn in the combined picture inside its kind's group.
    static const std::regex item(
        R"re(\{"picture":"(\w+)","kind":"(MDLX_\w+)","handle":"([0-9A-F]+)","type":"(\w+)","layer":"([^"]*)"\})re");
    std::map<std::string, int> byKind;
    const std::string combined = readFile(results + "/combined.svg");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        EXPECT_EQ(m[1], "combined");
        ++byKind[m[2]];
        EXPECT_EQ(m[5].str().find('$'), std::string::npos) << "the layer as the drawing names it";
        const std::size_t group = combined.find("<g class=\"markup\" data-kind=\"" + m[2].str() + "\">");
        ASSERT_NE(group, std::string::npos) << m[2];
        const std::size_t next = combined.find("<g class=\"markup\"", group + 1);
        const std::size_t element =
            combined.find("<g data-handle=\"" + m[3].str() + "\" data-type=\"" + m[4].str() + "\"", group);
        EXPECT_LT(element, next) << m[3] << " in " << m[2];
    }
    EXPECT_EQ(byKind, (std::map<std::string, int>{{"MDLX_OCH", 6}, {"MDLX_NCH", 6}, {"MDLX_ODL", 2},
                                                  {"MDLX_NAD", 4}}));
    // The pictures take the drawings' shape: the sample plan with its legend is wider than
    // 4:3, so its pictures are lower than 1600 x 1200, and the page knows their size.
    std::smatch size;
    ASSERT_TRUE(std::regex_search(combined, size, std::regex(R"re(<svg[^>]* width="(\d+)" height="(\d+)")re")));
    EXPECT_EQ(size[1], "1600");
    EXPECT_LT(std::stoi(size[2]), 1100);
    EXPECT_GE(std::stoi(size[2]), 400);
    EXPECT_NE(html.find("{\"width\":1600,\"height\":" + size[2].str() + ","), std::string::npos);
    // The changed entities of the new drawing are yellow (colour 2), which all but vanishes
    // on white: the pictures of results draw it darker, and the page's legend alike.
    EXPECT_EQ(combined.find("\"#ffff00\""), std::string::npos);
    EXPECT_NE(combined.find("stroke=\"#b3b300\""), std::string::npos);
    EXPECT_NE(html.find("\"MDLX_NCH\":\"#b3b300\""), std::string::npos);
}

class PictureFailures : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::resetHost(hoststate::Config());
        ASSERT_EQ(db.readDwgFile(win::toWindowsOrAsGiven(kExamples + "plan-old.dxf").c_str()),
                  Acad::eOk);
    }
    void TearDown() override { fault::disarmAll(); }
    TempDir temp;
    AcDbDatabase db{false, true};
};

TEST_F(PictureFailures, APictureThatCannotBeMadeIsReportedAndThePageSaysSo) {
    struct Case {
        const char* fault;
        const char* missing;
        const char* written;
        const char* onThePage;
    };
    const Case cases[] = {
        {"png_write", "old.png", "old.svg", "Could not make the picture old.png: "},
        {"SvgCanvas::save", "old.svg", "old.png", "The picture of the Old drawing could not be made."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string folder = temp.path() + "/" + c.missing;
        std::filesystem::create_directory(folder);
        fault::arm(c.fault);
        hostapp::Pictures pictures = hostapp::writeResultPictures(folder, {{"old", &db, {}}});
        fault::disarmAll();
        ASSERT_EQ(pictures.failures.size(), 1u);
        EXPECT_EQ(pictures.failures[0].rfind(std::string(c.missing) + ": ", 0), 0u);
        EXPECT_EQ(pictures.written, std::vector<std::string>{c.written});
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + c.missing));
        hostapp::PageInput input;
        input.oldName = "a.dxf";
        input.newName = "b.dxf";
        input.pictures = pictures;
        std::string error;
        ASSERT_TRUE(hostapp::writeResultsPage(folder, input, &error)) << error;
        const std::string html = readFile(folder + "/index.html");
        EXPECT_NE(html.find(c.onThePage), std::string::npos);
        EXPECT_NE(html.find("The results hold no Combined drawing."), std::string::npos);
    }
}

using LargePictures = PictureFailures;

// Pictures larger together than the page's budget: only the combined one is inline, the
// others are links to their files; within the budget all three are inline.
TEST_F(LargePictures, OnlyTheCombinedPictureIsInlineWhenAllWouldBeTooLarge) {
    hostapp::Pictures pictures = hostapp::writeResultPictures(
        temp.path(), {{"old", &db, {}}, {"new", &db, {}}, {"combined", &db, {}}});
    ASSERT_TRUE(pictures.failures.empty());
    for (std::uintmax_t budget : {std::uintmax_t(64) << 20, std::uintmax_t(1000)}) {
        SCOPED_TRACE(budget);
        hostapp::PageInput input;
        input.pictures = pictures;
        input.inlineBudget = budget;
        std::string error;
        ASSERT_TRUE(hostapp::writeResultsPage(temp.path(), input, &error)) << error;
        const std::string html = readFile(temp.path() + "/index.html");
        std::vector<std::string> inlined;
        const std::string pane = "<div class=\"pane\" data-picture=\"";
        for (std::size_t at = html.find(pane); at != std::string::npos; at = html.find(pane, at + 1)) {
            const std::size_t name = at + pane.size(), end = html.find('"', name);
            const std::size_t next = html.find("</div>\n", html.find("</div>", at) + 6);
            if (html.substr(at, next - at).find("<svg xmlns") != std::string::npos)
                inlined.push_back(html.substr(name, end - name));
        }
        const bool small = budget > 1000;
        const std::vector<std::string> all = {"combined", "old", "new"}, combined = {"combined"};
        EXPECT_EQ(inlined, small ? all : combined);
        for (const char* file : {"old.svg", "new.svg"})
            EXPECT_EQ(html.find(std::string("is in <a href=\"") + file + "\">") != std::string::npos,
                      !small)
                << file;
    }
}

// A comparison that found no differences keeps no result drawing: the page says so once for
// every pane, rather than that each drawing in turn is missing.
TEST_F(PictureFailures, APageWithoutResultDrawingsSaysTheComparisonMadeNone) {
    hostapp::PageInput input;
    input.warnings = "No differences were detected.\n";
    std::string error;
    ASSERT_TRUE(hostapp::writeResultsPage(temp.path(), input, &error)) << error;
    const std::string html = readFile(temp.path() + "/index.html");
    std::size_t panes = 0;
    for (std::size_t at = html.find("The comparison made no result drawings (see Warnings).");
         at != std::string::npos; at = html.find("The comparison made no result drawings", at + 1))
        ++panes;
    EXPECT_EQ(panes, 3u);
    EXPECT_EQ(html.find("The results hold no"), std::string::npos);
}

TEST_F(PictureFailures, APageThatCannotBeWrittenIsAnError) {
    hostapp::PageInput input;
    std::string error;
    fault::arm("writeResultsPage");
    EXPECT_FALSE(hostapp::writeResultsPage(temp.path(), input, &error));
    EXPECT_NE(error.find("index.html"), std::string::npos) << error;
    EXPECT_FALSE(hostapp::writeResultsPage(temp.path() + "/no/such/folder", input, &error));
}

}  // namespace
}  // namespace mdlx::test

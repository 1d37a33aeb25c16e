// The host's AutoLISP driver: the legend functions in every document and one comparison
// chained through both modules.
#include <gtest/gtest.h>

#include "arx/command_line.h"
#include "arx/documents.h"
#include "arx/lisp_runtime.h"
#include "host/driver.h"
#include "mfc/user.h"
#include "ui_fixture.h"

namespace mdlx::test {
namespace {

using mfc::user;

class UiDriverTest : public UiHostTest {
protected:
    void SetUp() override {
        UiHostTest::SetUp();
        writeFile(temp.file("c/dwg/old.dxf"),
                  readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-old.dxf"));
        writeFile(temp.file("c/dwg/new.dxf"),
                  readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-new.dxf"));
    }
};

TEST_F(UiDriverTest, LegendsAreDefinedInEveryDocumentNewOnesIncluded) {
    hostapp::installDriver();
    hostapp::installDriver();
    EXPECT_EQ(lisp(L"(mdlx_define_legend)"), L"nil");
    arx::docs::create(L"C:\\dwg\\result.dwg");
    EXPECT_EQ(lisp(L"(MDLX_DEFINE_LEGEND_BASIC)"), L"nil");
    EXPECT_NE(arx::commandLine::printed().find(L"[driver] basic legend of result.dwg"),
              std::wstring::npos);
}

TEST_F(UiDriverTest, ARefusedPathEndsTheRunWithTheDialogsMessage) {
    std::wstring message;
    EXPECT_FALSE(hostapp::runDriverCompare(*session, L"C:\\dwg\\missing.dxf", L"C:\\dwg\\new.dxf",
                                           false, &message));
    EXPECT_EQ(message, L"Cannot find C:\\dwg\\missing.dxf.");
    EXPECT_EQ(storedText(L"LastOldFile"), L"");
}

TEST_F(UiDriverTest, DetailedComparisonRunsTheCalcModuleOnTheStoredPaths) {
    std::wstring result, warnings;
    const bool ok = hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf", L"C:\\dwg\\new.dxf",
                                              false, &result, &warnings);
    EXPECT_EQ(storedText(L"LastOldFile"), L"C:\\dwg\\old.dxf");
    EXPECT_EQ(storedText(L"LastNewFile"), L"C:\\dwg\\new.dxf");
    EXPECT_EQ(storedInt(L"CompType"), 0);
    if (ok) {
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result.back(), L'\\');
        EXPECT_EQ(storedText(L"LastDir"), result);
    } else {
        // The calc module's failure text reaches the user through MDLX_UI_ALERT.
        ASSERT_FALSE(result.empty());
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes().back(), L"Mirandolex|" + result);
    }
}

TEST_F(UiDriverTest, BasicComparisonRunsTheBasicCommand) {
    std::wstring result;
    // The basic comparison is not in this build yet: its error box is the run's failure.
    EXPECT_FALSE(hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf", L"C:\\dwg\\new.dxf", true,
                                           &result));
    EXPECT_EQ(storedInt(L"CompType"), 1);
    EXPECT_EQ(result, L"The basic comparison is not available in this build.");
}

}  // namespace
}  // namespace mdlx::test

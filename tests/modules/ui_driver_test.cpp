// The host's AutoLISP driver: the legend functions in every document and one comparison
// chained through both modules.
#include <gtest/gtest.h>

#include "Shared/SH_product.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/command_stack.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/runtime/applications.h"
#include "core/text.h"
#include "host/driver.h"
#include "ui_fixture.h"
#include "win/message_box.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::user;

// The stand-in basic comparison: how often it ran and the error box it shows (none when
// empty).
struct StandIn {
    std::wstring error;
    int runs = 0;
} standIn;

void StandInBasicCommand() {
    ++standIn.runs;
    if (!standIn.error.empty())
        MessageBoxW(nullptr, standIn.error.c_str(), MDLX_ERROR_CAPTION, MB_OK | MB_ICONERROR);
}

// An application of the test's own: it registers the stand-in under the basic comparison's
// name in a group of its own, which the host searches before the UI module's.
AcRx::AppRetCode StandInEntry(AcRx::AppMsgCode msg, void*) {
    if (msg == AcRx::kInitAppMsg &&
        acedRegCmds->addCommand(L"MDLX_TEST", L"MDLX_UI_FAST", L"MDLX_UI_FAST", ACRX_CMD_MODAL,
                                StandInBasicCommand) != Acad::eOk)
        return AcRx::kRetError;
    return AcRx::kRetOK;
}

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
    hostapp::configureViewers();  // the reports open in the host's viewer
    std::wstring result, warnings, jobDir;
    ASSERT_TRUE(hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf", L"C:\\dwg\\new.dxf", false,
                                          &result, &warnings, &jobDir))
        << utf8(result);
    EXPECT_EQ(storedText(L"LastOldFile"), L"C:\\dwg\\old.dxf");
    EXPECT_EQ(storedText(L"LastNewFile"), L"C:\\dwg\\new.dxf");
    EXPECT_EQ(storedInt(L"CompType"), 0);
    // A fresh registry puts the job directory in the host's temporary folder.
    EXPECT_EQ(result, L"C:\\tmp\\old.CMP\\");
    EXPECT_EQ(jobDir, result);
    EXPECT_EQ(storedText(L"LastDir"), result);
    EXPECT_TRUE(boxes().empty());
    // Then the results, as the open dialog proposes them: the three drawings and the reports.
    std::vector<std::wstring> titles;
    for (int i = 0; i < arx::docs::count(); ++i) titles.push_back(arx::docs::at(i)->docTitle());
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Drawing1.dwg", L"Mirandolex - Old drawing.dwg",
                                                 L"Mirandolex - New drawing.dwg",
                                                 L"Mirandolex - Combined drawing.dwg"}));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\tmp\\old.CMP\\MDLX_SUM.TXT"));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\tmp\\old.CMP\\MDLX_TBL.TXT"));
}

// Opening the results can end the run too: its cancel or its first error box is the run's
// failure, and the job directory is still told.
TEST_F(UiDriverTest, ACancelWhileOpeningTheResultsEndsTheRun) {
    user().onModelessChange(145, [](win::DialogView& v, const std::vector<std::wstring>&) {
        if (v.isOpen() && v.text(1152) != L"Canceling") v.click(IDCANCEL);
    });
    std::wstring result, jobDir;
    EXPECT_FALSE(hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf", L"C:\\dwg\\new.dxf",
                                           false, &result, nullptr, &jobDir));
    EXPECT_EQ(result, L"Command canceled.");
    EXPECT_EQ(jobDir, L"C:\\tmp\\old.CMP\\");
    EXPECT_EQ(arx::docs::count(), 1);
}

TEST_F(UiDriverTest, AReportThatCannotBeShownEndsTheRunWithItsBox) {
    std::wstring result;
    EXPECT_FALSE(hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf", L"C:\\dwg\\new.dxf",
                                           false, &result));
    EXPECT_EQ(result,
              L"Displaying C:\\tmp\\old.CMP\\MDLX_SUM.TXT failed.\nEither Notepad or the "
              L"report file is not available.");
}

TEST_F(UiDriverTest, TheCalcModulesFailureReachesTheUserThroughTheAlert) {
    writeFile(temp.file("c/dwg/bad.dxf"), "no drawing\n");
    std::wstring result;
    EXPECT_FALSE(hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf", L"C:\\dwg\\bad.dxf",
                                           false, &result));
    EXPECT_EQ(
        result,
        L"Reading new drawing failed.\nIf the file is open in AutoCAD please close it first.");
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex|" + result});
}

// The basic comparison is the UI module's command MDLX_UI_FAST, here a stand-in of the
// test's own registered over it: the run succeeds unless the command shows an error box,
// whose text is then the run's failure.
TEST_F(UiDriverTest, BasicComparisonRunsTheBasicCommand) {
    arx::Application* app = arx::addApplication(L"standin.arx", "", StandInEntry, nullptr);
    ASSERT_EQ(arx::sendMessage(app, AcRx::kInitAppMsg, app), AcRx::kRetOK);
    for (const wchar_t* error : {L"", L"The drawings cannot be overlaid."}) {
        standIn = {error, 0};
        std::wstring result = L"x";
        const bool ok = hostapp::runDriverCompare(*session, L"C:\\dwg\\old.dxf",
                                                  L"C:\\dwg\\new.dxf", true, &result);
        EXPECT_EQ(standIn.runs, 1) << utf8(error);
        EXPECT_EQ(ok, *error == L'\0') << utf8(error);
        EXPECT_EQ(result, error);
        EXPECT_EQ(storedInt(L"CompType"), 1);
    }
}

}  // namespace
}  // namespace mdlx::test

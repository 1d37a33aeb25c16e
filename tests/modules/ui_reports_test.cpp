// The report commands: finding the job directory of the current result drawing and handing
// a report to the text viewer, and what the user sees when that cannot be done.
#include <gtest/gtest.h>

#include "arx/lisp/lisp.h"
#include "core/fault.h"
#include "core/text.h"
#include "host/driver.h"
#include "ui_fixture.h"
#include "win/process.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::user;

// Runs the report commands MDLX_UI_RSM and MDLX_UI_RTD on a drawing whose LISP symbol mdlx_dir
// names a job directory, and checks the boxes and viewer launches that follow. setJobDirectory
// writes the symbol, and useHostViewers sets up the host's viewers so that the commands can start
// one. MDLX_UI_RSM opens MDLX_SUM.TXT and MDLX_UI_RTD opens MDLX_TBL.TXT. When the symbol is unset
// or holds no text, or when files or the viewer are missing, the commands end with a box and still
// report success.
class UiReportsTest : public UiHostTest {
protected:
    // Makes the current drawing a result drawing of the job directory `dir`.
    static void setJobDirectory(const std::wstring& dir) {
        // mdlx_dir is set from a one-element string list, which is released once the symbol is
        // set.
        resbuf* value = acutBuildList(RTSTR, dir.c_str(), 0);
        ASSERT_EQ(acedPutSym(L"mdlx_dir", value), RTNORM);
        acutRelRb(value);
    }
    // The host's viewers, which find the files through the host's drive table.
    static void useHostViewers() { hostapp::configureViewers(); }
};

TEST_F(UiReportsTest, AnOrdinaryDrawingHasNoReports) {
    for (const wchar_t* name : {L"MDLX_UI_RSM", L"MDLX_UI_RTD"}) {
        user().reset();
        // Nothing set mdlx_dir in this drawing, so both commands give the same box.
        EXPECT_TRUE(command(name));
        EXPECT_EQ(boxes(), std::vector<std::wstring>{
                               L"Mirandolex error|Report could not be located.\nPossibly this "
                               L"drawing was not created by Mirandolex,\nor it was made by a "
                               L"BASIC comparison.\n\nUse the Mirandolex-Open command for more "
                               L"options.\n\nOperation canceled."});
    }
}

TEST_F(UiReportsTest, ASymbolThatHoldsNoTextNamesNoJobDirectory) {
    resbuf* number = acutBuildList(RTSHORT, 5, 0);
    resbuf* real = acutBuildList(RTREAL, 1.5, 0);
    // A short value and a real value are each treated like an unset symbol.
    for (resbuf* value : {number, real}) {
        user().reset();
        ASSERT_EQ(acedPutSym(L"mdlx_dir", value), RTNORM);
        EXPECT_TRUE(command(L"MDLX_UI_RSM"));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].rfind(L"Mirandolex error|Report could not be located.", 0), 0u)
            << utf8(boxes()[0]);
    }
    acutRelRb(number);
    acutRelRb(real);
}

TEST_F(UiReportsTest, ADeletedJobDirectoryNamesTheMissingReport) {
    setJobDirectory(L"C:\\jobs\\plan.CMP\\");
    // The directory does not exist, so the box names the full path of the tables report that was
    // looked for.
    EXPECT_TRUE(command(L"MDLX_UI_RTD"));
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex error|File "
                                                 L"C:\\jobs\\plan.CMP\\MDLX_TBL.TXT is not "
                                                 L"available."});
}

TEST_F(UiReportsTest, AJobDirectoryWithBlanksOpensInTheViewer) {
    writeFile(temp.file("c/my jobs/old plan.CMP/MDLX_SUM.TXT"), "summary\r\n");
    writeFile(temp.file("c/my jobs/old plan.CMP/MDLX_TBL.TXT"), "tables\r\n");
    useHostViewers();
    setJobDirectory(L"C:\\my jobs\\old plan.CMP\\");
    EXPECT_TRUE(command(L"MDLX_UI_RSM"));
    EXPECT_TRUE(command(L"MDLX_UI_RTD"));
    EXPECT_TRUE(boxes().empty());
    // Paths with blanks reach the viewer as they are.
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\my jobs\\old plan.CMP\\MDLX_SUM.TXT"));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\my jobs\\old plan.CMP\\MDLX_TBL.TXT"));
}

TEST_F(UiReportsTest, WithoutAViewerTheUserIsToldAndTheCommandEnds) {
    writeFile(temp.file("c/jobs/a.CMP/MDLX_SUM.TXT"), "summary\r\n");
    // useHostViewers is not called, so no viewer starts and the user is told.
    setJobDirectory(L"C:\\jobs\\a.CMP\\");
    EXPECT_TRUE(command(L"MDLX_UI_RSM"));
    EXPECT_EQ(boxes(), std::vector<std::wstring>{
                           L"Mirandolex error|Displaying C:\\jobs\\a.CMP\\MDLX_SUM.TXT "
                           L"failed.\nEither Notepad or the report file is not available."});
}

TEST_F(UiReportsTest, FailingToReadTheSymbolIsAnInternalError) {
    fault::arm("acedGetSym");
    EXPECT_TRUE(command(L"MDLX_UI_RSM"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_reports\nVersion\t: 7.30\nLine   \t: 16\n"),
              std::wstring::npos)
        << utf8(boxes()[0]);
}

}  // namespace
}  // namespace mdlx::test

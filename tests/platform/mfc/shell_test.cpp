// The folder browser, item lists, ShellExecuteW, the file pickers, and the host's colour
// table.
#include "win/shell_internal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "arx/editor/ui_services.h"
#include "core/fault.h"
#include "mfc/file_dialog.h"
#include "ui_fixture.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::user;

// browse asks for a folder as a module would, owned by the foreground window and limited to
// file-system folders.
class ShellTest : public UiTest {
protected:
    PIDLIST_ABSOLUTE browse(wchar_t* displayName = nullptr) {
        BROWSEINFOW bi{};
        bi.hwndOwner = GetForegroundWindow();
        bi.lpszTitle = L"Select directory for output files";
        bi.ulFlags = BIF_RETURNONLYFSDIRS;
        // The display name may be null; when it is given, it receives the last name of the chosen
        // folder, such as "out dir".
        bi.pszDisplayName = displayName;
        return SHBrowseForFolderW(&bi);
    }
};

// Answers are taken in order: the first names no folder and is passed over, and the second is
// accepted with its trailing backslash dropped.
TEST_F(ShellTest, TheFolderBrowserAnswersAnExistingFolder) {
    std::filesystem::create_directories(onC("out dir"));
    user().answerFolderPicker(L"C:\\missing");  // not a folder: passed over
    user().answerFolderPicker(L"C:\\out dir\\");
    wchar_t name[MAX_PATH] = {};
    PIDLIST_ABSOLUTE list = browse(name);
    ASSERT_NE(list, nullptr);
    wchar_t path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListW(list, path));
    EXPECT_STREQ(path, L"C:\\out dir");
    EXPECT_STREQ(name, L"out dir");
    // The item list counts as live until CoTaskMemFree; after that, the same pointer no longer
    // gives a path.
    EXPECT_EQ(win::liveItemLists(), 1);
    CoTaskMemFree(list);
    EXPECT_EQ(win::liveItemLists(), 0);
    EXPECT_FALSE(SHGetPathFromIDListW(list, path));
    EXPECT_TRUE(user().saw(L"[folder picker \"Select directory for output files\"]"));
}

TEST_F(ShellTest, CancelAndFaultsGiveNoFolder) {
    // With no answer queued, the scripted user cancels and the call returns null.
    EXPECT_EQ(browse(), nullptr);  // nothing queued: the user cancels
    EXPECT_TRUE(user().saw(L"> Cancel"));
    std::filesystem::create_directories(onC("out"));
    user().answerFolderPicker(L"C:\\out");
    // The fault fails only this call; the queued answer is left for the next browse, which
    // succeeds.
    fault::arm("SHBrowseForFolderW");
    EXPECT_EQ(browse(), nullptr);
    PIDLIST_ABSOLUTE list = browse();
    ASSERT_NE(list, nullptr);
    // A faulted path lookup fails even for a live list, and the list must still be freed.
    fault::arm("SHGetPathFromIDListW");
    wchar_t path[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDListW(list, path));
    CoTaskMemFree(list);
}

TEST_F(ShellTest, ShellExecuteOpensAddressesAndExistingFiles) {
    // ShellExecuteW returns a code in an HINSTANCE; under the Windows API, values above 32 mean
    // success.
    auto code = [](HINSTANCE h) { return reinterpret_cast<std::intptr_t>(h); };
    EXPECT_GT(code(ShellExecuteW(nullptr, L"open", L"https://example.org/updates?p=a&v=7.30",
                                 nullptr, nullptr, 1)),
              32);
    EXPECT_TRUE(user().saw(L"[opened] https://example.org/updates?p=a&v=7.30"));
    EXPECT_GT(
        code(ShellExecuteW(nullptr, L"open", L"mailto:someone@example.org", nullptr, nullptr, 1)),
        32);
    writeFile(onC("r.txt"), "x");
    // A null verb is accepted for a file that exists.
    EXPECT_GT(code(ShellExecuteW(nullptr, nullptr, L"C:\\r.txt", nullptr, nullptr, 1)), 32);
    // A missing file gives SE_ERR_FNF, while the https and mailto addresses above open with no
    // file behind them.
    EXPECT_EQ(code(ShellExecuteW(nullptr, L"open", L"C:\\none.txt", nullptr, nullptr, 1)),
              SE_ERR_FNF);
    fault::arm("ShellExecuteW");
    // With the fault armed, the result is 0, a failure code.
    EXPECT_EQ(code(ShellExecuteW(nullptr, L"open", L"https://x.org", nullptr, nullptr, 1)), 0);
}

TEST_F(ShellTest, FileDialogPassesOverMissingFilesAndAddsTheExtension) {
    writeFile(onC("vars.txt"), "x");
    // The first answer names a missing file, so with OFN_FILEMUSTEXIST the dialog stays open; the
    // second, C:\vars, gets the default extension "txt" and names the file written above.
    user().answerFilePicker(L"C:\\missing.txt");
    user().answerFilePicker(L"C:\\vars");
    CFileDialog dlg(TRUE, L"txt", L"C:\\old.txt",
                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                    L"Compare Variable files (*.txt)|*.TXT|All files (*.*)|*.*|");
    dlg.m_ofn.lpstrTitle = L"Mirandolex - Specify variable file";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), L"C:\\vars.txt");
    EXPECT_EQ(dlg.GetFileName(), L"vars.txt");
    EXPECT_EQ(dlg.GetFileTitle(), L"vars");
    EXPECT_EQ(dlg.GetFileExt(), L"txt");
    EXPECT_TRUE(
        user().saw(L"[file picker \"Mirandolex - Specify variable file\" at \"C:\\old.txt\"]"));
    EXPECT_TRUE(user().saw(L"(the file does not exist: the dialog stays open)"));
    // No answers are left, so the second DoModal is cancelled.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(ShellTest, HostFileDialogGivesAStringTheCallerFrees) {
    // There is one answer for each successful call; the third call finds none and gets RTCAN.
    user().answerFilePicker(L"C:\\dwg\\old");
    user().answerFilePicker(L"C:\\dwg\\old");
    resbuf rb{};
    ASSERT_EQ(acedGetFileD(L"Select old drawing", L"C:\\a.dwg", L"dwg", 0, &rb), RTNORM);
    EXPECT_EQ(rb.restype, RTSTR);
    // With flag 0, the default extension is added to the typed name, and the caller frees the
    // string with acutDelString, which also nulls the pointer.
    EXPECT_STREQ(rb.resval.rstring, L"C:\\dwg\\old.dwg");
    acutDelString(rb.resval.rstring);
    EXPECT_EQ(rb.resval.rstring, nullptr);
    ASSERT_EQ(acedGetFileD(L"Select old drawing", L"", L"dwg", 4, &rb), RTNORM);
    EXPECT_STREQ(rb.resval.rstring, L"C:\\dwg\\old");  // flag 4: typed as it is
    acutDelString(rb.resval.rstring);
    EXPECT_EQ(acedGetFileD(L"t", L"", L"dwg", 4, &rb), RTCAN);
    fault::arm("acedGetFileD");
    // An armed fault gives RTERROR, not RTCAN.
    EXPECT_EQ(acedGetFileD(L"t", L"", L"dwg", 4, &rb), RTERROR);
}

struct ColorCase {
    int index;
    int r, g, b;
};

class ColorTableTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorTableTest, GivesTheHostsColour) {
    DWORD c = acedGetRGB(GetParam().index);
    EXPECT_EQ(GetRValue(c), GetParam().r);
    EXPECT_EQ(GetGValue(c), GetParam().g);
    EXPECT_EQ(GetBValue(c), GetParam().b);
}

// Traced cases include 7 white and 8 grey; 0 and 256, outside the table, both give black.
INSTANTIATE_TEST_SUITE_P(Indexes, ColorTableTest,
                         ::testing::Values(ColorCase{1, 255, 0, 0}, ColorCase{2, 255, 255, 0},
                                           ColorCase{3, 0, 255, 0}, ColorCase{5, 0, 0, 255},
                                           ColorCase{7, 255, 255, 255}, ColorCase{8, 128, 128, 128},
                                           ColorCase{10, 255, 0, 0}, ColorCase{11, 255, 127, 127},
                                           ColorCase{12, 165, 0, 0}, ColorCase{13, 165, 82, 82},
                                           ColorCase{20, 255, 63, 0}, ColorCase{30, 255, 127, 0},
                                           ColorCase{150, 0, 127, 255}, ColorCase{250, 51, 51, 51},
                                           ColorCase{255, 255, 255, 255}, ColorCase{0, 0, 0, 0},
                                           ColorCase{256, 0, 0, 0}));

}  // namespace
}  // namespace mdlx::test

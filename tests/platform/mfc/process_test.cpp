// Starting programs: Windows command-line rules, paths with blanks, a missing program.
#include "win/process_internal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/fault.h"
#include "ui_fixture.h"
#include "win/kernel_object_internal.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::user;

// A program that writes its arguments, one a line, and the Windows command line into
// "args.txt" of its current directory.
const char* kRecorder =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n"
    "printf '%s\\n' \"$MDLX_COMMAND_LINE\" >> args.txt\n";

// Each test gets the recorder script in C:\my tools, a folder whose name holds a blank, so the
// program search has to split a path at blanks.
class ProcessTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The script is written and then marked executable (0755); without the mode bits the host
        // could not start it.
        writeFile(onC("my tools/recorder"), kRecorder);
        ::chmod(onC("my tools/recorder").c_str(), 0755);
    }

    // Runs a command line with C:\my tools as the current directory; the recorded lines.
    std::string run(const std::wstring& commandLine) {
        // CreateProcessW takes a writable buffer, so a copy is passed; the check after the call
        // shows the line comes back unchanged.
        std::wstring line = commandLine;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        // The handle count before the start must come back once both returned handles are closed,
        // which shows the call leaks no kernel objects.
        int before = win::openHandleCount();
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            L"C:\\my tools", &si, &pi))
            return "failed";
        EXPECT_EQ(line, commandLine);
        // The wait comes before args.txt is read because the script writes that file while it
        // runs.
        EXPECT_EQ(win::waitForProcess(pi.hProcess), 0);
        // The exit code starts at 1, so a GetExitCodeProcess that writes nothing fails the check
        // on the exit code.
        DWORD code = 1;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(CloseHandle(pi.hThread));
        EXPECT_TRUE(CloseHandle(pi.hProcess));
        EXPECT_EQ(win::openHandleCount(), before);
        // The file holds each argument on its own line, then the whole command line as given.
        return readFile(onC("my tools/args.txt"));
    }
};

TEST_F(ProcessTest, StartupInformationHasTheWindowsSize) {
    EXPECT_EQ(sizeof(STARTUPINFOW), 104u);
}

TEST_F(ProcessTest, AnUnquotedProgramPathWithBlanksIsFoundByItsPrefixes) {
    // Unquoted, the line is tried at each blank: "C:\my" names no file, "C:\my tools\recorder"
    // does, and the rest splits at the blank in "a b" into two arguments.
    EXPECT_EQ(run(L"C:\\my tools\\recorder C:\\jobs\\a b\\MDLX_SUM.TXT"),
              "C:\\jobs\\a\nb\\MDLX_SUM.TXT\n"
              "C:\\my tools\\recorder C:\\jobs\\a b\\MDLX_SUM.TXT\n");
    EXPECT_TRUE(user().saw(L"[program started] C:\\my tools\\recorder C:\\jobs"));
}

// Traced: the quoted "a b" stays one word, c\\d keeps both backslashes because no quote follows
// them, and \"e is an escaped quote that gives "e.
TEST_F(ProcessTest, QuotesGroupWordsAndBackslashesEscapeQuotes) {
    EXPECT_EQ(run(L"\"C:\\my tools\\recorder\" \"a b\" c\\\\d \\\"e"),
              "a b\nc\\\\d\n\"e\n\"C:\\my tools\\recorder\" \"a b\" c\\\\d \\\"e\n");
}

// A bare name is looked up in the program folders, and the command line is recorded as it was
// typed.
TEST_F(ProcessTest, AProgramNamedWithoutAFolderIsFoundInTheProgramFolders) {
    win::setProgramFolders({onC("my tools")});
    EXPECT_EQ(run(L"recorder x"), "x\nrecorder x\n");
}

TEST_F(ProcessTest, AMissingProgramFailsAsOnWindows) {
    std::wstring line = L"mdlx-no-such-viewer C:\\a.txt";
    PROCESS_INFORMATION pi{};
    STARTUPINFOW si{};
    // The last error is cleared first, so the check proves that the failing call set
    // ERROR_FILE_NOT_FOUND.
    SetLastError(0);
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(user().saw(L"[program not found] mdlx-no-such-viewer C:\\a.txt"));

    std::wstring inMissingFolder = L"C:\\nowhere\\recorder";
    EXPECT_FALSE(CreateProcessW(nullptr, inMissingFolder.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, nullptr, &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProcessTest, AMissingCurrentDirectoryAndAFaultFail) {
    std::wstring line = L"C:\\my tools\\recorder";
    PROCESS_INFORMATION pi{};
    STARTUPINFOW si{};
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                L"C:\\gone", &si, &pi));
    // The program exists, but a current directory that does not gives ERROR_DIRECTORY.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // The armed fault makes the next CreateProcessW fail as if out of memory.
    fault::arm("CreateProcessW");
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &si, &pi));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

struct SplitCase {
    const wchar_t* line;
    std::vector<std::wstring> words;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, FollowsTheWindowsRules) {
    EXPECT_EQ(win::splitCommandLine(GetParam().line), GetParam().words);
}

// Traced: a\\"b c" has two backslashes before a quote, which give one backslash and open the
// quotes, so the word is a\b c; a pair "" inside quotes gives one quote; a quoted pair alone is an
// empty word; an empty line gives no words.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitTest,
    ::testing::Values(SplitCase{L"a b", {L"a", L"b"}}, SplitCase{L"  a\t b  ", {L"a", L"b"}},
                      SplitCase{L"\"a b\" c", {L"a b", L"c"}}, SplitCase{L"a\\\\b", {L"a\\\\b"}},
                      SplitCase{L"a\\\\\"b c\"", {L"a\\b c"}}, SplitCase{L"a\\\"b", {L"a\"b"}},
                      SplitCase{L"\"a\"\"b\"", {L"a\"b"}}, SplitCase{L"\"\"", {L""}},
                      SplitCase{L"", {}}));

}  // namespace
}  // namespace mdlx::test

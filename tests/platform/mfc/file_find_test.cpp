// CFileFind: wildcard patterns matched without regard to case, MFC's stepping protocol,
// and a search that finds nothing or is made to fail.
#include "mfc/file_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fault.h"
#include "core/host_state.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

// Each test maps a fresh temporary directory as drive C:, with five files in job and one in
// job/sub. TearDown disarms faults and resets the host so neither carries over into the next test.
class FileFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.drives[L'C'] = temp.path();
        hoststate::resetHost(cfg);
        for (const char* f : {"job/MDLX_OUN.DWG", "job/Mirandolex - Old drawing.dwg",
                              "job/Mirandolex - Old drawing.bak", "job/MDLX_SUM.TXT",
                              "job/plan.dwgx", "job/sub/inner.dwg"})
            writeFile(temp.file(f), "x");
    }
    void TearDown() override {
        fault::disarmAll();
        hoststate::resetHost(hoststate::Config{});
    }
    // This follows MFC's stepping protocol: FindNextFile must run before an entry can be read. A
    // FALSE from it marks the entry it just loaded as the last, so the loop still records that
    // entry before stopping. Directories get a trailing slash.
    std::vector<std::wstring> find(const wchar_t* pattern) {
        std::vector<std::wstring> out;
        CFileFind ff;
        BOOL more = ff.FindFile(pattern);
        while (more) {
            more = ff.FindNextFile();
            out.push_back(std::wstring(ff.GetFileName()) + (ff.IsDirectory() ? L"/" : L""));
        }
        return out;
    }
    TempDir temp;
};

TEST_F(FileFindTest, PatternsMatchAsOnWindows) {
    struct Case {
        const wchar_t* pattern;
        std::vector<std::wstring> found;
    };
    // Matching ignores case in both the directory and the name, accepts forward slashes, and does
    // not let "*.dwg" match plan.dwgx. A missing directory yields an empty list instead of an
    // error.
    const Case cases[] = {
        {L"C:\\job\\*.dwg", {L"MDLX_OUN.DWG", L"Mirandolex - Old drawing.dwg"}},
        {L"C:\\JOB\\mdlx_???.dwg", {L"MDLX_OUN.DWG"}},
        {L"C:/job/*.txt", {L"MDLX_SUM.TXT"}},
        {L"C:\\job\\Mirandolex*",
         {L"Mirandolex - Old drawing.bak", L"Mirandolex - Old drawing.dwg"}},
        {L"C:\\job\\s*", {L"sub/"}},
        {L"C:\\job\\*.dat", {}},
        {L"C:\\nowhere\\*.dwg", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(find(c.pattern), c.found) << std::wstring(c.pattern);
}

TEST_F(FileFindTest, PathsTitlesAndTheLastMatch) {
    CFileFind ff;
    ASSERT_TRUE(ff.FindFile(L"C:\\job\\*.TXT"));
    EXPECT_FALSE(ff.FindNextFile());  // the one match is also the last
    EXPECT_EQ(ff.GetFilePath(), CString(L"C:\\job\\MDLX_SUM.TXT"));
    EXPECT_EQ(ff.GetFileTitle(), CString(L"MDLX_SUM"));
    // Calling again after the last entry stays FALSE.
    EXPECT_FALSE(ff.FindNextFile());
    ff.Close();
    // Close drops the current entry, so its name reads as empty.
    EXPECT_EQ(ff.GetFileName(), CString(L""));
    std::vector<std::wstring> all = find(L"C:\\job\\*.*");
    EXPECT_EQ(all.size(), 8u);  // six entries with . and ..
}

TEST_F(FileFindTest, FaultPointFailsTheSearch) {
    // The armed fault fails only the next FindFile; the call after it searches normally.
    fault::arm("CFileFind::FindFile");
    CFileFind ff;
    EXPECT_FALSE(ff.FindFile(L"C:\\job\\*.dwg"));
    EXPECT_EQ(fault::fired("CFileFind::FindFile"), 1);
    EXPECT_TRUE(ff.FindFile(L"C:\\job\\*.dwg"));
}

}  // namespace
}  // namespace mdlx::test

// Windows paths through the drive table: full paths, native paths and back, the virtual
// current directory, and _wsplitpath.
#include "win/paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "core/text.h"
#include "platform/win/win_fixture.h"
#include "win/crt_dir.h"

namespace mdlx::test {
namespace {

using win::fullPath;
using win::toNative;
using win::toWindows;

class PathsTest : public WinTest {};

TEST_F(PathsTest, WindowsPathsMapThroughTheDriveTable) {
    // D:\sub must exist for the _wchdir to it to succeed.
    std::filesystem::create_directories(onD("sub"));
    struct Case {
        const wchar_t* cwd;
        const wchar_t* path;
        const char* native;  // below the fixture root; nullptr: the mapping fails
    };
    // Both separators are accepted and repeated ones collapse, ".." never climbs above the drive
    // folder, a trailing separator is kept, and a drive letter not in the table, an empty path or
    // a server path give no mapping.
    const Case cases[] = {
        {L"C:\\", L"C:\\dwg\\plan.dwg", "/c/dwg/plan.dwg"},
        {L"C:\\", L"c:/dwg/plan.dwg", "/c/dwg/plan.dwg"},
        {L"C:\\", L"C:\\dwg\\plan.CMP\\", "/c/dwg/plan.CMP/"},
        {L"C:\\", L"C:\\dwg//x\\\\y", "/c/dwg/x/y"},
        {L"C:\\", L"d:\\x", "/d/x"},
        {L"C:\\", L"\\x", "/c/x"},
        {L"C:\\", L"x\\y", "/c/x/y"},
        {L"C:\\", L"C:\\a\\..\\b\\.\\c", "/c/b/c"},
        {L"C:\\", L"C:\\..\\..", "/c/"},
        {L"C:\\", L"C:\\", "/c/"},
        {L"C:\\", L"E:\\x", nullptr},
        {L"C:\\", L"", nullptr},
        {L"C:\\", L"\\\\server\\share\\x", nullptr},
        {L"D:\\sub", L"x", "/d/sub/x"},
        {L"D:\\sub", L"..\\y", "/d/y"},
        {L"D:\\sub", L"\\x", "/d/x"},
        {L"D:\\sub", L"C:x", "/c/x"},
        {L"D:\\sub", L"D:x", "/d/sub/x"},
        {L"D:\\sub", L"D:", "/d/sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(std::wstring(c.cwd) + L" | " + c.path));
        ASSERT_EQ(_wchdir(c.cwd), 0);
        // Success is the fixture root plus the expected suffix, and failure is an empty string.
        EXPECT_EQ(toNative(c.path), c.native ? root() + c.native : std::string());
    }
}

TEST_F(PathsTest, FullPathIsAbsoluteAndNormalised) {
    std::filesystem::create_directories(onC("dwg"));
    ASSERT_EQ(_wchdir(L"C:\\dwg"), 0);
    // Drive letters come out upper case and "/" becomes "\". "c:x" resolves against the current
    // folder C:\dwg, while "d:x" resolves against D:'s root.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"plan.dwg", L"C:\\dwg\\plan.dwg"},
        {L".\\a/b\\", L"C:\\dwg\\a\\b\\"},
        {L"..", L"C:\\"},
        {L"\\tmp\\", L"C:\\tmp\\"},
        {L"d:x", L"D:\\x"},
        {L"c:x", L"C:\\dwg\\x"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(utf8(in));
        EXPECT_EQ(fullPath(in), out);
    }
}

// The wide form splits at "\" or "/", the narrow form only at "/", and a path with no separator
// gives an empty folder.
TEST_F(PathsTest, FolderOfAPathKeepsItsLastSeparator) {
    EXPECT_EQ(win::folderOf(std::wstring(L"C:\\dwg\\plan.dwg")), L"C:\\dwg\\");
    EXPECT_EQ(win::folderOf(std::wstring(L"C:/dwg/")), L"C:/dwg/");
    EXPECT_EQ(win::folderOf(std::wstring(L"plan.dwg")), L"");
    EXPECT_EQ(win::folderOf(std::string("/tmp/a\\b.ini")), "/tmp/");  // `\` is no native separator
    EXPECT_EQ(win::folderOf(std::string("/reg.ini")), "/");
    EXPECT_EQ(win::folderOf(std::string("reg.ini")), "");
}

// Only a regular file counts: a folder, a missing file or an empty path are not native files.
TEST_F(PathsTest, OnlyARegularFileIsANativeFile) {
    std::filesystem::create_directories(onC("dwg"));
    std::FILE* f = std::fopen(onC("dwg/plan.dxf").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(win::isNativeFile(onC("dwg/plan.dxf")));
    EXPECT_FALSE(win::isNativeFile(onC("dwg")));
    EXPECT_FALSE(win::isNativeFile(onC("dwg/none.dxf")));
    EXPECT_FALSE(win::isNativeFile(""));
}

TEST_F(PathsTest, NativePathsMapBackThroughTheLongestDriveFolder) {
    // The drive table is read at reset, so E: is mapped under C:'s folder before resetHost.
    config_.drives[L'E'] = onC("deep");
    resetHost();
    // The drive with the longest matching folder wins, so deep/x.dwg is on E:. A match must end at
    // a component, so "deeper" stays on C:. A path under no drive folder gives an empty string.
    const std::pair<std::string, const wchar_t*> cases[] = {
        {onC("dwg/plan.dwg"), L"C:\\dwg\\plan.dwg"},
        {root() + "/c", L"C:\\"},
        {onD("a/"), L"D:\\a\\"},
        {onC("deep/x.dwg"), L"E:\\x.dwg"},
        {onC("deeper/x.dwg"), L"C:\\deeper\\x.dwg"},
        {onC("dwg/../plan.dwg"), L"C:\\plan.dwg"},
        {"/etc/passwd", L""},
    };
    for (const auto& [native, windows] : cases) {
        SCOPED_TRACE(native);
        EXPECT_EQ(toWindows(native), windows);
    }
}

TEST_F(PathsTest, DriveCDefaultsToTheRootAndLettersIgnoreCase) {
    // With an empty table, C: falls back to "/". A letter is found in either case, and an unmapped
    // letter such as Q gives an empty folder.
    config_.drives.clear();
    config_.drives[L'x'] = root();
    resetHost();
    EXPECT_EQ(win::driveFolder(L'C'), "/");
    EXPECT_EQ(win::driveFolder(L'c'), "/");
    EXPECT_EQ(win::driveFolder(L'X'), root());
    EXPECT_EQ(toNative(L"C:\\etc\\passwd"), "/etc/passwd");
    EXPECT_EQ(toNative(L"x:\\c"), root() + "/c");
    EXPECT_EQ(win::driveFolder(L'Q'), "");
}

TEST_F(PathsTest, CurrentDirectoryStartsAtTheNativeOneAtEachReset) {
    config_.drives.clear();
    // Each reset sets the virtual current directory from the process's native one, undoing any
    // earlier _wchdir.
    resetHost();  // C: is "/", so the native current directory has a Windows form
    const std::wstring expected = toWindows(std::filesystem::current_path().string());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(win::currentDirectory(), expected);
    ASSERT_EQ(_wchdir(L"C:\\tmp"), 0);
    EXPECT_EQ(win::currentDirectory(), L"C:\\tmp");
    resetHost();
    EXPECT_EQ(win::currentDirectory(), expected);
}

TEST_F(PathsTest, ComponentsDifferingOnlyInCaseFindTheExistingEntry) {
    // An existing component is matched without regard to case and keeps its spelling on disk,
    // while a missing one keeps the spelling given, as new.dwg shows.
    std::filesystem::create_directories(onC("Dwg"));
    writeFile(onC("Dwg/Plan.dwg"), "x");
    EXPECT_EQ(toNative(L"C:\\DWG\\PLAN.DWG"), onC("Dwg/Plan.dwg"));
    EXPECT_EQ(toNative(L"C:\\dwg\\new.dwg"), onC("Dwg/new.dwg"));
    EXPECT_EQ(_waccess(L"c:\\dwg\\plan.DWG", 0), 0);
}

TEST(SplitPath, SplitsTheWindowsWay) {
    struct Case {
        const wchar_t *path, *drive, *dir, *fname, *ext;
    };
    // The extension starts at the last dot of the final component only, so "a.b" in a folder adds
    // none. ".profile" is all extension, and "c:plan." gives ".". A server prefix stays in dir,
    // and the drive keeps its case.
    const Case cases[] = {
        {L"C:\\dwg\\plan.dwg", L"C:", L"\\dwg\\", L"plan", L".dwg"},
        {L"plan", L"", L"", L"plan", L""},
        {L"C:\\a.b\\file", L"C:", L"\\a.b\\", L"file", L""},
        {L"C:\\dir\\", L"C:", L"\\dir\\", L"", L""},
        {L"a/b/c.tar.gz", L"", L"a/b/", L"c.tar", L".gz"},
        {L".profile", L"", L"", L"", L".profile"},
        {L"C:", L"C:", L"", L"", L""},
        {L"c:plan.", L"c:", L"", L"plan", L"."},
        {L"\\\\server\\share\\x.txt", L"", L"\\\\server\\share\\", L"x", L".txt"},
        {L"", L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.path));
        wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(fname, c.fname);
        EXPECT_STREQ(ext, c.ext);
    }
}

TEST(SplitPath, NullOutputsAreSkippedAndLongPartsCut) {
    wchar_t fname[_MAX_FNAME];
    // A null output is not written, so a caller can ask for only the file name.
    _wsplitpath(L"C:\\dwg\\plan.dwg", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, L"plan");
    const std::wstring longName(300, L'n');
    wchar_t drive[_MAX_DRIVE], ext[_MAX_EXT];
    // A name longer than the buffer is cut to _MAX_FNAME - 1 characters, and the drive and
    // extension are still filled.
    _wsplitpath((L"C:\\" + longName + L".x").c_str(), drive, nullptr, fname, ext);
    EXPECT_EQ(std::wstring(fname), longName.substr(0, _MAX_FNAME - 1));
    EXPECT_STREQ(drive, L"C:");
    EXPECT_STREQ(ext, L".x");
}

}  // namespace
}  // namespace mdlx::test

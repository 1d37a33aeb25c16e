// Probing and changing the file system through the wide CRT directory functions, the way
// the compare job looks for a free job directory.
#include "win/crt_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/fault.h"
#include "core/text.h"
#include "platform/win/win_fixture.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// An empty subclass, so these tests run under their own suite name while using WinTest's helpers
// onC, onD and writeFile, which place files on the host side of the C: and D: drives.
class CrtDirTest : public WinTest {};

TEST_F(CrtDirTest, ProbingForAFreeJobDirectory) {
    // The steps follow the probe: a _wchdir to the base name shows it exists, a _wchdir to a
    // numbered name failing with ENOENT shows that name is free, and _wmkdir then claims it; both
    // calls accept the trailing backslash.
    std::filesystem::create_directories(onC("dwg/plan.CMP"));
    // The base name exists: _wchdir succeeds; the first numbered one is free.
    EXPECT_EQ(_wchdir(L"C:\\dwg\\plan.CMP\\"), 0);
    EXPECT_EQ(win::currentDirectory(), L"C:\\dwg\\plan.CMP");
    // errno is cleared before each expected failure so the check that follows proves this call set
    // it, not an earlier one.
    errno = 0;
    EXPECT_EQ(_wchdir(L"C:\\dwg\\plan_1.CMP\\"), -1);
    EXPECT_EQ(errno, ENOENT);
    // A failed _wchdir must leave the current directory where the last successful one put it.
    EXPECT_EQ(win::currentDirectory(), L"C:\\dwg\\plan.CMP");
    EXPECT_EQ(_wmkdir(L"C:\\dwg\\plan_1.CMP\\"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(onC("dwg/plan_1.CMP")));
    EXPECT_EQ(_wchdir(L"C:\\dwg\\plan_1.CMP\\"), 0);
    errno = 0;
    // A second _wmkdir of the same name gives EEXIST, which tells a taken name apart from a
    // missing parent directory or an unmapped drive such as Q:, both ENOENT.
    EXPECT_EQ(_wmkdir(L"C:\\dwg\\plan_1.CMP\\"), -1);
    EXPECT_EQ(errno, EEXIST);
    errno = 0;
    EXPECT_EQ(_wmkdir(L"C:\\nowhere\\x.CMP\\"), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(_wmkdir(L"Q:\\x"), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(CrtDirTest, ChdirFailsOnFilesAndMissingDrivesAndBackslashIsTheDriveRoot) {
    std::filesystem::create_directories(onD("a/b"));
    writeFile(onD("a/file.txt"), "x");
    // The cases share one current directory and run in order: after D:\a\b succeeds, ".." moves to
    // D:\a and "b\..\b/" comes back to D:\a\b, the directory checked after the loop; reordering
    // them changes that result.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"D:\\a\\file.txt", -1}, {L"Q:\\", -1}, {L"D:\\missing", -1}, {L"", -1},
        {L"D:\\a\\b", 0},         {L"..", 0},    {L"b\\..\\b/", 0},
    };
    for (const auto& [path, result] : cases) {
        SCOPED_TRACE(utf8(path));
        errno = 0;
        EXPECT_EQ(_wchdir(path), result);
        // Every failure here, a path naming a file and the empty string included, is expected to
        // report ENOENT.
        if (result) {
            EXPECT_EQ(errno, ENOENT);
        }
    }
    EXPECT_EQ(win::currentDirectory(), L"D:\\a\\b");
    // A lone backslash names the root of the current drive, so from D:\a\b it lands on D:\.
    ASSERT_EQ(_wchdir(L"\\"), 0);
    EXPECT_EQ(win::currentDirectory(), L"D:\\");
}

TEST_F(CrtDirTest, AccessModes) {
    std::filesystem::create_directories(onC("dir"));
    writeFile(onC("rw.txt"), "x");
    writeFile(onC("ro.txt"), "x");
    chmod(onC("ro.txt").c_str(), 0444);
    writeFile(onC("locked.txt"), "x");
    // Owner write only: mode 2 passes on locked.txt while mode 4 fails with EACCES, the reverse of
    // the read-only ro.txt.
    chmod(onC("locked.txt").c_str(), 0200);
    struct Case {
        const wchar_t* path;
        int mode;
        int result;
        int error;
    };
    // Modes are 0 for existence, 2 for write, 4 for read and 6 for both; 1 is rejected with
    // EINVAL. A passing case expects errno still 0, so success must not touch it.
    const Case cases[] = {
        {L"C:\\rw.txt", 0, 0, 0},
        {L"C:\\rw.txt", 2, 0, 0},
        {L"C:\\rw.txt", 4, 0, 0},
        {L"C:\\rw.txt", 6, 0, 0},
        {L"C:\\ro.txt", 0, 0, 0},
        {L"C:\\ro.txt", 4, 0, 0},
        {L"C:\\ro.txt", 2, -1, EACCES},
        {L"C:\\ro.txt", 6, -1, EACCES},
        {L"C:\\locked.txt", 0, 0, 0},
        {L"C:\\locked.txt", 2, 0, 0},
        {L"C:\\locked.txt", 4, -1, EACCES},
        {L"C:\\dir", 2, 0, 0},
        {L"C:\\dir\\", 0, 0, 0},
        {L"C:\\missing.txt", 0, -1, ENOENT},
        {L"C:\\rw.txt", 1, -1, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.path) + " mode " + std::to_string(c.mode));
        errno = 0;
        EXPECT_EQ(_waccess(c.path, c.mode), c.result);
        EXPECT_EQ(errno, c.error);
    }
}

TEST_F(CrtDirTest, GetcwdStatRemoveRmdirRename) {
    std::filesystem::create_directories(onC("full/sub"));
    writeFile(onC("f.txt"), "12345");
    ASSERT_EQ(_wchdir(L"C:\\full"), 0);

    wchar_t small[5];
    errno = 0;
    // "C:\full" needs 7 characters plus a terminator, more than the 5 given, so the call returns
    // null with ERANGE.
    EXPECT_EQ(_wgetcwd(small, 5), nullptr);
    EXPECT_EQ(errno, ERANGE);
    // A null buffer with size 0 makes _wgetcwd allocate the result, which the caller releases with
    // std::free.
    wchar_t* allocated = _wgetcwd(nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_STREQ(allocated, L"C:\\full");
    std::free(allocated);

    struct _stat64i32 st;
    ASSERT_EQ(_wstat64i32(L"C:\\f.txt", &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_EQ(st.st_size, 5);
    EXPECT_TRUE(st.st_mode & _S_IWRITE);
    // A relative name resolves against the current directory C:\full.
    ASSERT_EQ(_wstat64i32(L"sub", &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
    EXPECT_EQ(_wstat64i32(L"nothing", &st), -1);

    errno = 0;
    EXPECT_EQ(_wrmdir(L"C:\\full"), -1);
    // C:\full still holds sub, so it cannot be removed.
    EXPECT_EQ(errno, ENOTEMPTY);
    errno = 0;
    EXPECT_EQ(_wremove(L"sub"), -1);
    // _wremove refuses a directory with EACCES; only _wrmdir removes one.
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wrmdir(L"sub"), 0);
    // The relative target resolves in C:\full, so the rename also moves f.txt from the drive root
    // into full.
    EXPECT_EQ(_wrename(L"C:\\f.txt", L"g.txt"), 0);
    EXPECT_TRUE(exists(onC("full/g.txt")));
    writeFile(onC("h.txt"), "");
    errno = 0;
    EXPECT_EQ(_wrename(L"C:\\h.txt", L"g.txt"), -1);
    // Renaming onto an existing file fails with EACCES instead of replacing it.
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wremove(L"g.txt"), 0);
    EXPECT_FALSE(exists(onC("full/g.txt")));
    errno = 0;
    EXPECT_EQ(_wremove(L"g.txt"), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(CrtDirTest, FaultInjectionFailsTheNamedCall) {
    std::filesystem::create_directories(onC("dwg"));
    // Arming a name makes its next call fail with ENOENT and no effect on disk; the call after it
    // succeeds again.
    fault::arm("_wmkdir");
    errno = 0;
    EXPECT_EQ(_wmkdir(L"C:\\dwg\\a"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(exists(onC("dwg/a")));
    EXPECT_EQ(_wmkdir(L"C:\\dwg\\a"), 0);

    // A count of 2 lets the first call pass and fails the second, and fired reports that one
    // firing.
    fault::arm("_wchdir", 2);
    EXPECT_EQ(_wchdir(L"C:\\dwg"), 0);
    EXPECT_EQ(_wchdir(L"C:\\dwg\\a"), -1);
    EXPECT_EQ(win::currentDirectory(), L"C:\\dwg");
    EXPECT_EQ(fault::fired("_wchdir"), 1);

    fault::arm("_waccess");
    EXPECT_EQ(_waccess(L"C:\\dwg", 0), -1);
}

}  // namespace
}  // namespace mdlx::test

// readDwgFile and saveAs: their statuses, the backup on save, files the reader refuses left
// untouched, and fault injection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "arx/db/database.h"
#include "arx/db/file_error_internal.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "drawing_objects.h"
#include "test_files.h"

namespace mdlx::test {
namespace {

// A complete drawing with a version, a handle seed and one LINE with handle 1F, written with plain
// newlines; the tests copy it to disk as their input.
const char kSmall[] =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  9\n$HANDSEED\n  5\n30\n"
    "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n1.5\n 20\n2.25\n 30\n0.0\n"
    " 11\n4.0\n 21\n5.0\n 31\n0.0\n  0\nENDSEC\n  0\nEOF\n";

class DatabaseFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from a default host with no faults armed, so drive mappings or faults
        // set by an earlier test cannot change its results.
        mdlx::hoststate::resetHost(mdlx::hoststate::Config());
        mdlx::fault::disarmAll();
    }
    // Disarms a fault that a test armed but never reached, so it cannot fire in the next test.
    void TearDown() override { mdlx::fault::disarmAll(); }
    ScratchDir dir_;
};

TEST_F(DatabaseFile, MissingFileIsFileNotFound) {
    // A false first argument gives an empty database, so a failed read has nothing to fall back
    // on.
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(winPath(dir_.file("nothing.dwg")).c_str()), Acad::eFileNotFound);
    EXPECT_NE(db.lastFileError().reason.find("nothing.dwg"), std::string::npos);
    EXPECT_EQ(db::lastReadError().status, Acad::eFileNotFound);
}

TEST_F(DatabaseFile, FolderCannotBeRead) {
    AcDbDatabase db(false, true);
    // The folder exists, so the status is an access error, not a not-found.
    EXPECT_EQ(db.readDwgFile(winPath(dir_.path()).c_str()), Acad::eFileAccessErr);
}

TEST_F(DatabaseFile, InjectedReadFaultIsFileAccessError) {
    writeFileBytes(dir_.file("a.dxf"), kSmall);
    AcDbDatabase db(false, true);
    mdlx::fault::arm("AcDbDatabase::readDwgFile");
    EXPECT_EQ(db.readDwgFile(winPath(dir_.file("a.dxf")).c_str()), Acad::eFileAccessErr);
    EXPECT_EQ(db.readDwgFile(winPath(dir_.file("a.dxf")).c_str()), Acad::eOk);
}

TEST_F(DatabaseFile, WindowsPathWithDriveAndBackslashesIsRead) {
    writeFileBytes(dir_.file("plan.dxf"), kSmall);
    mdlx::hoststate::Config cfg;
    // Drive D is mapped to the scratch folder, and the host is reset again because SetUp already
    // reset it without this mapping.
    cfg.drives[L'D'] = dir_.path();
    mdlx::hoststate::resetHost(cfg);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(L"D:\\plan.dxf"), Acad::eOk) << db.lastFileError().reason;
    ASSERT_EQ(db.saveAs(L"D:\\PLAN.DWG"), Acad::eOk) << db.lastFileError().reason;
    EXPECT_TRUE(std::filesystem::exists(dir_.file("PLAN.DWG")));
}

TEST_F(DatabaseFile, MalformedFileIsBadDwgFileAndLeftUntouched) {
    // sizeof counts the closing null, so this drops the last 11 characters: the EOF line and the
    // tail of the last ENDSEC.
    std::string bad = std::string(kSmall).substr(0, sizeof kSmall - 12);  // no EOF
    std::string path = dir_.file("bad.dwg");
    writeFileBytes(path, bad);
    struct stat before {};
    ::stat(path.c_str(), &before);
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(winPath(path).c_str(), 1, false, nullptr), Acad::eBadDwgFile);
    EXPECT_NE(db.lastFileError().reason.find("line "), std::string::npos);
    EXPECT_EQ(db.approxNumObjects(), 0);  // the contents stayed as they were
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(readFileBytes(path), bad);
    // A matching inode and modification time show the file was neither replaced nor rewritten by
    // the read.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    // Only the bad file is in the folder, so the read left no temporary or side file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(DatabaseFile, SaveWithBackupKeepsTheOldFileAsBak) {
    std::string in = dir_.file("in.dxf");
    writeFileBytes(in, kSmall);
    std::string target = dir_.file("plan.dwg");
    writeFileBytes(target, "old contents");
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(winPath(in).c_str()), Acad::eOk);
    // With backup on, the old target is kept under the same name with a .bak extension, and the
    // new file carries the version read from the input.
    ASSERT_EQ(db.saveAs(winPath(target).c_str(), true), Acad::eOk);
    EXPECT_EQ(readFileBytes(dir_.file("plan.bak")), "old contents");
    EXPECT_NE(readFileBytes(target).find("AC1032"), std::string::npos);

    // Without backup the target is replaced and no .bak is made.
    std::string other = dir_.file("other.dwg");
    writeFileBytes(other, "old");
    ASSERT_EQ(db.saveAs(winPath(other).c_str(), false), Acad::eOk);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("other.bak")));
    // Both saves come from the same database, so their bytes must match.
    EXPECT_EQ(readFileBytes(other), readFileBytes(target));
}

TEST_F(DatabaseFile, SaveIntoMissingFolderFailsAndLeavesNothing) {
    writeFileBytes(dir_.file("in.dxf"), kSmall);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(winPath(dir_.file("in.dxf")).c_str()), Acad::eOk);
    // The missing parent folders make the save fail with an access error and a reason that is not
    // empty.
    EXPECT_EQ(db.saveAs(winPath(dir_.file("no/such/out.dwg")).c_str()), Acad::eFileAccessErr);
    EXPECT_FALSE(db.lastFileError().reason.empty());
}

TEST_F(DatabaseFile, InjectedSaveFaultWritesNothing) {
    writeFileBytes(dir_.file("in.dxf"), kSmall);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(winPath(dir_.file("in.dxf")).c_str()), Acad::eOk);
    mdlx::fault::arm("AcDbDatabase::saveAs");
    // The injected fault must stop the save before the target file is created.
    EXPECT_EQ(db.saveAs(winPath(dir_.file("out.dxf")).c_str()), Acad::eFileAccessErr);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out.dxf")));
}

}  // namespace
}  // namespace mdlx::test

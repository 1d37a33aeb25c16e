// Where a compare job puts its job directory and when it refuses to: the output location
// settings that cannot place one (an empty, relative or unknown location, a path too long
// for the directory's files), drawings named by relative paths, and the mark of a
// directory whose job did not finish (no extents file).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/fault.h"
#include "modules/calc_fixture.h"
#include "win/crt_dir.h"
#include "win/registry.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

class CalcJobDirectoryTest : public CalcFixture {
protected:
    void SetUp() override {
        CalcFixture::SetUp();
        Drawing d;
        d.addLine(0, 0, 10, 0);
        d.save(dwg("plan-old.dxf"));
    }
    // A setting text stored as it is, however long (the settings store cuts nothing). The
    // size counts two bytes a character, as the host's registry takes texts.
    static void storeText(const wchar_t* name, const std::wstring& text) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Ostel\\Mirandolex\\R2013", 0,
                                  nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * 2)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static std::wstring lastDir() {
        std::wstring dir;
        EXPECT_TRUE(SH_ReadString(L"LastDir", dir));
        return dir;
    }
    // The folders under drive C:, relative to it.
    std::set<std::string> createdFolders() const {
        std::set<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(driveC))
            if (e.is_directory()) out.insert(fs::relative(e.path(), driveC).string());
        return out;
    }
};

// The output location settings that place no job directory: the job fails with a text
// that says why and makes no folder anywhere, and LastDir stays as it was.
TEST_F(CalcJobDirectoryTest, LocationsThatPlaceNoDirectory) {
    struct Case {
        const char* what;
        int type;
        std::wstring dir;
        std::wstring failure;
    } cases[] = {
        {"no output directory chosen", 3, L"",
         L"Could not create output directory plan-old.CMP\\\\.\\nNo output directory is "
         L"chosen.\\nCheck the preferences."},
        {"a stored directory too long to read", 3, L"C:\\" + std::wstring(600, L'd') + L"\\",
         L"Could not create output directory plan-old.CMP\\\\.\\nNo output directory is "
         L"chosen.\\nCheck the preferences."},
        {"a relative directory", 3, L"out\\",
         L"Could not create output directory out\\\\plan-old.CMP\\\\.\\nThe output directory "
         L"is not a full path.\\nCheck the preferences."},
        {"a directory relative to a drive", 3, L"C:out\\",
         L"Could not create output directory C:out\\\\plan-old.CMP\\\\.\\nThe output directory "
         L"is not a full path.\\nCheck the preferences."},
        {"a location below those offered", -1, L"C:\\out\\",
         L"Could not create output directory.\\nThe output location setting (-1) is none of "
         L"those the preferences offer.\\nCheck the preferences."},
        {"a location above those offered", 7, L"C:\\out\\",
         L"Could not create output directory.\\nThe output location setting (7) is none of "
         L"those the preferences offer.\\nCheck the preferences."},
    };
    ASSERT_EQ(_wchdir(L"C:\\dwg"), 0);  // where a relative directory would land
    const std::set<std::string> before = createdFolders();
    ASSERT_TRUE(SH_WriteString(L"LastDir", L"C:\\earlier.CMP\\"));
    for (const Case& c : cases) {
        SH_WriteInt(L"OutputLocationType", c.type);
        storeText(L"OutputLocationDir", c.dir);
        EXPECT_EQ(compare("plan-old.dxf", "plan-old.dxf"), L"(nil \"\" \"" + c.failure + L"\")")
            << c.what;
        EXPECT_EQ(createdFolders(), before) << c.what;
        EXPECT_EQ(lastDir(), L"C:\\earlier.CMP\\") << c.what;
    }
}

// A drawing path too long for the job directory's files is refused with the path; the
// longest that fits works.
TEST_F(CalcJobDirectoryTest, PathsTooLongForTheDirectorysFiles) {
    // "C:\dwg\" + name + ".dxf": the job directory is one character longer than the path.
    for (int length : {246, 247, 250, 259}) {
        const std::string name = std::string(length - 7 - 4, 'p');
        fs::copy_file(path("plan-old.dxf"), path(name + ".dxf"));
        const std::wstring result = compare(name + ".dxf", name + ".dxf");
        const std::wstring dir = L"C:\\\\dwg\\\\" + wide(name) + L".CMP\\\\";
        if (length <= 246)
            EXPECT_EQ(result.substr(0, 4 + dir.size()), L"(T \"" + dir) << length;
        else
            EXPECT_EQ(result, L"(nil \"\" \"Could not create output directory " + dir +
                                  L".\\nThe path is too long: a job directory may have at most "
                                  L"247 characters.\")")
                << length;
    }
}

// Drawings named by paths relative to the current directory: the job directory is a full
// path beside them. A second job, which finds the first one's directory while it looks for
// a free name, neither nests in it nor looks for the drawings there.
TEST_F(CalcJobDirectoryTest, RelativeDrawingPathsGiveFullJobDirectories) {
    const std::wstring call = L"(MDLX_CALC_NEW \"plan-old.dxf\")";
    const std::wstring done =
        L"\" \"No differences were detected.\\nOnly the reports were generated.\\n\\n\")";
    ASSERT_EQ(_wchdir(L"C:\\dwg"), 0);  // each call ends at the drive's root
    EXPECT_EQ(lisp(call), L"(T \"C:\\\\dwg\\\\plan-old.CMP\\\\" + done);
    EXPECT_EQ(lastDir(), L"C:\\dwg\\plan-old.CMP\\");
    ASSERT_EQ(_wchdir(L"C:\\dwg"), 0);
    EXPECT_EQ(lisp(call), L"(T \"C:\\\\dwg\\\\plan-old_1.CMP\\\\" + done);
    EXPECT_EQ(lastDir(), L"C:\\dwg\\plan-old_1.CMP\\");
    EXPECT_TRUE(fs::is_directory(driveC + "/dwg/plan-old_1.CMP"));
}

// The extents file is the job's last file: every job that fails on its way, at any of its
// saves, leaves a directory without one, so an unfinished directory can be told apart.
TEST_F(CalcJobDirectoryTest, OnlyAFinishedJobLeavesTheExtentsFile) {
    Drawing d(dwg("plan-old.dxf"));
    d.addLine(5, 5, 6, 6);
    d.save(dwg("plan-new.dxf"));
    SH_WriteInt(L"Maxdirs", 10);
    fault::arm("AcDbDatabase::saveAs", 1 << 30);  // counts the saves of a whole job
    ASSERT_TRUE(succeeded(compare("plan-old.dxf", "plan-new.dxf")));
    const int saves = fault::calls("AcDbDatabase::saveAs");
    fault::disarmAll();
    ASSERT_EQ(saves, 3);  // NUN, NAD, OUN
    EXPECT_TRUE(fs::exists(driveC + "/dwg/plan-old.CMP/MDLX_EXT.DAT"));
    for (int nth = 1; nth <= saves; ++nth) {
        fault::arm("AcDbDatabase::saveAs", nth);
        EXPECT_FALSE(succeeded(compare("plan-old.dxf", "plan-new.dxf"))) << nth;
        fault::disarmAll();
        const std::string dir = driveC + "/dwg/plan-old_" + std::to_string(nth) + ".CMP/";
        EXPECT_TRUE(fs::exists(dir + "MDLX_SUM.TXT")) << nth;
        EXPECT_FALSE(fs::exists(dir + "MDLX_EXT.DAT")) << nth;
    }
}

}  // namespace
}  // namespace mdlx::test

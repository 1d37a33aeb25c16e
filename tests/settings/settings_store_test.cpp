// The settings store: defaults, repair of unusable values, the text forms of the tolerance,
// and every failure code, on a fresh registry per test.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>

#include "Shared/SH_registry.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "host/store_report.h"
#include "support/temp_dir.h"
#include "win/module.h"
#include "win/paths.h"
#include "win/registry.h"

namespace mdlx::test {
namespace {

// Drives the SH_ settings functions against a fresh registry file per test and inspects the stored
// values directly with the registry calls under kKey. Reads of a name in the table deliver its
// default when the value is missing or unusable and store that default back; writes are not
// checked against the table. The failure codes collected by hostapp are compared with the expected
// list, with a fault armed on a chosen registry call and on its nth use. TearDown disarms every
// fault so a failing case cannot leak one into the next test.
const wchar_t* const kKey = L"Software\\Ostel\\Mirandolex\\R2013";

// Each test gets its own registry file inside a TempDir, and drive T: is the binary folder so the
// VarFile default has a known drive.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.registryFile = temp.file("registry.ini");
        cfg.drives[L'T'] = MDLX_BIN_DIR;
        hoststate::resetHost(cfg);
        // Starts the error list empty, so codes() sees only the failures of this test.
        hostapp::clearStoreErrors();
    }
    void TearDown() override { fault::disarmAll(); }

    // The raw registry value: its type and, for texts, the text; for integers, the number.
    struct Raw {
        bool exists = false;
        DWORD type = REG_NONE;
        std::wstring text;
        DWORD number = 0;
    };
    // Reads a value under kKey without the store's repair; a missing key or value leaves exists
    // false and the other fields at their defaults.
    static Raw raw(const wchar_t* name) {
        Raw r;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return r;
        BYTE data[4096];
        DWORD size = sizeof data;
        if (RegQueryValueExW(key, name, nullptr, &r.type, data, &size) == ERROR_SUCCESS) {
            r.exists = true;
            if (r.type == REG_DWORD) std::memcpy(&r.number, data, 4);
            // The text is taken up to its first null; putText writes one terminator along with the
            // text.
            if (r.type == REG_SZ) r.text = reinterpret_cast<const wchar_t*>(data);
        }
        RegCloseKey(key);
        return r;
    }
    static void putText(const wchar_t* name, const std::wstring& text) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The size covers the text plus its terminating null.
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * 2)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void putNumber(const wchar_t* name, DWORD number) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                 sizeof number),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Returns the codes in report order and checks that every report names the registry unit.
    static std::vector<int> codes() {
        std::vector<int> out;
        for (auto& [unit, code] : hostapp::storeErrors()) {
            EXPECT_EQ(unit, L"..\\Shared\\SH_registry");
            out.push_back(code);
        }
        return out;
    }

    TempDir temp;
};

TEST_F(SettingsStoreTest, EmptyRegistryDeliversAndStoresEveryDefault) {
    SH_SetModuleDirectory(nullptr);
    int count = 0;
    const settings::Setting* table = settings::table(&count);
    // The 18 integers, 4 plain texts, VarFile and LastPrecision make up the 24 entries.
    ASSERT_EQ(count, 24);
    const std::pair<const wchar_t*, int> integers[] = {
        {L"CompType", 0},           {L"CompareXdata", 1}, {L"ReportUnchanged", 0},
        {L"OutputLocationType", 2}, {L"Maxdirs", 9},      {L"AutoDelFile", 1},
        {L"WarnManyDwgs", 1},       {L"ShowOld", 1},      {L"ShowNew", 1},
        {L"ShowCombined", 1},       {L"ShowSumRep", 1},   {L"ShowTblRep", 1},
        {L"ViewDelColor", 1},       {L"ViewChoColor", 6}, {L"ViewUnoColor", 252},
        {L"ViewAddColor", 3},       {L"ViewChnColor", 2}, {L"ViewUnnColor", 254}};
    // Each read delivers the default and also stores it, so the raw value afterward is a REG_DWORD
    // holding the same number.
    for (auto& [name, expected] : integers) {
        int value = -1;
        ASSERT_TRUE(SH_ReadInt(name, &value)) << name;
        EXPECT_EQ(value, expected) << name;
        Raw r = raw(name);
        EXPECT_EQ(r.type, static_cast<DWORD>(REG_DWORD)) << name;
        EXPECT_EQ(r.number, static_cast<DWORD>(expected)) << name;
    }
    for (const wchar_t* name : {L"LastOldFile", L"LastNewFile", L"LastDir", L"OutputLocationDir"}) {
        // Starting at "x" shows that the read overwrites the text with the empty default.
        std::wstring text = L"x";
        ASSERT_TRUE(SH_ReadString(name, text)) << name;
        EXPECT_EQ(text, L"") << name;
        EXPECT_EQ(raw(name).type, static_cast<DWORD>(REG_SZ)) << name;
    }
    // The test program lies in the binary folder, which is drive T:'s root here.
    std::wstring varFile;
    ASSERT_TRUE(SH_ReadString(L"VarFile", varFile));
    EXPECT_EQ(varFile, L"T:\\variables.txt");
    double precision = 0;
    ASSERT_TRUE(SH_ReadReal(L"LastPrecision", &precision));
    EXPECT_EQ(precision, 1e-5);
    // The stored text keeps six digits after the point and a signed two-digit exponent.
    EXPECT_EQ(raw(L"LastPrecision").text, L"1.000000e-05");
    (void)table;
    EXPECT_TRUE(codes().empty());
}

TEST_F(SettingsStoreTest, UnusableValuesAreRepairedWithTheDefault) {
    // A text under an integer's name is unusable even when its digits match the default; the read
    // replaces it with a REG_DWORD.
    putText(L"ViewAddColor", L"3");
    int color = 0;
    ASSERT_TRUE(SH_ReadInt(L"ViewAddColor", &color));
    EXPECT_EQ(color, 3);
    EXPECT_EQ(raw(L"ViewAddColor").type, static_cast<DWORD>(REG_DWORD));

    // 600 characters do not fit the caller's buffer, so the read delivers the empty default and
    // stores it in place of the long text.
    putText(L"OutputLocationDir", std::wstring(600, L'x'));
    wchar_t buffer[SH_TEXT_BUFFER];
    ASSERT_TRUE(SH_ReadString(L"OutputLocationDir", buffer));
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(raw(L"OutputLocationDir").text, L"");

    putText(L"LastDir", std::wstring(511, L'd'));  // the longest text that fits
    ASSERT_TRUE(SH_ReadString(L"LastDir", buffer));
    EXPECT_EQ(std::wcslen(buffer), 511u);

    // A number under a text's name is no text, whatever its bytes would read as.
    SH_SetModuleDirectory(nullptr);
    // A REG_DWORD of zero under VarFile is replaced by the text default instead of being read as
    // an empty string.
    putNumber(L"VarFile", 0);
    std::wstring text;
    ASSERT_TRUE(SH_ReadString(L"VarFile", text));
    EXPECT_EQ(text, L"T:\\variables.txt");
    EXPECT_EQ(raw(L"VarFile").type, static_cast<DWORD>(REG_SZ));
}

TEST_F(SettingsStoreTest, StoredValuesComeBackUnchecked) {
    // 7 is stored as given: the store does not range-check written values, and a name outside the
    // table is written and read back like any other.
    ASSERT_TRUE(SH_WriteInt(L"AutoDelFile", 7));
    ASSERT_TRUE(SH_WriteInt(L"NotInTheTable", -5));
    int value = 0;
    ASSERT_TRUE(SH_ReadInt(L"AutoDelFile", &value));
    EXPECT_EQ(value, 7);
    ASSERT_TRUE(SH_ReadInt(L"NotInTheTable", &value));
    EXPECT_EQ(value, -5);
    ASSERT_TRUE(SH_ReadInt(L"autodelfile", &value));  // the registry ignores letter case
    EXPECT_EQ(value, 7);
}

TEST_F(SettingsStoreTest, PrecisionTextForms) {
    // A comma counts as the decimal point and leading spaces are skipped; negative, non-numeric,
    // infinite and NaN texts are unusable and give the default 1e-5.
    const std::pair<const wchar_t*, double> cases[] = {
        {L"0,0001", 0.0001},
        {L"1.000000e-05", 1e-5},
        {L"1,5e-3", 1.5e-3},
        {L"  2.5", 2.5},
        {L"0", 0.0},
        {L"1e10", 1e10},
        {L"not a number", 1e-5},
        {L"-1", 1e-5},  // unusable: the default
        {L"inf", 1e-5},
        {L"nan", 1e-5},
    };
    for (auto& [text, expected] : cases) {
        // Each case replaces the stored text; the last case, nan, leaves the repaired default
        // behind.
        putText(L"LastPrecision", text);
        double value = -1;
        ASSERT_TRUE(SH_ReadReal(L"LastPrecision", &value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    EXPECT_EQ(raw(L"LastPrecision").text, L"1.000000e-05");  // the repaired one
}

TEST_F(SettingsStoreTest, WriteRealUsesTheTenEFormat) {
    ASSERT_TRUE(SH_WriteReal(L"LastPrecision", 0.25));
    EXPECT_EQ(raw(L"LastPrecision").text, L"2.500000e-01");
    ASSERT_TRUE(SH_WriteReal(L"LastPrecision", 1e10));
    EXPECT_EQ(raw(L"LastPrecision").text, L"1.000000e+10");
}

TEST_F(SettingsStoreTest, DefaultLookupIsCaseSensitive) {
    int value = 0;
    // Table lookup matches letter case exactly, so maxdirs has no default: the read fails with 94
    // and stores nothing.
    EXPECT_FALSE(SH_ReadInt(L"maxdirs", &value));
    EXPECT_EQ(codes(), std::vector<int>{94});
    EXPECT_FALSE(raw(L"Maxdirs").exists);
    // Storing Maxdirs' default lets the lowercase name read it back, since registry names ignore
    // case, and no failure code is reported.
    ASSERT_TRUE(SH_ReadInt(L"Maxdirs", &value));
    hostapp::clearStoreErrors();
    value = 0;
    ASSERT_TRUE(SH_ReadInt(L"maxdirs", &value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(codes().empty());
}

TEST_F(SettingsStoreTest, NamesOutsideTheTable) {
    double real = 0;
    // Maxdirs is an integer in the table, so asking for it as a real fails as an unknown name with
    // code 117.
    EXPECT_FALSE(SH_ReadReal(L"Maxdirs", &real));
    EXPECT_EQ(codes(), std::vector<int>{117});
    hostapp::clearStoreErrors();
    wchar_t buffer[SH_TEXT_BUFFER];
    EXPECT_FALSE(SH_ReadString(L"NoSuchText", buffer));
    EXPECT_EQ(codes(), std::vector<int>{148});
}

// Each registry call failing in each operation reports the codes of that operation, inner
// one first, and leaves the output alone.
TEST_F(SettingsStoreTest, FailureCodes) {
    // point names the registry call to fail and nth which of its calls fails, counting from 1;
    // expected lists the codes in report order.
    struct Case {
        const char* name;
        const char* point;
        int nth;
        std::vector<int> expected;
        std::function<bool()> op;
    };
    // Outputs shared with the lambdas through capture by reference.
    int i = 0;
    double d = 0;
    wchar_t buffer[SH_TEXT_BUFFER];
    std::wstring text;
    const Case cases[] = {
        {"ReadInt open", "RegCreateKeyExW", 1, {62}, [&] { return SH_ReadInt(L"Maxdirs", &i); }},
        {"ReadInt default", "RegSetValueExW", 1, {97}, [&] { return SH_ReadInt(L"Maxdirs", &i); }},
        {"ReadInt close", "RegCloseKey", 1, {99}, [&] { return SH_ReadInt(L"Maxdirs", &i); }},
        {"ReadString open",
         "RegCreateKeyExW",
         1,
         {128},
         [&] { return SH_ReadString(L"LastDir", buffer); }},
        {"ReadString default",
         "RegSetValueExW",
         1,
         {151},
         [&] { return SH_ReadString(L"LastDir", buffer); }},
        {"ReadString close",
         "RegCloseKey",
         1,
         {153},
         [&] { return SH_ReadString(L"LastDir", buffer); }},
        {"ReadString object",
         "RegCreateKeyExW",
         1,
         {128, 161},
         [&] { return SH_ReadString(L"LastDir", text); }},
        {"ReadReal text",
         "RegCreateKeyExW",
         1,
         {128, 108},
         [&] { return SH_ReadReal(L"LastPrecision", &d); }},
        {"ReadReal default",
         "RegCreateKeyExW",
         2,
         {47, 39, 112},
         [&] { return SH_ReadReal(L"LastPrecision", &d); }},
        {"WriteInt open", "RegCreateKeyExW", 1, {29}, [&] { return SH_WriteInt(L"Maxdirs", 1); }},
        {"WriteInt set", "RegSetValueExW", 1, {31}, [&] { return SH_WriteInt(L"Maxdirs", 1); }},
        {"WriteInt close", "RegCloseKey", 1, {32}, [&] { return SH_WriteInt(L"Maxdirs", 1); }},
        {"WriteString open",
         "RegCreateKeyExW",
         1,
         {47},
         [&] { return SH_WriteString(L"LastDir", L"x"); }},
        {"WriteString set",
         "RegSetValueExW",
         1,
         {49},
         [&] { return SH_WriteString(L"LastDir", L"x"); }},
        {"WriteString close",
         "RegCloseKey",
         1,
         {50},
         [&] { return SH_WriteString(L"LastDir", L"x"); }},
        {"WriteReal",
         "RegSetValueExW",
         1,
         {49, 39},
         [&] { return SH_WriteReal(L"LastPrecision", 1.0); }},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh, empty registry for each case
        // 12345 matches no default, so finding it after the case shows that the failed read left
        // its output untouched.
        i = 12345;
        d = -1;
        fault::arm(c.point, c.nth);
        EXPECT_FALSE(c.op()) << c.name;
        EXPECT_EQ(codes(), c.expected) << c.name;
        fault::disarmAll();
        EXPECT_EQ(i, 12345) << c.name;
    }
    // The tolerance is delivered even when only its storing failed.
    EXPECT_EQ(d, -1);
    SetUp();
    // Failing the second RegCreateKeyExW hits only the storing of the default, which reports 47,
    // 39 and 112 as in the case list, yet the default is still delivered.
    fault::arm("RegCreateKeyExW", 2);
    EXPECT_FALSE(SH_ReadReal(L"LastPrecision", &d));
    EXPECT_EQ(d, 1e-5);
}

TEST_F(SettingsStoreTest, MissingPrecisionStoresAnEmptyTextFirst) {
    // The text read repairs the missing value with an empty text before the real read
    // stores its own default; with the second store refused, the empty text stays.
    fault::arm("RegSetValueExW", 2);
    double d = 0;
    EXPECT_FALSE(SH_ReadReal(L"LastPrecision", &d));
    fault::disarmAll();
    Raw r = raw(L"LastPrecision");
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.text, L"");
}

}  // namespace
}  // namespace mdlx::test

// Registry semantics: names without regard to case, dispositions, Windows byte counts of
// texts, access rights, read-only classes root, handles and fault injection.
#include "win/registry_internal.h"

#include <cstring>
#include <string>

#include "core/fault.h"
#include "platform/win/win_fixture.h"

namespace mdlx::test {
namespace {

const wchar_t* const kSettingsKey = L"Software\\Ostel\\Mirandolex\\R2013";
constexpr REGSAM kStoreAccess = 0x2001F;  // KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY

// create checks its result with EXPECT_EQ, not ASSERT, so a failed create marks the test failed
// but lets it go on with whatever handle came back.
class RegistryTest : public WinTest {
protected:
    HKEY create(const wchar_t* path, REGSAM access = kStoreAccess, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  access, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Passes the Windows byte count: two bytes per UTF-16 unit, terminator included, so L"abc"
    // gives (3 + 1) * 2 = 8.
    static LSTATUS setText(HKEY key, const wchar_t* name, const std::wstring& text) {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * 2));
    }
    static LSTATUS setDword(HKEY key, const wchar_t* name, DWORD value) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    }
    // A failed query or a type other than REG_DWORD is recorded as a test failure, and the value
    // returned then starts from 0.
    static DWORD getDword(HKEY key, const wchar_t* name) {
        DWORD value = 0, type = 0, size = 4;
        EXPECT_EQ(
            RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(type, REG_DWORD);
        return value;
    }
};

// Creating the full settings path makes every missing level, so a later create of any part of it,
// in any case, reports REG_OPENED_EXISTING_KEY. Value names ignore case too: a value set as
// Maxdirs is read, replaced and deleted through other casings of the same name.
TEST_F(RegistryTest, DispositionsAndNamesWithoutRegardToCase) {
    DWORD disposition = 0;
    HKEY key = create(kSettingsKey, kStoreAccess, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    HKEY again = create(L"software\\OSTEL\\mirandolex\\r2013", kStoreAccess, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    HKEY parent = create(L"SOFTWARE\\Ostel", kStoreAccess, &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    EXPECT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    EXPECT_EQ(getDword(again, L"MAXDIRS"), 9u);
    EXPECT_EQ(setDword(again, L"maxDirs", 10), ERROR_SUCCESS);
    EXPECT_EQ(getDword(key, L"Maxdirs"), 10u);
    // Deleting through another casing removes the value, so a second delete finds nothing.
    EXPECT_EQ(RegDeleteValueW(key, L"MAXdirs"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, L"Maxdirs", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key, L"Maxdirs"), ERROR_FILE_NOT_FOUND);

    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\OSTEL\\Nothing", 0, KEY_READ, &opened),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(parent, L"mirandolex\\R2013", 0, KEY_READ, &opened), ERROR_SUCCESS);
    // Four handles are open: key, again, parent and opened; the open of the missing Nothing key
    // added none.
    EXPECT_EQ(win::openRegistryKeyCount(), 4);
    for (HKEY k : {key, again, parent, opened}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    // A closed handle stays unusable: both closing it again and setting through it report
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setDword(key, L"x", 1), ERROR_INVALID_HANDLE);
    // Closing the predefined root succeeds without ending it.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, TextSizesAreCountedInUtf16Units) {
    HKEY key = create(kSettingsKey);
    struct Case {
        size_t length;
        LSTATUS result;  // of the query with the store's 512-unit buffer
    };
    // 511 units need (511 + 1) * 2 = 1024 bytes and fit the buffer; 512 units need 1026 and do
    // not.
    const Case cases[] = {{0, ERROR_SUCCESS},
                          {3, ERROR_SUCCESS},
                          {511, ERROR_SUCCESS},
                          {512, ERROR_MORE_DATA},
                          {600, ERROR_MORE_DATA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // é is a single UTF-16 unit, so the byte count depends only on length.
        const std::wstring text(c.length, L'\u00e9');
        ASSERT_EQ(setText(key, L"OutputLocationDir", text), ERROR_SUCCESS);
        const DWORD bytes = static_cast<DWORD>((c.length + 1) * 2);

        DWORD type = 0, size = 0;
        // With no data buffer the query only reports the size, which succeeds for every length.
        EXPECT_EQ(RegQueryValueExW(key, L"OutputLocationDir", nullptr, &type, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, bytes);
        EXPECT_EQ(type, REG_SZ);

        wchar_t buffer[512];
        std::wmemset(buffer, L'#', 512);
        // 1024 bytes is the 512-unit buffer counted in two-byte Windows units. When the text does
        // not fit, the query returns ERROR_MORE_DATA and still sets size to the bytes needed, 1026
        // for length 512.
        size = 1024;
        EXPECT_EQ(RegQueryValueExW(key, L"OutputLocationDir", nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer), &size),
                  c.result);
        EXPECT_EQ(size, bytes);
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(std::wstring(buffer), text);
        }
    }
    // A DWORD-sized buffer for a text asks for more; a text set without its terminator keeps
    // exactly the bytes given.
    DWORD small = 0, size = 4;
    ASSERT_EQ(setText(key, L"LastDir", L"C:\\dwg\\"), ERROR_SUCCESS);
    EXPECT_EQ(
        RegQueryValueExW(key, L"LastDir", nullptr, nullptr, reinterpret_cast<BYTE*>(&small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 16u);
    const std::wstring raw = L"abc";
    // 6 bytes are the three units of abc without the terminator; reading gives back exactly 6
    // bytes, and the fourth unit keeps its '#', so no terminator is added.
    ASSERT_EQ(RegSetValueExW(key, L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw.c_str()), 6),
              ERROR_SUCCESS);
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    size = 16;
    EXPECT_EQ(
        RegQueryValueExW(key, L"Raw", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::wstring(buffer, 4), L"abc#");
    RegCloseKey(key);
}

// A KEY_READ handle may query and open existing subkeys but may not set, delete or create. A
// KEY_WRITE handle may set, delete and create but may not query.
TEST_F(RegistryTest, AccessRightsAreChecked) {
    // The handle is closed at once; the path stays in the store for the opens that follow.
    RegCloseKey(create(L"Software\\A\\B"));
    HKEY reader = nullptr, writer = nullptr, child = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\A", 0, KEY_READ, &reader),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\A", 0, KEY_WRITE, &writer),
              ERROR_SUCCESS);
    EXPECT_EQ(setDword(reader, L"x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(setDword(writer, L"x", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(writer, L"x", nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(getDword(reader, L"x"), 1u);
    EXPECT_EQ(RegDeleteValueW(reader, L"x"), ERROR_ACCESS_DENIED);
    DWORD disposition = 0;
    EXPECT_EQ(
        RegCreateKeyExW(reader, L"New", 0, nullptr, 0, KEY_READ, nullptr, &child, &disposition),
        ERROR_ACCESS_DENIED);
    // b matches the existing B because names ignore case, and opening an existing subkey needs no
    // create right.
    EXPECT_EQ(RegCreateKeyExW(reader, L"b", 0, nullptr, 0, KEY_READ, nullptr, &child, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(
        RegCreateKeyExW(writer, L"New", 0, nullptr, 0, KEY_READ, nullptr, &child, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegDeleteValueW(writer, L"x"), ERROR_SUCCESS);
    for (HKEY k : {reader, writer, child}) RegCloseKey(k);
}

// The host fills the classes root through setClassesRootValue, with data given as text; for
// REG_DWORD, 0x10 is read back as 16. Handles there may read but never write, and resetHost
// empties the root.
TEST_F(RegistryTest, ClassesRootIsReadOnlyAndFilledByTheHost) {
    win::setClassesRootValue(L"http\\shell\\open\\command", L"", REG_SZ, L"browser \"%1\"");
    win::setClassesRootValue(L".dwg", L"Flags", REG_DWORD, L"0x10");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"HTTP\\Shell\\Open\\Command", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    wchar_t buffer[64];
    DWORD size = sizeof buffer;
    // A null value name reads the default value, the one set with the empty name.
    ASSERT_EQ(
        RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(buffer, L"browser \"%1\"");
    EXPECT_EQ(setDword(key, L"x", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(key, L""), ERROR_ACCESS_DENIED);
    RegCloseKey(key);

    HKEY other = nullptr;
    EXPECT_EQ(setDword(HKEY_CLASSES_ROOT, L"x", 1), ERROR_ACCESS_DENIED);
    // Even asking for write access when opening is refused, not just the write itself.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L".dwg", 0, KEY_WRITE, &other), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L".new", 0, nullptr, 0, KEY_READ, nullptr, &other,
                              nullptr),
              ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L".DWG", 0, KEY_READ, &other), ERROR_SUCCESS);
    EXPECT_EQ(getDword(other, L"flags"), 16u);
    RegCloseKey(other);

    // Without a hive file, everything the host filled in is gone after the reset.
    resetHost();
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L".dwg", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
}

// A reset with no hive file invalidates every handle and drops every value, because the store
// lived only in memory.
TEST_F(RegistryTest, HandlesDoNotSurviveAHostReset) {
    HKEY key = create(kSettingsKey);
    ASSERT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    resetHost();
    EXPECT_EQ(win::openRegistryKeyCount(), 0);
    EXPECT_EQ(setDword(key, L"Maxdirs", 9), ERROR_INVALID_HANDLE);
    HKEY fresh = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &fresh),
              ERROR_FILE_NOT_FOUND);  // no hive file: memory only
}

// Each armed point fails only the next call of that name with ERROR_ACCESS_DENIED: fired counts
// one, and the getDword after it succeeds and still sees the stored 0.
TEST_F(RegistryTest, FaultInjectionFailsEachCall) {
    HKEY key = create(kSettingsKey);
    const char* const points[] = {"RegSetValueExW", "RegQueryValueExW", "RegDeleteValueW"};
    ASSERT_EQ(setDword(key, L"CompType", 0), ERROR_SUCCESS);
    for (const char* point : points) {
        SCOPED_TRACE(point);
        fault::arm(point);
        // Chooses the call that matches the armed point, so the failure lands on that call.
        LSTATUS result =
            std::strcmp(point, "RegSetValueExW") == 0 ? setDword(key, L"CompType", 1)
            : std::strcmp(point, "RegDeleteValueW") == 0
                ? RegDeleteValueW(key, L"CompType")
                : RegQueryValueExW(key, L"CompType", nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(result, ERROR_ACCESS_DENIED);
        EXPECT_EQ(fault::fired(point), 1);
        EXPECT_EQ(getDword(key, L"CompType"), 0u);
    }
    // The failed create leaves Software\X unmade, which the final open confirms with
    // ERROR_FILE_NOT_FOUND.
    fault::arm("RegCreateKeyExW");
    HKEY other = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\X", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &other, nullptr),
              ERROR_ACCESS_DENIED);
    fault::arm("RegOpenKeyExW");
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &other),
              ERROR_ACCESS_DENIED);
    // The failed close still releases the key, so none remain counted.
    fault::arm("RegCloseKey");
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(win::openRegistryKeyCount(), 0);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\X", 0, KEY_READ, &other),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace mdlx::test

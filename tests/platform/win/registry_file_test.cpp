// The current user's hive file: values survive a host reset byte for byte, the file is
// readable text, a crash before the rename leaves the old file, and a damaged file is read
// as an empty hive, reported with its line and kept aside.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/fault.h"
#include "platform/win/win_fixture.h"
#include "win/registry.h"

namespace mdlx::test {
namespace {

const wchar_t* const kSettingsKey = L"Software\\Ostel\\Mirandolex\\R2013";

class RegistryFileTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        file_ = root() + "/hive.reg";
        resetHost(file_);
    }
    HKEY settings() {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, 0x2001F, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static LSTATUS set(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
        return RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    }
    static LSTATUS setDword(HKEY key, const wchar_t* name, DWORD value) {
        return set(key, name, REG_DWORD, &value, 4);
    }
    // The type and raw bytes as a module reads them, or nothing when missing.
    static std::pair<DWORD, std::vector<BYTE>> query(HKEY key, const wchar_t* name) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
        std::vector<BYTE> data(size * 4 + 16);
        size = static_cast<DWORD>(data.size());
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        data.resize(type == REG_SZ || type == REG_EXPAND_SZ ? size / 2 * sizeof(wchar_t) : size);
        return {type, data};
    }
    std::string file_;
};

TEST_F(RegistryFileTest, ValuesSurviveAHostResetByteForByte) {
    HKEY key = settings();
    const std::wstring path = L"C:\\dwg\\old \"plan\"\n\u00e9\u4e2d.dwg";
    const std::wstring raw = L"no terminator";
    const BYTE binary[] = {0, 1, 0xFF, 0x7F, 0};
    const double real = 1e-5;
    struct Case {
        const wchar_t* name;
        DWORD type;
        const void* data;
        DWORD size;
    };
    const DWORD nine = 9;
    const Case cases[] = {
        {L"LastOldFile", REG_SZ, path.c_str(), static_cast<DWORD>((path.size() + 1) * 2)},
        {L"Empty", REG_SZ, L"", 2},
        {L"", REG_SZ, L"default", 16},
        {L"Raw", REG_SZ, raw.c_str(), static_cast<DWORD>(raw.size() * 2)},
        {L"Expand", REG_EXPAND_SZ, L"%TEMP%\\x", 18},
        {L"Maxdirs", REG_DWORD, &nine, 4},
        {L"Binary", REG_BINARY, binary, sizeof binary},
        {L"Odd", REG_BINARY, binary, 3},
        {L"Real", 11, &real, 8},
        {L"None", REG_NONE, nullptr, 0},
        {L"Percent%{41}", REG_DWORD, &nine, 4},
    };
    std::vector<std::pair<DWORD, std::vector<BYTE>>> before;
    for (const auto& c : cases) {
        ASSERT_EQ(set(key, c.name, c.type, c.data, c.size), ERROR_SUCCESS);
        before.push_back(query(key, c.name));
    }
    HKEY empty = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Empty%Key\\x", 0, nullptr, 0, KEY_READ,
                              nullptr, &empty, nullptr),
              ERROR_SUCCESS);
    resetHost(file_);
    EXPECT_TRUE(win::registryProblems().empty());
    key = settings();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(query(key, cases[i].name), before[i]);
    }
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\empty%key\\X", 0, KEY_READ, &empty),
              ERROR_SUCCESS);

    const std::string text = readFile(file_);
    EXPECT_EQ(text.rfind("MDLX registry hive 1\n", 0), 0u);
    EXPECT_NE(text.find("[Software\\Ostel\\Mirandolex\\R2013]\n"), std::string::npos);
    EXPECT_NE(text.find("\"Maxdirs\" = dword 0x00000009\n"), std::string::npos);
    EXPECT_NE(text.find("\"Empty\" = sz \"\"\n"), std::string::npos);
    EXPECT_NE(text.find("= sz \"C:\\\\dwg\\\\old \\\"plan\\\"\\n\xC3\xA9\xE4\xB8\xAD.dwg\"\n"),
              std::string::npos);
    EXPECT_NE(text.find("\"Odd\" = hex(3) 00,01,ff\n"), std::string::npos);
}

TEST_F(RegistryFileTest, FirstSpellingOfANameIsKept) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"ViewAddColor", 3), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, L"VIEWADDCOLOR", 4), ERROR_SUCCESS);
    const std::string text = readFile(file_);
    EXPECT_NE(text.find("\"ViewAddColor\" = dword 0x00000004"), std::string::npos);
    EXPECT_EQ(text.find("VIEWADDCOLOR"), std::string::npos);
}

TEST_F(RegistryFileTest, CrashBeforeTheRenameLeavesTheOldFile) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"AutoDelFile", 1), ERROR_SUCCESS);
    const std::string old = readFile(file_);
    fault::arm("registry.rename");
    EXPECT_EQ(setDword(key, L"AutoDelFile", 2), ERROR_CANTWRITE);
    EXPECT_EQ(fault::fired("registry.rename"), 1);
    EXPECT_EQ(readFile(file_), old);
    EXPECT_NE(readFile(file_ + ".tmp").find("0x00000002"), std::string::npos);
    EXPECT_EQ(query(key, L"AutoDelFile").second, (std::vector<BYTE>{1, 0, 0, 0}));  // undone
    ASSERT_FALSE(win::registryProblems().empty());

    fault::arm("registry.rename");
    EXPECT_EQ(RegDeleteValueW(key, L"AutoDelFile"), ERROR_CANTWRITE);
    HKEY created = nullptr;
    fault::arm("registry.rename");
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &created, nullptr),
              ERROR_CANTWRITE);
    resetHost(file_);
    key = settings();
    EXPECT_EQ(query(key, L"AutoDelFile").second, (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, KEY_READ, &created),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryFileTest, DamagedFileIsReadAsEmptyReportedAndKeptAside) {
    const std::string header = "MDLX registry hive 1\n";
    const std::pair<std::string, int> cases[] = {
        {"", 1},
        {"garbage\n[A]\n", 1},
        {header + "\"x\" = sz \"a\"\n", 2},
        {header + "[A]\n\"x\" = dword 0xZZ\n", 3},
        {header + "; comment\n\n[A]\n\"x\" = sz \"unterminated\n", 5},
        {header + "[A]\n\"x\" = hex(3) 0g\n", 3},
        {header + "[A]\n\"v\" = dword 0x1\n\"V\" = dword 0x2\n", 4},
        {header + "[A\n", 2},
        {header + "[A]\n\"x\" = qword 1\n", 3},
        {header + "[A]\n\"x\" = sz \"\\q\"\n", 3},
        {header + "[A]\n\"x\" = sz \"ok\" trailing\n", 3},
        {header + std::string("[A]\n\"x\" = sz \"a\0b\"\n", 19), 3},
    };
    for (const auto& [content, line] : cases) {
        SCOPED_TRACE(content);
        std::filesystem::remove(file_ + ".bad");
        writeFile(file_, content);
        resetHost(file_);
        const auto problems = win::registryProblems();
        ASSERT_GE(problems.size(), 2u);
        EXPECT_EQ(problems[0].rfind(file_ + ":" + std::to_string(line) + ": ", 0), 0u)
            << problems[0];
        EXPECT_NE(problems[1].find(file_ + ".bad"), std::string::npos);
        EXPECT_FALSE(exists(file_));
        EXPECT_EQ(readFile(file_ + ".bad"), content);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    }
    // The next change writes a good file beside the kept one; a second damage goes to .bad.2.
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    resetHost(file_);
    EXPECT_TRUE(win::registryProblems().empty());
    writeFile(file_, "damaged again");
    resetHost(file_);
    EXPECT_EQ(readFile(file_ + ".bad.2"), "damaged again");
    EXPECT_TRUE(exists(file_ + ".bad"));
}

TEST_F(RegistryFileTest, UnreadableFileIsReportedAndKeptAside) {
    std::filesystem::create_directory(file_);
    resetHost(file_);
    const auto problems = win::registryProblems();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find(file_ + ": the registry file cannot be read"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(file_ + ".bad"));
    HKEY key = settings();
    EXPECT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_regular_file(file_));
}

TEST_F(RegistryFileTest, MissingFileIsAnEmptyHiveWithoutProblems) {
    resetHost(root() + "/none/hive.reg");
    EXPECT_TRUE(win::registryProblems().empty());
    HKEY key = nullptr;
    // The folder does not exist: the change cannot be saved and is undone.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_CANTWRITE);
    EXPECT_FALSE(win::registryProblems().empty());
}

// A writer killed at any moment leaves a file that loads completely: the old one or the new.
// The child reports each completed save through a pipe; the parent kills it after a growing
// number of saves, so the kill falls somewhere in the next ones.
TEST_F(RegistryFileTest, WriterKilledAtAnyMomentLeavesAWholeFile) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"Counter", 0), ERROR_SUCCESS);
    const std::wstring filler(20000, L'x');
    for (DWORD round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            for (DWORD n = 1;; ++n) {
                HKEY k = nullptr;
                if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE,
                                    nullptr, &k, nullptr) != ERROR_SUCCESS)
                    _exit(2);
                const std::wstring text = filler + std::to_wstring(n);
                RegSetValueExW(k, L"Filler", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * 2));
                if (RegSetValueExW(k, L"Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n),
                                   4) != ERROR_SUCCESS)
                    _exit(3);
                RegCloseKey(k);
                char done = 1;
                if (write(progress[1], &done, 1) != 1) _exit(4);
            }
        }
        close(progress[1]);
        char done;
        for (DWORD saves = 0; saves < round; ++saves) ASSERT_EQ(read(progress[0], &done, 1), 1);
        kill(child, SIGKILL);
        close(progress[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        resetHost(file_);
        ASSERT_TRUE(win::registryProblems().empty()) << win::registryProblems()[0];
        key = settings();
        DWORD counter = 0, size = 4;
        EXPECT_EQ(RegQueryValueExW(key, L"Counter", nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&counter), &size),
                  ERROR_SUCCESS);
        EXPECT_GE(counter, round);
        RegCloseKey(key);
    }
}

}  // namespace
}  // namespace mdlx::test

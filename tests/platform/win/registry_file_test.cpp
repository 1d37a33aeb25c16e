// The current user's hive file: values survive a host reset byte for byte, the file is
// readable text, a failed save changes nothing and leaves no temporary file, a read-only
// file is never replaced, a file that cannot be read is left where it is, a damaged file
// keeps every line that can be read, and the reason of a failure reaches the user once.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "core/fault.h"
#include "core/text.h"
#include "platform/win/win_fixture.h"
#include "win/message_box.h"
#include "win/registry_internal.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using namespace std::string_literals;

const wchar_t* const kSettingsKey = L"Software\\Ostel\\Mirandolex\\R2013";
const std::string kHeader = "MDLX registry hive 1\n";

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
    static LSTATUS setText(HKEY key, const wchar_t* name, const std::wstring& text) {
        return set(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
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
    // The number stored under `keyPath`\`name`, or nothing when the key or value is missing.
    static std::optional<DWORD> dwordAt(const wchar_t* keyPath, const wchar_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD value = 0, size = 4, type = 0;
        LSTATUS status =
            RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
        return value;
    }
    // Files beside the hive whose names say they are temporary.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(root()))
            if (entry.path().filename().string().find(".tmp") != std::string::npos)
                out.push_back(entry.path().filename().string());
        return out;
    }
    static unsigned mode(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    static bool hasProblem(const std::string& message) {
        for (const auto& p : win::registryProblems())
            if (p == message) return true;
        return false;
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
    EXPECT_EQ(text.rfind(kHeader, 0), 0u);
    EXPECT_TRUE(contains(text, "[Software\\Ostel\\Mirandolex\\R2013]\n"));
    EXPECT_TRUE(contains(text, "\"Maxdirs\" = dword 0x00000009\n"));
    EXPECT_TRUE(contains(text, "\"Empty\" = sz \"\"\n"));
    EXPECT_TRUE(
        contains(text, "= sz \"C:\\\\dwg\\\\old \\\"plan\\\"\\n\xC3\xA9\xE4\xB8\xAD.dwg\"\n"));
    EXPECT_TRUE(contains(text, "\"Odd\" = hex(3) 00,01,ff\n"));
    EXPECT_EQ(mode(file_), 0600u);  // the user's alone
}

TEST_F(RegistryFileTest, FirstSpellingOfANameIsKept) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"ViewAddColor", 3), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, L"VIEWADDCOLOR", 4), ERROR_SUCCESS);
    const std::string text = readFile(file_);
    EXPECT_TRUE(contains(text, "\"ViewAddColor\" = dword 0x00000004"));
    EXPECT_FALSE(contains(text, "VIEWADDCOLOR"));
}

// Each step of a save failing as the system call fails: the call answers the failure, the
// file and the registry keep the old value, no temporary file is left, and the reason is
// there once for the user.
TEST_F(RegistryFileTest, FailedSaveChangesNothingAndLeavesNoTemporaryFile) {
    struct Case {
        const char* point;
        LSTATUS status;
        std::string reason;
    };
    const Case cases[] = {
        {"registry.lock", ERROR_CANTWRITE,
         ": the registry could not be locked for a change (No locks available)"},
        {"registry.read", ERROR_ACCESS_DENIED,
         ": the registry file cannot be read (Permission denied)"},
        {"registry.create", ERROR_ACCESS_DENIED,
         ": the registry change could not be saved: no temporary file could be made beside it "
         "(Permission denied)"},
        {"registry.write", ERROR_CANTWRITE,
         ": the registry change could not be saved: writing failed (No space left on device)"},
        {"registry.sync", ERROR_CANTWRITE,
         ": the registry change could not be saved: writing to the disk failed (Input/output "
         "error)"},
        {"registry.rename", ERROR_CANTWRITE,
         ": the registry change could not be saved: the file could not be replaced "
         "(Input/output error)"},
    };
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"AutoDelFile", 1), ERROR_SUCCESS);
    const std::string old = readFile(file_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        fault::arm(c.point);
        EXPECT_EQ(setDword(key, L"AutoDelFile", 2), c.status);
        EXPECT_EQ(fault::fired(c.point), 1);
        EXPECT_EQ(readFile(file_), old);
        EXPECT_EQ(temporaries(), std::vector<std::string>());
        EXPECT_EQ(query(key, L"AutoDelFile").second, (std::vector<BYTE>{1, 0, 0, 0}));
        EXPECT_EQ(win::takeRegistryFailure(), file_ + c.reason);
        EXPECT_EQ(win::takeRegistryFailure(), "");
        EXPECT_TRUE(hasProblem(file_ + c.reason));
    }

    // Removing a value and making a key fail the same way.
    fault::arm("registry.rename");
    EXPECT_EQ(RegDeleteValueW(key, L"AutoDelFile"), ERROR_CANTWRITE);
    HKEY created = nullptr;
    fault::arm("registry.write");
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &created, nullptr),
              ERROR_CANTWRITE);
    EXPECT_EQ(temporaries(), std::vector<std::string>());
    resetHost(file_);
    key = settings();
    EXPECT_EQ(query(key, L"AutoDelFile").second, (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, KEY_READ, &created),
              ERROR_FILE_NOT_FOUND);
}

// Past the process's file-size limit a write fails with EFBIG (SIGXFSZ ignored, as the host
// does): reported like a full disk, nothing left behind. In a child, whose limit it is.
TEST_F(RegistryFileTest, WritePastTheFileSizeLimitFailsCleanly) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    const std::string old = readFile(file_);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        if (setText(key, L"LastDir", std::wstring(8000, L'd')) != ERROR_CANTWRITE) _exit(11);
        const std::string failure = win::takeRegistryFailure();
        if (failure != file_ +
                           ": the registry change could not be saved: writing failed (File "
                           "too large)")
            _exit(12);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(file_), old);
    EXPECT_EQ(temporaries(), std::vector<std::string>());
}

TEST_F(RegistryFileTest, ReadOnlyFileIsReadButNeverReplaced) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    // A writable file keeps its permission bits through a change.
    ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
    ASSERT_EQ(setDword(key, L"Maxdirs", 8), ERROR_SUCCESS);
    EXPECT_EQ(mode(file_), 0640u);

    ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
    const std::string old = readFile(file_);
    const std::string refused =
        file_ + ": the registry file is read-only; the change was not saved";
    EXPECT_EQ(setDword(key, L"Maxdirs", 10), ERROR_ACCESS_DENIED);
    EXPECT_EQ(win::takeRegistryFailure(), refused);
    EXPECT_EQ(RegDeleteValueW(key, L"Maxdirs"), ERROR_ACCESS_DENIED);
    HKEY created = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(readFile(file_), old);
    EXPECT_EQ(mode(file_), 0444u);
    EXPECT_EQ(temporaries(), std::vector<std::string>());
    EXPECT_EQ(query(key, L"Maxdirs").second, (std::vector<BYTE>{8, 0, 0, 0}));
    resetHost(file_);
    EXPECT_TRUE(win::registryProblems().empty());
    EXPECT_EQ(dwordAt(kSettingsKey, L"Maxdirs"), 8u);
}

// The module's box says that a registry call failed; the box also says why, once.
TEST_F(RegistryFileTest, TheReasonOfAFailureIsShownWithTheNextBoxOnce) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"Maxdirs", 9), ERROR_SUCCESS);
    fault::arm("registry.write");
    ASSERT_EQ(setDword(key, L"Maxdirs", 10), ERROR_CANTWRITE);
    MessageBoxW(nullptr, L"It failed.", L"Mirandolex error", MB_ICONERROR);
    MessageBoxW(nullptr, L"Again.", L"Mirandolex error", MB_ICONERROR);
    const auto& boxes = win::user().messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"It failed.\n\n" + wide(file_) +
                                 L": the registry change could not be saved: writing failed (No "
                                 L"space left on device)");
    EXPECT_EQ(boxes[1].text, L"Again.");
}

// A file that cannot be read is not damaged: it stays where it is, as it is, and the calls
// on the hive fail (saying why) until it can be read again.
TEST_F(RegistryFileTest, UnreadableFileIsLeftWhereItIs) {
    std::filesystem::create_directory(file_);
    resetHost(file_);
    EXPECT_EQ(
        win::registryProblems(),
        std::vector<std::string>{file_ + ": the registry file cannot be read (Is a directory)"});
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_CANTREAD);
    EXPECT_EQ(win::takeRegistryFailure(),
              file_ + ": the registry file cannot be read (Is a directory)");
    EXPECT_TRUE(std::filesystem::is_directory(file_));
    EXPECT_FALSE(exists(file_ + ".bad"));
    std::filesystem::remove(file_);

    // A file its user may not read: the reader here is another user (when the tests run as
    // root, whom permissions do not bind) in a folder where it could move the file.
    writeFile(file_, kHeader + "[A]\n\"x\" = dword 0x7\n");
    const std::string old = readFile(file_);
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(chmod(root().c_str(), 0777), 0);
        ASSERT_EQ(chmod(file_.c_str(), 0600), 0);
    } else {
        ASSERT_EQ(chmod(file_.c_str(), 0), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        resetHost(file_);
        const std::string message =
            file_ + ": the registry file cannot be read (Permission denied)";
        if (win::registryProblems() != std::vector<std::string>{message}) _exit(11);
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &k) != ERROR_ACCESS_DENIED)
            _exit(12);
        DWORD seven = 7;
        if (RegSetValueExW(HKEY_CURRENT_USER, L"y", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&seven), 4) != ERROR_ACCESS_DENIED)
            _exit(13);
        if (win::takeRegistryFailure() != message) _exit(14);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(chmod(file_.c_str(), 0600), 0);
    EXPECT_EQ(readFile(file_), old);
    EXPECT_FALSE(exists(file_ + ".bad"));
    resetHost(file_);
    EXPECT_EQ(dwordAt(L"A", L"x"), 7u);
}

// A damaged file keeps every line that can be read: the unreadable ones are named with
// their line numbers, a copy of the file is kept aside, and the readable part is written
// back, so the next reader finds a sound file.
TEST_F(RegistryFileTest, DamagedFileKeepsEveryReadableLine) {
    struct Kept {
        const wchar_t* key;
        const wchar_t* name;
        std::optional<DWORD> value;  // nothing: must be gone
    };
    struct Case {
        std::string content;
        std::vector<int> badLines;
        std::vector<Kept> kept;
    };
    const Case cases[] = {
        {kHeader + "[A]\n\"x\" = dword 0x1\n\"y\" = dword 0xZZ\n\"z\" = dword 0x3\n",
         {4},
         {{L"A", L"x", 1}, {L"A", L"y", {}}, {L"A", L"z", 3}}},
        {"garbage\n[A]\n\"x\" = dword 0x2\n", {1}, {{L"A", L"x", 2}}},
        {kHeader + "\"x\" = dword 0x1\n[A]\n\"y\" = dword 0x4\n", {2}, {{L"A", L"y", 4}}},
        {kHeader + "[A\n\"x\" = dword 0x1\n[B]\n\"y\" = dword 0x2\n",
         {2, 3},
         {{L"A", L"x", {}}, {L"B", L"y", 2}}},
        {kHeader + "[A]\n\"v\" = dword 0x1\n\"V\" = dword 0x2\n", {4}, {{L"A", L"v", 1}}},
        {kHeader + "; comment\n\n[A]\n\"x\" = dword 0x5\n\"y\" = sz \"cut off",
         {6},
         {{L"A", L"x", 5}}},
        {kHeader + "[A]\n\"x\" = sz \"a\0b\"\n\"y\" = dword 0x6\n"s, {3}, {{L"A", L"y", 6}}},
        {kHeader + "[A%{zz}]\n\"x\" = dword 0x1\n", {2, 3}, {}},
        {kHeader + "[A]\n\"x\" = qword 1\n\"y\" = hex(3) 0g\n\"z\" = sz \"\\q\"\n"
                   "\"w\" = sz \"ok\" trailing\n\"u\" = dword 0x7\n",
         {3, 4, 5, 6},
         {{L"A", L"u", 7}}},
        {"", {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::filesystem::remove(file_ + ".bad");
        writeFile(file_, c.content);
        resetHost(file_);
        const auto problems = win::registryProblems();
        ASSERT_EQ(problems.size(), c.badLines.size() + 1);
        for (size_t i = 0; i < c.badLines.size(); ++i)
            EXPECT_EQ(problems[i].rfind(file_ + ":" + std::to_string(c.badLines[i]) + ": ", 0), 0u)
                << problems[i];
        EXPECT_EQ(problems.back(), file_ + ": the damaged registry file was kept as " + file_ +
                                       ".bad; every line that could be read was kept");
        EXPECT_EQ(readFile(file_ + ".bad"), c.content);
        EXPECT_EQ(win::takeRegistryFailure(), "");  // no call failed
        for (const Kept& k : c.kept) EXPECT_EQ(dwordAt(k.key, k.name), k.value);
        resetHost(file_);  // the file written back is sound and holds the same
        EXPECT_TRUE(win::registryProblems().empty());
        for (const Kept& k : c.kept) EXPECT_EQ(dwordAt(k.key, k.name), k.value);
    }
    // A second damage is kept beside the first; beyond five bad lines they are counted.
    std::string many = kHeader + "[A]\n";
    for (int i = 0; i < 7; ++i) many += "bad\n";
    writeFile(file_, many);
    resetHost(file_);
    const auto problems = win::registryProblems();
    ASSERT_EQ(problems.size(), 7u);
    EXPECT_EQ(problems[4].rfind(file_ + ":7: ", 0), 0u);
    EXPECT_EQ(problems[5], file_ + ": 2 more lines cannot be read");
    EXPECT_EQ(readFile(file_ + ".bad.2"), many);
    EXPECT_TRUE(exists(file_ + ".bad"));
}

// A damaged file that cannot be replaced (read-only, or no copy of it can be kept) stays as
// it is; its readable lines serve the reads, and changes fail.
TEST_F(RegistryFileTest, DamagedFileThatCannotBeReplacedIsLeftAsItIs) {
    const std::string damaged = kHeader + "[A]\n\"x\" = dword 0x1\n\"y\" = dword 0xZZ\n";
    writeFile(file_, damaged);
    ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
    resetHost(file_);
    EXPECT_TRUE(hasProblem(file_ + ":4: bad dword: expected 0x and up to 8 hex digits"));
    EXPECT_TRUE(hasProblem(file_ + ": the registry file is read-only; the damaged file is left "
                                   "as it is and its readable lines are used"));
    EXPECT_EQ(dwordAt(L"A", L"x"), 1u);
    EXPECT_EQ(readFile(file_), damaged);
    EXPECT_FALSE(exists(file_ + ".bad"));

    // Damaged while in use, and no copy can be kept: neither the reading nor the change that
    // follows overwrites it.
    ASSERT_EQ(chmod(file_.c_str(), 0600), 0);
    resetHost(file_);
    const std::string again = kHeader + "[A]\n\"x\" = dword 0x2\n\"y\" = dword 0xZZ\n";
    writeFile(file_, again);
    fault::arm("registry.keep", 1, 2);
    EXPECT_EQ(dwordAt(L"A", L"x"), 2u);
    EXPECT_TRUE(hasProblem(file_ + ": no copy of the damaged registry file could be kept "
                                   "(Permission denied); the damaged file is left as it is and "
                                   "its readable lines are used"));
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, L"z", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(L"\1"), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(fault::fired("registry.keep"), 2);
    EXPECT_EQ(readFile(file_), again);
    EXPECT_EQ(temporaries(), std::vector<std::string>());
}

TEST_F(RegistryFileTest, MissingFileIsAnEmptyHiveWithoutProblems) {
    resetHost(root() + "/none/hive.reg");
    EXPECT_TRUE(win::registryProblems().empty());
    HKEY key = nullptr;
    // The folder does not exist: the change cannot be saved and is not made.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_CANTWRITE);
    EXPECT_FALSE(win::registryProblems().empty());
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace mdlx::test

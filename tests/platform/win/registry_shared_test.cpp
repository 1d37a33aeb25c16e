// The current user's hive file shared by processes at the same time, as the registry is:
// a change never undoes what another process changed, readers see the changes of others,
// many writers at once lose nothing and damage nothing, and a writer that ends at any step
// of a save leaves the old file or the new one, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/fault.h"
#include "platform/win/win_fixture.h"
#include "win/registry_internal.h"

namespace mdlx::test {
namespace {

const wchar_t* const kSettingsKey = L"Software\\Ostel\\Mirandolex\\R2013";

// Runs `body` in a child process, whose exit status is its answer.
pid_t spawn(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
}

// The exit status of the child, or 128 + the signal that ended it.
int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RegistrySharedTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        file_ = root() + "/hive.reg";
        resetHost(file_);
    }
    static HKEY settings() {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, 0x2001F, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return nullptr;
        return key;
    }
    static LSTATUS setDword(HKEY key, const std::wstring& name, DWORD value) {
        return RegSetValueExW(key, name.c_str(), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&value), 4);
    }
    static LSTATUS setText(HKEY key, const std::wstring& name, const std::wstring& text) {
        return RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * 2));
    }
    static std::optional<DWORD> getDword(HKEY key, const std::wstring& name) {
        DWORD value = 0, size = 4, type = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return std::nullopt;
        return value;
    }
    static std::optional<std::wstring> getText(HKEY key, const std::wstring& name) {
        wchar_t buffer[512];
        DWORD size = sizeof buffer / sizeof(wchar_t) * 2, type = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                             &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return std::nullopt;
        return std::wstring(buffer);
    }
    // Names in the folder of the hive other than the hive and its lock file.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(root())) {
            const std::string name = entry.path().filename().string();
            if (name != "hive.reg" && name != "hive.reg.lock" && name != "c" && name != "d")
                out.push_back(name);
        }
        return out;
    }
    std::string file_;
};

// Process A has read the hive; B changes X; A then changes Y without reading again. Both
// changes are in the file, and A's reads see B's.
TEST_F(RegistrySharedTest, AChangeKeepsWhatAnotherProcessChanged) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"X", 1), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, L"Y", 1), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, L"Gone", 1), ERROR_SUCCESS);
    ASSERT_EQ(getDword(key, L"X"), 1u);

    ASSERT_EQ(waitFor(spawn([this] {
                  resetHost(file_);
                  HKEY k = settings();
                  HKEY sub = nullptr;
                  if (!k || setDword(k, L"X", 2) != ERROR_SUCCESS ||
                      RegDeleteValueW(k, L"Gone") != ERROR_SUCCESS ||
                      RegCreateKeyExW(k, L"Made by B", 0, nullptr, 0, KEY_READ, nullptr, &sub,
                                      nullptr) != ERROR_SUCCESS)
                      return 1;
                  return 0;
              })),
              0);
    ASSERT_EQ(setDword(key, L"Y", 3), ERROR_SUCCESS);
    EXPECT_EQ(getDword(key, L"X"), 2u);
    EXPECT_EQ(getDword(key, L"Gone"), std::nullopt);
    DWORD disposition = 0;
    HKEY sub = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(key, L"MADE BY B", 0, nullptr, 0, KEY_READ, nullptr, &sub, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    resetHost(file_);
    key = settings();
    EXPECT_EQ(getDword(key, L"X"), 2u);
    EXPECT_EQ(getDword(key, L"Y"), 3u);
    EXPECT_EQ(getDword(key, L"Gone"), std::nullopt);
}

// Reads come from memory while the file is unchanged, and from the file once another
// process changed it.
TEST_F(RegistrySharedTest, ReadsReadTheFileOnlyWhenItChanged) {
    HKEY key = settings();
    ASSERT_EQ(setDword(key, L"X", 1), ERROR_SUCCESS);
    fault::arm("registry.read", 1000000);  // counts the reads of the file, fails none
    for (int i = 0; i < 10; ++i) ASSERT_EQ(getDword(key, L"X"), 1u);
    EXPECT_EQ(fault::calls("registry.read"), 0);
    ASSERT_EQ(waitFor(spawn([this] {
                  resetHost(file_);
                  return setDword(settings(), L"X", 2) == ERROR_SUCCESS ? 0 : 1;
              })),
              0);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(getDword(key, L"X"), 2u);
    EXPECT_EQ(fault::calls("registry.read"), 1);
}

// Many processes change and read their own and each other's values at the same time, round
// after round: every change is there at the end, no reader ever sees a value go back, and
// the file is never damaged.
TEST_F(RegistrySharedTest, ManyWritersAtOnceLoseNothing) {
    constexpr int kProcesses = 8;
    constexpr DWORD kRounds = 10;
    HKEY key = settings();
    ASSERT_EQ(setText(key, L"Marker", L"kept"), ERROR_SUCCESS);
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        children.push_back(spawn([this, p] {
            resetHost(file_);
            std::vector<DWORD> seen(kProcesses, 0);
            for (DWORD round = 1; round <= kRounds; ++round) {
                HKEY k = settings();
                if (!k) return 1;
                const std::wstring me = std::to_wstring(p);
                if (setDword(k, L"Counter" + me, round) != ERROR_SUCCESS ||
                    setText(k, L"Text" + me, L"round " + std::to_wstring(round) + L" of " + me) !=
                        ERROR_SUCCESS)
                    return 2;
                for (int other = 0; other < kProcesses; ++other) {
                    const std::optional<DWORD> counter =
                        getDword(k, L"Counter" + std::to_wstring(other));
                    const DWORD now = counter.value_or(0);
                    if (now < seen[other] || now > kRounds) return 3;  // went back
                    seen[other] = now;
                }
                if (seen[p] != round || getText(k, L"Marker") != L"kept") return 4;
                if (RegCloseKey(k) != ERROR_SUCCESS) return 5;
            }
            return win::registryProblems().empty() ? 0 : 6;
        }));
    }
    for (pid_t child : children) EXPECT_EQ(waitFor(child), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    resetHost(file_);
    EXPECT_TRUE(win::registryProblems().empty());
    key = settings();
    for (int p = 0; p < kProcesses; ++p) {
        const std::wstring me = std::to_wstring(p);
        EXPECT_EQ(getDword(key, L"Counter" + me), kRounds) << p;
        EXPECT_EQ(getText(key, L"Text" + me), L"round " + std::to_wstring(kRounds) + L" of " + me);
    }
    EXPECT_EQ(getText(key, L"Marker"), L"kept");
    EXPECT_EQ(strayFiles(), std::vector<std::string>());
    std::printf("[          ] %d processes x %u rounds of 2 changes and %d reads: %lld ms\n",
                kProcesses, kRounds, kProcesses,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

// A writer ends (as a crash would end it) at each step of a save in turn: the file then
// loads whole, holding the old value before the rename and the new one after it, and the
// next change clears away the temporary file the writer left.
TEST_F(RegistrySharedTest, WriterEndedAtEachStepOfASaveLeavesAWholeFile) {
    struct Step {
        const char* point;
        int nth;
        bool saved;
    };
    const Step steps[] = {
        {"registry.lock", 1, false},  {"registry.read", 1, false},   {"registry.create", 1, false},
        {"registry.write", 1, false}, {"registry.write", 2, false},  // half written
        {"registry.sync", 1, false},  {"registry.rename", 1, false}, {"registry.syncdir", 1, true},
    };
    // Large enough for the file to be written in more than one block.
    const std::wstring filler(100000, L'f');
    HKEY key = settings();
    ASSERT_EQ(setText(key, L"Filler", filler), ERROR_SUCCESS);
    DWORD value = 1, other = 0;
    ASSERT_EQ(setDword(key, L"Counter", value), ERROR_SUCCESS);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.point) + " #" + std::to_string(step.nth));
        const DWORD next = value + 1;
        ASSERT_EQ(waitFor(spawn([&] {
                      fault::armExit(step.point, step.nth, 42);
                      setDword(key, L"Counter", next);
                      return 1;  // not ended
                  })),
                  42);
        resetHost(file_);
        EXPECT_TRUE(win::registryProblems().empty());
        key = settings();
        if (step.saved) value = next;
        EXPECT_EQ(getDword(key, L"Counter"), value);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueExW(key, L"Filler", nullptr, nullptr, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, (filler.size() + 1) * 2);
        ASSERT_EQ(setDword(key, L"Other", ++other), ERROR_SUCCESS);
        EXPECT_EQ(strayFiles(), std::vector<std::string>());
    }
}

// A writer killed at any moment leaves a file that loads completely: the old one or the new.
// The child reports each completed save through a pipe; the parent kills it after a growing
// number of saves, so the kill falls somewhere in the next ones.
TEST_F(RegistrySharedTest, WriterKilledAtAnyMomentLeavesAWholeFile) {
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
                HKEY k = settings();
                if (!k) _exit(2);
                setText(k, L"Filler", filler + std::to_wstring(n));
                if (setDword(k, L"Counter", n) != ERROR_SUCCESS) _exit(3);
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
        EXPECT_EQ(waitFor(child), 128 + SIGKILL);
        resetHost(file_);
        ASSERT_TRUE(win::registryProblems().empty()) << win::registryProblems()[0];
        key = settings();
        EXPECT_GE(getDword(key, L"Counter").value_or(0), round);
    }
}

}  // namespace
}  // namespace mdlx::test

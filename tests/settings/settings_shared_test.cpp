// The settings store in a registry file that several `mdlx` runs use at once, and in one
// that may not be written: no run loses another's setting, and a refused write is reported
// once, with its reason, where the user sees the store's failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Shared/SH_registry.h"
#include "core/host_state.h"
#include "host/store_report.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "win/registry_internal.h"

namespace mdlx::test {
namespace {

class SettingsSharedTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry_ = temp.file("reg/registry.ini");
        ASSERT_TRUE(std::filesystem::exists(mdlxProgram())) << "build the mdlx program first";
    }
    ProgramResult mdlx(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"--registry", registry_};
        all.insert(all.end(), args.begin(), args.end());
        return runProgram(mdlxProgram(), all);
    }
    // Files beside the registry other than the registry and its lock file.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(temp.path() + "/reg")) {
            const std::string name = e.path().filename().string();
            if (name != "registry.ini" && name != "registry.ini.lock") out.push_back(name);
        }
        return out;
    }
    static std::string line(const std::string& name, const std::string& value) {
        char text[128];
        std::snprintf(text, sizeof text, "%-20s %-8s %s\n", name.c_str(), "integer", value.c_str());
        return text;
    }

    TempDir temp;
    std::string registry_;
};

// Runs of the program that each change their own setting, all at the same time, round after
// round: each run succeeds and at the end every setting holds its last value.
TEST_F(SettingsSharedTest, ParallelRunsLoseNoSetting) {
    const std::vector<std::string> names = {"ViewDelColor", "ViewChoColor", "ViewUnoColor",
                                            "ViewAddColor", "ViewChnColor", "ViewUnnColor"};
    constexpr int kRounds = 4;
    ASSERT_EQ(mdlx({"settings", "LastDir", "C:\\kept\\"}).status, 0);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 1; round <= kRounds; ++round) {
        std::vector<ProgramResult> results(names.size());
        std::vector<std::thread> runs;
        for (size_t i = 0; i < names.size(); ++i)
            runs.emplace_back([&, i] {
                results[i] = mdlx({"settings", names[i], std::to_string(round * 10 + int(i))});
            });
        for (auto& run : runs) run.join();
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(results[i].status, 0) << names[i] << ": " << results[i].err;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const ProgramResult list = mdlx({"settings"});
    ASSERT_EQ(list.status, 0) << list.err;
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_NE(list.out.find(line(names[i], std::to_string(kRounds * 10 + int(i)))),
                  std::string::npos)
            << names[i] << "\n"
            << list.out;
    EXPECT_NE(list.out.find("\"C:\\kept\\\""), std::string::npos) << list.out;
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(strayFiles(), std::vector<std::string>());
    std::printf("[          ] %zu runs at once x %d rounds: %lld ms\n", names.size(), kRounds,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

// A read-only registry file is read, never replaced; the refused write names the file and
// why, after the store's own report.
TEST_F(SettingsSharedTest, ReadOnlyRegistryRefusesTheChangeAndSaysWhy) {
    ASSERT_EQ(mdlx({"settings"}).status, 0);  // stores every default
    ASSERT_EQ(chmod(registry_.c_str(), 0444), 0);
    const std::string before = readFile(registry_);

    const ProgramResult r = mdlx({"settings", "ViewAddColor", "5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mdlx settings: settings store failure 31 in ..\\Shared\\SH_registry\n  " +
                         registry_ +
                         ": the registry file is read-only; the change was not saved\n");
    EXPECT_EQ(readFile(registry_), before);
    struct stat st;
    ASSERT_EQ(stat(registry_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    const ProgramResult list = mdlx({"settings"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find(line("ViewAddColor", "3")), std::string::npos) << list.out;
    EXPECT_EQ(strayFiles(), std::vector<std::string>());
}

// A comparison whose first settings write is refused: the module's internal-error box
// names the store, and the same box says why, once.
TEST_F(SettingsSharedTest, TheInternalErrorBoxSaysWhyTheWriteFailed) {
    writeFile(registry_, "MDLX registry hive 1\n");
    ASSERT_EQ(chmod(registry_.c_str(), 0444), 0);
    const std::string examples = std::string(MDLX_SOURCE_DIR) + "/examples/";
    const ProgramResult r = mdlx({"compare", examples + "plan-old.dxf", examples + "plan-new.dxf"});
    EXPECT_EQ(r.status, 1);
    const std::string reason =
        registry_ + ": the registry file is read-only; the change was not saved";
    const size_t box = r.out.find("[message box \"Mirandolex error\" error]");
    ASSERT_NE(box, std::string::npos) << r.out;
    const size_t unit = r.out.find("..\\Shared\\SH_registry", box);
    EXPECT_NE(unit, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  | " + reason + "\n", unit), std::string::npos) << r.out;
    EXPECT_EQ((r.out + r.err).find(reason), (r.out + r.err).rfind(reason)) << r.out << r.err;
    EXPECT_EQ(readFile(registry_), "MDLX registry hive 1\n");
}

// In one process: the store reports its failure code once, and the platform keeps the
// reason for the one box (or message) that shows the failure.
TEST_F(SettingsSharedTest, TheStoreReportsTheCodeAndThePlatformKeepsTheReason) {
    hoststate::Config cfg;
    cfg.registryFile = registry_;
    hoststate::resetHost(cfg);
    hostapp::clearStoreErrors();
    ASSERT_TRUE(SH_WriteInt(L"ViewAddColor", 4));
    ASSERT_EQ(chmod(registry_.c_str(), 0444), 0);
    EXPECT_FALSE(SH_WriteString(L"LastDir", L"C:\\x\\"));
    ASSERT_EQ(hostapp::storeErrors().size(), 1u);
    EXPECT_EQ(hostapp::storeErrors()[0].second, 49);
    EXPECT_EQ(win::takeRegistryFailure(),
              registry_ + ": the registry file is read-only; the change was not saved");
    int color = 0;
    EXPECT_TRUE(SH_ReadInt(L"ViewAddColor", &color));  // reading needs no write
    EXPECT_EQ(color, 4);
    EXPECT_EQ(win::takeRegistryFailure(), "");
    hoststate::resetHost(hoststate::Config{});
}

}  // namespace
}  // namespace mdlx::test

// The fixture of the Win32 / C-runtime tests: a fresh host whose drives C: and D: are two
// new temporary folders, and helpers to make and read native files there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/host_state.h"

namespace mdlx::test {

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resets the host with the drive table of this fixture and `registryFile`.
    void resetHost(const std::string& registryFile = {});

    // Native path of a file below the folder of drive C: ("dwg/plan.dwg").
    std::string onC(const std::string& relative) const { return root_ + "/c/" + relative; }
    std::string onD(const std::string& relative) const { return root_ + "/d/" + relative; }
    const std::string& root() const { return root_; }

    static void writeFile(const std::string& nativePath, const std::string& bytes);
    static std::string readFile(const std::string& nativePath);
    static bool exists(const std::string& nativePath);

    hoststate::Config config_;

private:
    std::string root_;
};

}  // namespace mdlx::test

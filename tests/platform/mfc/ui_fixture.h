// The fixture of the headless-window tests: a fresh host whose drive C: is a temporary
// folder, and the small dialog templates of these tests registered under a module token
// that is the current resource handle.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "win/types.h"

namespace mdlx::test {

// Template ids of the test dialogs.
constexpr int kOptionsDialog = 900;
constexpr int kProgressWindow = 901;

// The module token the test templates are registered under.
HMODULE testModule();

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Native path below the folder of drive C: ("my tools/viewer").
    std::string onC(const std::string& relative) const;
    static void writeFile(const std::string& nativePath, const std::string& bytes);
    static std::string readFile(const std::string& nativePath);

private:
    std::string root_;
};

}  // namespace mdlx::test

// A fresh host per test: its own registry file, drive C: mapped to a temporary folder
// (so "C:\dwg\plan.dwg" lies in that folder), TEMPPREFIX C:\tmp\, one document, and the
// real modules loaded from the build's binary folder, which drive M: maps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/session.h"
#include "support/temp_dir.h"

namespace mdlx::test {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the host with `modules` (file names in the binary folder); `beforeLoad` runs
    // after the host reset and before the first module loads (to arm faults there).
    void startHost(std::vector<std::string> modules = {"mdlx2018_calc.arx"},
                   std::function<void()> beforeLoad = {});
    // Ends the host; a test fails here when it told the user something the host never
    // asked for (see support/scripted_user.h).
    void stopHost();

    // Evaluates an AutoLISP expression and gives the value as AutoLISP prints it; an
    // evaluation error gives "error: ..." instead.
    std::wstring lisp(const std::wstring& expression);

    // The native path of a Windows path on the test's drives.
    std::string native(const std::wstring& windowsPath) const;

    TempDir temp;
    std::string driveC;  // the folder C: maps to
    std::string registryFile;
    std::unique_ptr<hostapp::Session> session;
};

}  // namespace mdlx::test

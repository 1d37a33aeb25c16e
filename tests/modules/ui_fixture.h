// A fresh host with both real modules loaded, and what the UI module showed: message
// boxes, the command group and the settings it stored.
#pragma once

#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace mdlx::test {

class UiHostTest : public HostTest {
protected:
    void SetUp() override;

    // Runs a command as a user entering it; false for an unknown command.
    bool command(const std::wstring& name);
    // The commands of the group "MDLX" in registration order.
    std::vector<std::wstring> groupCommands() const;
    // The loaded UI module's application record.
    arx::Application* uiModule() const;

    // Message boxes shown so far: "caption|text".
    std::vector<std::wstring> boxes() const;
    // A setting of the store as it is stored now (empty when there is none).
    std::wstring storedText(const wchar_t* name) const;
    int storedInt(const wchar_t* name, int missing = -999) const;
};

}  // namespace mdlx::test

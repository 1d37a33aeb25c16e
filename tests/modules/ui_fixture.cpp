// The UI module's test host.
#include "ui_fixture.h"

#include "arx/editor/command_stack_internal.h"
#include "arx/runtime/applications.h"
#include "win/registry.h"
#include "win/user.h"

namespace mdlx::test {
namespace {
// The settings key under HKEY_CURRENT_USER; storedText and storedInt open it with the plain
// registry calls on every read, so each read sees the value as it is stored at that moment.
const wchar_t* const kSettingsKey = L"Software\\Ostel\\Mirandolex\\R2013";
}

void UiHostTest::SetUp() {
    HostTest::SetUp();
    // Both modules are loaded by file name, and uiModule looks up the UI module by that same name.
    startHost({"mdlx2018_calc.arx", "mdlx2018_ui.arx"});
}

bool UiHostTest::command(const std::wstring& name) {
    std::wstring error;
    return arx::commands::run(name, &error);
}

std::vector<std::wstring> UiHostTest::groupCommands() const {
    AcEdCommandStack* stack = acedRegCmds;
    // With no command stack registered, the result is an empty list.
    return stack ? stack->commandNames(L"MDLX") : std::vector<std::wstring>{};
}

arx::Application* UiHostTest::uiModule() const {
    return arx::findApplicationByName(L"mdlx2018_ui.arx");
}

std::vector<std::wstring> UiHostTest::boxes() const {
    std::vector<std::wstring> out;
    for (auto& b : win::user().messageBoxes()) out.push_back(b.caption + L"|" + b.text);
    return out;
}

std::wstring UiHostTest::storedText(const wchar_t* name) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return L"";
    wchar_t text[600] = L"";
    // RegQueryValueExW takes the buffer size in bytes: 600 elements × 2 gives 1200.
    DWORD size = sizeof text / sizeof text[0] * 2;
    DWORD type = 0;
    LSTATUS s = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    // A missing key, a missing value or a value of another type all read as an empty string, so an
    // empty stored string looks the same as no setting.
    return s == ERROR_SUCCESS && type == REG_SZ ? text : L"";
}

int UiHostTest::storedInt(const wchar_t* name, int missing) const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return missing;
    // size 4 is the byte size of the DWORD that value receives.
    DWORD value = 0, size = 4, type = 0;
    LSTATUS s =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // A missing value or a non-DWORD value gives `missing` (−999 by default), so a test can tell
    // an absent setting from a stored 0.
    return s == ERROR_SUCCESS && type == REG_DWORD ? static_cast<int>(value) : missing;
}

}  // namespace mdlx::test

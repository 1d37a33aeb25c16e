// Test dialog templates and the per-test host reset.
#include "ui_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fault.h"
#include "core/host_state.h"
#include "mfc/extension_module.h"
#include "support/scripted_user.h"
#include "win/resources.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

using win::Control;

// The controls group as in Windows: WS_GROUP on 1046 starts the four location radios, the edit
// 1051 ends that group, 1092, 1131 and 1132 form the delete-mode group, and the owner-drawn 1125
// starts its own group.
const win::DialogTemplate kTemplates[] = {
    {kOptionsDialog,
     L"Test - Options",
     200,
     140,
     8,
     L"MS Shell Dlg",
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     {
         {-1, Control::Label, L"&Precision", {5, 5, 40, 8}},
         {1002, Control::Edit, L"", {50, 4, 60, 12}},
         {1000, Control::Edit, L"", {50, 20, 60, 12}},
         {1089, Control::CheckBox, L"&Compare Xdata", {120, 4, 70, 10}},
         {1046, Control::RadioButton, L"Near &Old drawing", {5, 40, 70, 10}, WS_GROUP},
         {1047, Control::RadioButton, L"Near &New drawing", {5, 52, 70, 10}},
         {1048, Control::RadioButton, L"In &temp", {5, 64, 70, 10}},
         {1049, Control::RadioButton, L"&Elsewhere", {5, 76, 70, 10}},
         {1051, Control::Edit, L"", {5, 88, 90, 12}, WS_GROUP},
         {1092, Control::RadioButton, L"&Never", {110, 40, 70, 10}, WS_GROUP},
         {1131, Control::RadioButton, L"On &exit", {110, 52, 70, 10}},
         {1132, Control::RadioButton, L"&At once", {110, 64, 70, 10}},
         {1125, Control::OwnerDrawButton, L"Select", {110, 80, 27, 12}, WS_GROUP},
         {IDOK, Control::DefPushButton, L"OK", {20, 120, 50, 14}},
         {IDCANCEL, Control::PushButton, L"Cancel", {75, 120, 50, 14}},
         {1090, Control::PushButton, L"&Help", {130, 120, 50, 14}},
         {1148, Control::Label, L"https://example.org", {110, 100, 72, 8}},
     }},
    {kProgressWindow,
     L"Comparing.......",
     187,
     65,
     8,
     L"MS Shell Dlg",
     0x90C800C8,
     {
         {1115, Control::Progress, L"Progress1", {31, 19, 124, 14}, PBS_SMOOTH},
         {1118, Control::CenteredText, L"Comparing entity definitions", {32, 7, 123, 8}},
         {IDCANCEL, Control::PushButton, L"Cancel", {65, 42, 50, 14}},
     }},
};

// Only the address of this variable is used: it is a distinct value that serves as the module
// handle, with no loaded module behind it.
int token;

// The comma expression runs the registration during static initialisation, before any test; 2 is
// the number of entries in kTemplates.
const bool registered =
    (win::registerResources(reinterpret_cast<HMODULE>(&token), kTemplates, 2), true);

}  // namespace

// This is the same handle the templates are registered under, so the resource handle set in SetUp
// finds them.
HMODULE testModule() {
    return reinterpret_cast<HMODULE>(&token);
}

// The folder name holds the process id and the test name, so concurrent runs and separate tests
// never share files, and a leftover from an earlier run is removed first.
void UiTest::SetUp() {
    auto base = std::filesystem::temp_directory_path() /
                ("mdlx_mfc_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "c");
    root_ = base.string();
    host::Config cfg;
    cfg.drives[L'C'] = (base / "c").string();
    // The host is reset with drive C: mapped onto the fresh folder, so a path such as C:\my tools
    // resolves inside it.
    host::resetHost(cfg);
    // The test module becomes the resource handle, so dialogs load the templates above.
    AfxSetResourceHandle(testModule());
}

void UiTest::TearDown() {
    // A test fails if it leaves scripted answers unused, and faults are disarmed so that none
    // carries into the next test.
    expectEveryScriptUsed();
    fault::disarmAll();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(root_, ec);
}

std::string UiTest::onC(const std::string& relative) const {
    return root_ + "/c/" + relative;
}

void UiTest::writeFile(const std::string& nativePath, const std::string& bytes) {
    // Parent folders are created first, so callers may name nested paths such as "my
    // tools/recorder".
    std::filesystem::create_directories(std::filesystem::path(nativePath).parent_path());
    std::ofstream(nativePath, std::ios::binary) << bytes;
}

std::string UiTest::readFile(const std::string& nativePath) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace mdlx::test

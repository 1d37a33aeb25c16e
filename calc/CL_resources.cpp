// The calc module's dialog template and the resource override.
#include "calc/CL_resources.h"

#include <iterator>

#include "mfc/extension_module.h"
#include "win/module_hooks.h"
#include "win/window_messages.h"

// Registers a single dialog, the progress dialog with its bar, centred text and Cancel button,
// under `instance`.
void RegisterCalcResources(HINSTANCE instance) {
    using mdlx::win::Control;
    static const mdlx::win::DialogTemplate kDialogs[] = {
        {IDD_PROGRESS,
         L"Comparing.......",
         187,
         65,
         8,
         L"MS Shell Dlg",
         0x90C800C8,
         {{IDC_PROGRESS_BAR, Control::Progress, L"Progress1", {31, 19, 124, 14}, PBS_SMOOTH},
          {IDC_PROGRESS_TEXT,
           Control::CenteredText,
           L"Comparing entity definitions",
           {32, 7, 123, 8}},
          {IDCANCEL, Control::PushButton, L"Cancel", {65, 42, 50, 14}}}},
    };
    mdlx::win::registerResources(instance, kDialogs, std::size(kDialogs));
}

// Saves MFC's current resource handle and installs the module's, so resources loaded within the
// scope are looked up in this module. The destructor restores the saved handle exactly once, since
// copying is deleted.
CTemporaryResourceOverride::CTemporaryResourceOverride()
    : saved_(AfxGetModuleState()->m_hCurrentResourceHandle) {
    AfxGetModuleState()->m_hCurrentResourceHandle = CalcModuleInstance();
}

CTemporaryResourceOverride::~CTemporaryResourceOverride() {
    AfxGetModuleState()->m_hCurrentResourceHandle = saved_;
}

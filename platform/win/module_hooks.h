// The calls a module makes on our platform beyond the host API, because the platform is
// not Windows. Everything else a module calls is the host's, MFC's or Win32's own API.
//
// Dialog resources. On Windows a module's dialogs are compiled into its file and found by id;
// here a module declares each dialog as a template (caption, size in dialog units, font, style
// and its controls with id, kind, text, rectangle and style) and registers its table under its
// own module handle, from a static initialiser or when it is attached:
//
//     const mdlx::win::DialogTemplate kDialogs[] = {
//         {141, L"Comparing.......", 187, 65, 8, L"MS Shell Dlg", 0x90C800C8,
//          {{1115, Control::Progress, L"Progress1", {31, 19, 124, 14}, PBS_SMOOTH},
//           {1118, Control::CenteredText, L"Comparing entity definitions", {32, 7, 123, 8}},
//           {IDCANCEL, Control::PushButton, L"Cancel", {65, 42, 50, 14}}}}};
//     mdlx::win::registerResources(mdlx::win::moduleHandleOf(&kDialogs), kDialogs, 1);
//
// A dialog is built from the template of the module whose handle is MFC's current resource
// handle at the time (AfxGetResourceHandle), and from no other.
//
// The DLL entry point. Windows calls a DLL's DllMain when the DLL is attached to and detached
// from the process; a shared object has no such call, so a module declares, after its DllMain,
//     static mdlx::win::DllEntryCaller dllEntry(&DllMain);
// whose construction (when the module is loaded) calls DllMain with the handle of the module
// that contains DllMain and DLL_PROCESS_ATTACH, and whose destruction (when it is unloaded)
// calls it with DLL_PROCESS_DETACH.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win/dll_entry.h"
#include "win/module.h"
#include "win/types.h"

namespace mdlx::win {

// The handle of the loaded module that contains `addressInModule`, or null: a module's own
// handle, for its resources and its DllMain.
HMODULE moduleHandleOf(const void* addressInModule);

// What a control is. The kind fixes the window class and the base style; `style` in the
// template adds to it (WS_GROUP to start a radio group, WS_DISABLED, PBS_SMOOTH, ...).
enum class Control {
    PushButton,       // BS_PUSHBUTTON, a tab stop
    DefPushButton,    // BS_DEFPUSHBUTTON: Enter presses it
    CheckBox,         // BS_AUTOCHECKBOX
    RadioButton,      // BS_AUTORADIOBUTTON; WS_GROUP marks the first of a group
    GroupBox,         // BS_GROUPBOX, a frame with a title
    OwnerDrawButton,  // BS_OWNERDRAW: its parent paints it (WM_DRAWITEM)
    Edit,             // an edit field, a tab stop
    Label,            // left-aligned static text
    CenteredText,     // centred static text
    RightText,        // right-aligned static text
    Bitmap,           // static picture; the text names the bitmap resource
    Progress,         // "msctls_progress32"
};

struct DialogRect {
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
};

struct ControlTemplate {
    int id = -1;  // IDC_STATIC (-1) for controls nobody addresses
    Control kind = Control::Label;
    std::wstring text;
    DialogRect rect;
    DWORD style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::wstring caption;
    short cx = 0;  // size in dialog units
    short cy = 0;
    int fontSize = 8;
    std::wstring fontName = L"MS Shell Dlg";
    DWORD style = 0;
    std::vector<ControlTemplate> controls;
};

// Registers (or replaces) the dialog templates of `module`. The table is copied.
void registerResources(HMODULE module, const DialogTemplate* dialogs, std::size_t count);
// Forgets the templates of `module` (a module may call it when it is detached).
void unregisterResources(HMODULE module);

// Calls the module's DllMain as Windows would (see above).
class DllEntryCaller {
public:
    using Entry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

    explicit DllEntryCaller(Entry entry)
        : entry_(entry), module_(moduleHandleOf(reinterpret_cast<const void*>(entry))) {
        attached_ = entry_(module_, DLL_PROCESS_ATTACH, nullptr) != FALSE;
    }
    ~DllEntryCaller() { entry_(module_, DLL_PROCESS_DETACH, nullptr); }
    DllEntryCaller(const DllEntryCaller&) = delete;
    DllEntryCaller& operator=(const DllEntryCaller&) = delete;

    // What DllMain answered to DLL_PROCESS_ATTACH.
    bool attached() const { return attached_; }
    HMODULE module() const { return module_; }

private:
    Entry entry_;
    HMODULE module_;
    bool attached_ = false;
};

}  // namespace mdlx::win

// Dialog templates: the dialog resources of a module, declared as data.
//
// A module describes each of its dialogs as a template (caption, size in dialog units, font,
// style and its controls with id, kind, text, rectangle and style) and registers its table
// under its own module handle, from a static initialiser or when it is attached:
//
//     const mdlx::win::DialogTemplate kDialogs[] = {
//         {141, L"Comparing.......", 187, 65, 8, L"MS Shell Dlg", 0x90C800C8,
//          {{1115, Control::Progress, L"Progress1", {31, 19, 124, 14}, PBS_SMOOTH},
//           {1118, Control::CenteredText, L"Comparing entity definitions", {32, 7, 123, 8}},
//           {IDCANCEL, Control::PushButton, L"Cancel", {65, 42, 50, 14}}}}};
//     mdlx::win::registerResources(mdlx::win::moduleHandleOf(&kDialogs), kDialogs, 1);
//
// A dialog is built from the template of the module whose handle is MFC's current resource
// handle at the time (AfxGetResourceHandle), and from no other: while the host's resources
// are selected, a module's template id is not found and the dialog fails to open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win/types.h"

namespace mdlx::win {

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

// The template `id` of `module`; null when that module declares no such dialog.
const DialogTemplate* findDialogTemplate(HMODULE module, int id);

// The host's own resource instance (acedGetAcadResourceInstance): a module that selects
// it finds none of its own dialogs.
HINSTANCE hostResourceInstance();

// Class name, base style and whether a control of `kind` is a tab stop.
const wchar_t* className(Control kind);
DWORD baseStyle(Control kind);

// Pixels of dialog units in the dialog font (8 point "MS Shell Dlg": 6 x 13 base units).
int dluToPixelsX(int dlu);
int dluToPixelsY(int dlu);

}  // namespace mdlx::win

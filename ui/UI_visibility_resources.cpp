// The dialog templates of the two visibility dialogs: of a detailed result, with a swatch
// and a check box for each of the six kinds of markup, and of a basic result, with the old
// and the new drawing. The swatches are disabled owner-drawn buttons: they take no clicks.
#include <vector>

#include "UI_resources.h"
#include "resource.h"
#include "win/module_hooks.h"
#include "win/window_messages.h"

namespace {

using mdlx::win::Control;
using mdlx::win::DialogTemplate;

// Both templates share this style: a modal frame, a caption with the system menu, and
// DS_SHELLFONT, which together with the "MS Shell Dlg" face makes Windows use the shell's dialog
// font.
const DWORD kDialogStyle = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Made on first use, as the module's other templates (see UI_resources.cpp).
const std::vector<DialogTemplate>& Dialogs() {
    // The vector is a function-local static, so it is built once and its storage outlives every
    // call, and the pointer from data() stays valid. In the detailed template each swatch comes
    // just ahead of the check box of its kind. Every access key is distinct: the second "changed"
    // and "unchanged" boxes take g and n because C and U are already used, and Apply takes p
    // because A belongs to Added. The basic template reuses the erased and added swatch ids for
    // its old and new drawing rows.
    static const std::vector<DialogTemplate> kDialogs = {
        {IDD_VIS_COMB,
         L"Mirandolex - Visibility of entities",
         246,
         93,
         8,
         L"MS Shell Dlg",
         kDialogStyle,
         {{IDC_STATIC, Control::GroupBox, L"Old drawing", {7, 3, 113, 60}},
          {IDC_SWATCH_ERASED, Control::OwnerDrawButton, L"", {13, 16, 26, 7}, WS_DISABLED},
          {IDC_VIS_ERASED, Control::CheckBox, L"&Erased entities", {42, 15, 61, 10}},
          {IDC_SWATCH_CHANGED_OLD, Control::OwnerDrawButton, L"", {13, 31, 26, 7}, WS_DISABLED},
          {IDC_VIS_CHANGED_OLD, Control::CheckBox, L"&Changed entities", {42, 30, 66, 10}},
          {IDC_SWATCH_UNCHANGED_OLD, Control::OwnerDrawButton, L"", {13, 46, 26, 7}, WS_DISABLED},
          {IDC_VIS_UNCHANGED_OLD, Control::CheckBox, L"&Unchanged entities", {42, 45, 74, 10}},
          {IDC_STATIC, Control::GroupBox, L"New drawing", {125, 3, 113, 60}},
          {IDC_SWATCH_ADDED, Control::OwnerDrawButton, L"", {132, 16, 26, 7}, WS_DISABLED},
          {IDC_VIS_ADDED, Control::CheckBox, L"&Added entities", {160, 15, 59, 10}},
          {IDC_SWATCH_CHANGED_NEW, Control::OwnerDrawButton, L"", {132, 31, 26, 7}, WS_DISABLED},
          {IDC_VIS_CHANGED_NEW, Control::CheckBox, L"Chan&ged entities", {160, 30, 66, 10}},
          {IDC_SWATCH_UNCHANGED_NEW, Control::OwnerDrawButton, L"", {132, 46, 26, 7}, WS_DISABLED},
          {IDC_VIS_UNCHANGED_NEW, Control::CheckBox, L"U&nchanged entities", {160, 45, 74, 10}},
          {IDOK, Control::DefPushButton, L"OK", {7, 72, 50, 14}},
          {IDCANCEL, Control::PushButton, L"Cancel", {67, 72, 50, 14}},
          {IDC_VIS_APPLY, Control::PushButton, L"A&pply", {127, 72, 50, 14}},
          {IDC_HELP_BUTTON, Control::PushButton, L"&Help", {187, 72, 50, 14}}}},
        {IDD_VIS_BASIC,
         L"Visibility of entities",
         122,
         83,
         8,
         L"MS Shell Dlg",
         kDialogStyle,
         {{IDC_SWATCH_ERASED, Control::OwnerDrawButton, L"", {19, 8, 26, 7}, WS_DISABLED},
          {IDC_VIS_OLD_DRAWING, Control::CheckBox, L"&Old drawing", {48, 7, 67, 10}},
          {IDC_SWATCH_ADDED, Control::OwnerDrawButton, L"", {19, 23, 26, 7}, WS_DISABLED},
          {IDC_VIS_NEW_DRAWING, Control::CheckBox, L"&New drawing", {48, 21, 67, 10}},
          {IDOK, Control::DefPushButton, L"OK", {7, 41, 50, 14}},
          {IDC_VIS_APPLY, Control::PushButton, L"A&pply", {65, 41, 50, 14}},
          {IDCANCEL, Control::PushButton, L"Cancel", {7, 61, 50, 14}},
          {IDC_HELP_BUTTON, Control::PushButton, L"&Help", {65, 61, 50, 14}}}},
    };
    return kDialogs;
}

}  // namespace

// Both calls to Dialogs() return the same vector, so the pointer and the count handed to
// registerResources describe one array of two templates.
void RegisterVisibilityResources(HINSTANCE instance) {
    mdlx::win::registerResources(instance, Dialogs().data(), Dialogs().size());
}

// The UI module's dialog templates: the Compare dialog, the warning about many open
// drawings, the About dialog, the open-results dialog and the status window.
#include "UI_resources.h"

#include <vector>

#include "Shared/SH_product.h"
#include "resource.h"
#include "win/module_hooks.h"
#include "win/window_messages.h"

namespace {

using mdlx::win::Control;
using mdlx::win::DialogTemplate;

// Every dialog except the status window gets a system menu and close box. DS_SHELLFONT with the
// face "MS Shell Dlg" maps to the system's dialog font. All sizes and control rectangles in the
// table (x, y, width, height) are in dialog units, scaled by that 8-point font.
const DWORD kDialogStyle = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// The status window is shown by its creator once it is built.
const DWORD kStatusStyle = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION;

// Made on first use: the table is registered from the module's DLL entry, which runs
// while the module's static objects are still being constructed.
const std::vector<DialogTemplate>& Dialogs() {
    // The About dialog's links show the maker's addresses; a click opens the text.
    static const std::vector<DialogTemplate> kDialogs = {
        {IDD_NEW,
         L"Mirandolex - Compare",
         300,
         125,
         8,
         L"MS Shell Dlg",
         kDialogStyle,
         {{IDC_STATIC, Control::Label, L"&Old drawing", {7, 7, 60, 8}},
          {IDC_OLD_PATH, Control::Edit, L"", {7, 17, 228, 14}, ES_AUTOHSCROLL},
          {IDC_BROWSE_OLD, Control::PushButton, L"B&rowse", {243, 17, 50, 14}},
          {IDC_STATIC, Control::Label, L"&New drawing", {7, 37, 60, 8}},
          {IDC_NEW_PATH, Control::Edit, L"", {7, 47, 228, 14}, ES_AUTOHSCROLL},
          {IDC_BROWSE_NEW, Control::PushButton, L"Bro&wse", {243, 47, 50, 14}},
          {IDC_COPY_OLD, Control::PushButton, L"&Copy old name", {7, 65, 70, 14}},
          {IDC_KIND_DETAILED,
           Control::RadioButton,
           L"&Detailed comparison (complete entity definitions)",
           {7, 85, 200, 10},
           WS_GROUP},
          {IDC_KIND_BASIC,
           Control::RadioButton,
           L"&Basic comparison (graphics only)",
           {7, 97, 200, 10}},
          {IDOK, Control::DefPushButton, L"Compare", {135, 104, 50, 14}, WS_GROUP},
          {IDCANCEL, Control::PushButton, L"Cancel", {189, 104, 50, 14}},
          {IDC_HELP_BUTTON, Control::PushButton, L"&Help", {243, 104, 50, 14}}}},
        {IDD_MANY_DWGS,
         L"Mirandolex - Check open drawings",
         220,
         90,
         8,
         L"MS Shell Dlg",
         kDialogStyle,
         {{IDC_MANY_TEXT, Control::Label, L"", {7, 7, 206, 8}},
          {IDC_STATIC,
           Control::Label,
           L"Opening too many drawings may cause memory problems.",
           {7, 20, 206, 8}},
          {IDC_STATIC,
           Control::Label,
           L"Press Cancel if you want to close some before continuing.",
           {7, 30, 206, 8}},
          {IDC_DONT_WARN, Control::CheckBox, L"&Don't show this warning again.", {7, 47, 206, 10}},
          {IDOK, Control::DefPushButton, L"Continue", {109, 69, 50, 14}},
          {IDCANCEL, Control::PushButton, L"Cancel", {163, 69, 50, 14}}}},
        {IDD_ABOUT,
         L"About Mirandolex 2018",
         358,
         198,
         8,
         L"MS Shell Dlg",
         kDialogStyle,
         {{IDC_STATIC, Control::Bitmap, L"124", {7, 7, 140, 185}},
          {IDC_STATIC, Control::Bitmap, L"137", {152, 7, 195, 28}},
          {IDC_STATIC,
           Control::Label,
           L"Mirandolex compares two revisions of a drawing",
           {153, 42, 171, 8}},
          {IDC_STATIC,
           Control::Label,
           L"and shows what was added, changed and erased.",
           {153, 52, 171, 8}},
          {IDC_STATIC, Control::Label, L"Made by Ostel.", {153, 62, 171, 8}},
          {IDC_STATIC, Control::Label, L"Version", {153, 75, 35, 8}},
          {IDC_ABOUT_VERSION, Control::Label, L"", {211, 75, 118, 8}},
          {IDC_STATIC, Control::Label, L"Release date", {153, 85, 50, 8}},
          {IDC_ABOUT_DATE, Control::Label, L"", {211, 85, 139, 8}},
          {IDC_STATIC, Control::Label, L"Website", {153, 174, 34, 8}},
          {IDC_ABOUT_WEBSITE, Control::Label, MDLX_WEB_SITE, {211, 174, 72, 8}},
          {IDC_STATIC, Control::Label, L"Email", {153, 184, 34, 8}},
          {IDC_ABOUT_EMAIL, Control::Label, L"mailto:" MDLX_SUPPORT_EMAIL, {211, 184, 76, 8}},
          {IDOK, Control::DefPushButton, L"OK", {302, 178, 50, 14}}}},
        {IDD_OPEN,
         L"Mirandolex - Open results from detailed compare",
         280,
         160,
         8,
         L"MS Shell Dlg",
         kDialogStyle,
         {{IDC_STATIC, Control::Label, L"&Directory", {7, 7, 60, 8}},
          {IDC_OPEN_DIR, Control::Edit, L"", {7, 17, 210, 14}, ES_AUTOHSCROLL},
          {IDC_OPEN_BROWSE, Control::PushButton, L"&Browse", {223, 17, 50, 14}},
          {IDC_OPEN_SCAN, Control::Label, L"", {7, 36, 266, 8}},
          {IDC_OPEN_OLD, Control::CheckBox, L"Open &Old drawing with markups", {7, 52, 200, 10}},
          {IDC_OPEN_NEW, Control::CheckBox, L"Open &New drawing with markups", {7, 65, 200, 10}},
          {IDC_OPEN_COMBINED,
           Control::CheckBox,
           L"Open &Combined drawing with markups",
           {7, 78, 200, 10}},
          {IDC_OPEN_SUMMARY, Control::CheckBox, L"Show &Summary report", {7, 97, 200, 10}},
          {IDC_OPEN_TABLE, Control::CheckBox, L"Show &Table details report", {7, 110, 200, 10}},
          {IDOK, Control::DefPushButton, L"Open", {115, 139, 50, 14}},
          {IDCANCEL, Control::PushButton, L"Cancel", {169, 139, 50, 14}},
          {IDC_HELP_BUTTON, Control::PushButton, L"&Help", {223, 139, 50, 14}}}},
        {IDD_STATUS,
         L"Mirandolex - Status",
         180,
         62,
         8,
         L"MS Shell Dlg",
         kStatusStyle,
         {{IDC_STATUS_TEXT, Control::CenteredText, L"", {7, 7, 166, 20}},
          {IDCANCEL, Control::PushButton, L"Cancel", {65, 41, 50, 14}}}},
    };
    // The vector is built on the first call and lives until the module's static objects are
    // destroyed. Every call returns the same object, so the pointer given to registerResources
    // stays valid while the module is loaded. Labels with empty text (the many-drawings count, the
    // version, the date, the scan line) are left for their dialogs to fill.
    return kDialogs;
}

}  // namespace

// Registers the five templates under the module's instance, so that dialogs created from that
// instance find them by id.
void RegisterUiResources(HINSTANCE instance) {
    // Both calls reach the same static vector, so data() and size() describe one array of five
    // templates.
    mdlx::win::registerResources(instance, Dialogs().data(), Dialogs().size());
}

// Undoing the registration needs only the instance; the table itself is not passed again.
void UnregisterUiResources(HINSTANCE instance) {
    mdlx::win::unregisterResources(instance);
}

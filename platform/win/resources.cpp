// The resource tables registered by the modules.
#include "win/resources.h"

#include <map>

#include "win/window_messages.h"

namespace mdlx::win {
namespace {

// Holds each module's dialog templates by id. The function-local static is built on first use, so
// registration works from any static initialiser. Each template struct is stored by value.
std::map<HMODULE, std::map<int, DialogTemplate>>& tables() {
    static std::map<HMODULE, std::map<int, DialogTemplate>> t;
    return t;
}

}  // namespace

// Registering a module again merges its tables: a template whose id is already present replaces
// the old one, and the others stay. A count of zero still leaves an empty table for the module.
void registerResources(HMODULE module, const DialogTemplate* dialogs, std::size_t count) {
    auto& table = tables()[module];
    for (std::size_t i = 0; i < count; ++i) table[dialogs[i].id] = dialogs[i];
}

// Drops every template of the module, so pointers found for it earlier no longer point into the
// table.
void unregisterResources(HMODULE module) {
    tables().erase(module);
}

// A null module answers null before any search.
const DialogTemplate* findDialogTemplate(HMODULE module, int id) {
    if (!module) return nullptr;
    auto t = tables().find(module);
    if (t == tables().end()) return nullptr;
    auto d = t->second.find(id);
    return d == t->second.end() ? nullptr : &d->second;
}

// The address of a function-local static is the same on every call and never null, so this handle
// finds only templates registered under that very address.
HINSTANCE hostResourceInstance() {
    static int token;
    return reinterpret_cast<HINSTANCE>(&token);
}

// The default branch names every button kind: push, default push, check box, radio button, group
// box and owner-draw.
const wchar_t* className(Control kind) {
    switch (kind) {
        case Control::Edit:
            return L"Edit";
        case Control::Label:
        case Control::CenteredText:
        case Control::RightText:
        case Control::Bitmap:
            return L"Static";
        case Control::Progress:
            return L"msctls_progress32";
        default:
            return L"Button";
    }
}

DWORD baseStyle(Control kind) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    switch (kind) {
        case Control::PushButton:
            return child | WS_TABSTOP | BS_PUSHBUTTON;
        case Control::DefPushButton:
            return child | WS_TABSTOP | BS_DEFPUSHBUTTON;
        case Control::CheckBox:
            return child | WS_TABSTOP | BS_AUTOCHECKBOX;
        case Control::RadioButton:
            return child | BS_AUTORADIOBUTTON;
        case Control::GroupBox:
            return child | BS_GROUPBOX;
        case Control::OwnerDrawButton:
            return child | WS_TABSTOP | BS_OWNERDRAW;
        case Control::Edit:
            return child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        case Control::Label:
            return child | SS_LEFT;
        case Control::CenteredText:
            return child | SS_CENTER;
        case Control::RightText:
            return child | SS_RIGHT;
        case Control::Bitmap:
            return child | SS_BITMAP;
        case Control::Progress:
            return child | WS_BORDER;
    }
    return child;
}

// Six pixels per four horizontal dialog units, truncating: 40 units give 60 pixels, and 3 units
// give 18 / 4 = 4.
int dluToPixelsX(int dlu) {
    return dlu * 6 / 4;
}
// Thirteen pixels per eight vertical dialog units: 16 units give 26 pixels.
int dluToPixelsY(int dlu) {
    return dlu * 13 / 8;
}

}  // namespace mdlx::win

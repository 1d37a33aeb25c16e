// The UI module's message boxes, failure reports, single-document guard, system-variable
// stack and help call.
#include "UI_util.h"

#include <memory>

#include "Shared/SH_product.h"
#include "Shared/SH_registry.h"
#include "arx/lisp/lisp.h"
#include "arx/editor/sysvars.h"
#include "win/crt_stdio.h"
#include "win/message_box.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/window_messages.h"

bool errorShown = false;
HWND hAcadMainWindow = nullptr;

namespace {

const wchar_t* const kUnit = L"UI_util";
// The size in wide characters of the text buffers of ShowBox and ReportInternalError.
const int kBoxBuffer = 1024;

// One saved system variable; the stack is singly linked, newest first.
struct SysVarEntry {
    // The name is copied with a limit of 32, so names of up to 31 characters are kept whole;
    // PopSysVar compares against this copy.
    wchar_t name[32];
    short value;
    std::unique_ptr<SysVarEntry> next;
};
// The top of the stack; each entry owns the next, so replacing the head frees the old top.
std::unique_ptr<SysVarEntry> sysVarStack;

// The HTML Help entry, taken on first use.
using HtmlHelpProc = HWND (*)(HWND, LPCWSTR, UINT, DWORD_PTR);
const UINT HH_DISPLAY_TOPIC = 0;
const int kHtmlHelpOrdinal = 15;
const wchar_t* const kHelpControlKey =
    L"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
HMODULE helpLibrary = nullptr;
HtmlHelpProc htmlHelp = nullptr;
// Set by the first HelpEntry call, so the lookup runs once; a failed lookup stays failed until
// ReleaseHelpControl clears the flag.
bool helpLookedFor = false;

void ShowBox(HWND owner, const wchar_t* caption, UINT style, const wchar_t* format, va_list args) {
    wchar_t text[kBoxBuffer];
    vswprintf(text, kBoxBuffer, format, args);
    MessageBoxW(owner, text, caption, style);
}

bool ReadShort(const wchar_t* name, short* value) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return false;
    *value = rb.resval.rint;
    return true;
}

bool SetShort(const wchar_t* name, short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return acedSetVar(name, &rb) == RTNORM;
}

// The path of the HTML Help control registered for its class, or empty.
std::wstring RegisteredHelpControl() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHelpControlKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return L"";
    wchar_t path[MAX_PATH] = L"";
    DWORD type = 0;
    // RegQueryValueExW counts in bytes: MAX_PATH wide characters of two bytes each.
    DWORD size = sizeof path / sizeof path[0] * 2;
    LSTATUS status =
        RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(path), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return L"";
    // A registry string need not end in a terminator, so the last slot is forced to one.
    path[MAX_PATH - 1] = L'\0';
    std::wstring text = path;
    if (type == REG_EXPAND_SZ) {
        // %NAME% is replaced by the environment variable of that name, when there is one.
        std::wstring expanded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // For "%SystemRoot%\hhctrl.ocx" with SystemRoot set to "C:\Windows", close is the
            // second '%', the name "SystemRoot" is looked up, its value is appended, and i jumps
            // to close so the loop resumes after it. Name and value are narrowed and widened one
            // character at a time.
            std::size_t close = text[i] == L'%' ? text.find(L'%', i + 1) : std::wstring::npos;
            const char* value = nullptr;
            if (close != std::wstring::npos) {
                std::string name;
                for (std::size_t k = i + 1; k < close; ++k) name += static_cast<char>(text[k]);
                value = std::getenv(name.c_str());
            }
            // An unclosed '%' or an unknown name is copied as a plain '%', and scanning goes on
            // with the next character.
            if (!value) {
                expanded += text[i];
                continue;
            }
            for (const char* c = value; *c; ++c) expanded += static_cast<wchar_t>(*c);
            i = close;
        }
        text = expanded.substr(0, MAX_PATH - 1);
    }
    return text;
}

HtmlHelpProc HelpEntry() {
    if (helpLookedFor) return htmlHelp;
    helpLookedFor = true;
    std::wstring registered = RegisteredHelpControl();
    if (!registered.empty()) helpLibrary = LoadLibraryW(registered.c_str());
    // Without a usable registered path, the library is loaded by its bare name through the normal
    // search.
    if (!helpLibrary) helpLibrary = LoadLibraryW(L"hhctrl.ocx");
    if (!helpLibrary) return nullptr;
    // The entry is exported by ordinal only.
    FARPROC entry =
        GetProcAddress(helpLibrary, reinterpret_cast<LPCSTR>(MAKEINTRESOURCEW(kHtmlHelpOrdinal)));
    htmlHelp = reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void*>(entry));
    return htmlHelp;
}

}  // namespace

void ErrorBox(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    // Errors are owned by the main window; InfoBox below uses the foreground window instead.
    ShowBox(hAcadMainWindow, MDLX_ERROR_CAPTION, MB_ICONERROR, format, args);
    va_end(args);
}

void InfoBox(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    ShowBox(GetForegroundWindow(), MDLX_MESSAGE_CAPTION, MB_OK, format, args);
    va_end(args);
}

bool ReportInternalError(const wchar_t* unit, int line) {
    wchar_t text[kBoxBuffer];
    // The format receives the unit and the check number; the text only appears if no failure box
    // was shown yet.
    swprintf(text, kBoxBuffer, MDLX_INTERNAL_ERROR_FORMAT, unit, line);
    ShowFailureOnce(text);
    return false;
}

void SH_ReportInternalError(const wchar_t* unit, int code) {
    ReportInternalError(unit, code);
}

void ShowFailureOnce(const wchar_t* text) {
    // Only this function sets the flag.
    if (errorShown) return;
    ErrorBox(L"%s\n\nOperation canceled.", text);
    errorShown = true;
}

bool RefuseInSdi() {
    short sdi = 0;
    // A failed read is reported and answered as a refusal, so the caller stops instead of opening
    // drawings.
    if (!ReadShort(L"SDI", &sdi)) {
        ReportInternalError(kUnit, __LINE__);
        return true;
    }
    if (sdi == 0) return false;
    ErrorBox(L"This command is not available in SDI mode.");
    return true;
}

bool PushSysVar(const wchar_t* name, short value) {
    short current = 0;
    // A failed read returns before anything is pushed.
    if (!ReadShort(name, &current)) return ReportInternalError(kUnit, __LINE__);
    auto entry = std::make_unique<SysVarEntry>();
    swprintf(entry->name, 32, L"%s", name);
    entry->value = current;
    entry->next = std::move(sysVarStack);
    sysVarStack = std::move(entry);
    // The entry is pushed before the set, and also when no set is needed, so every successful or
    // failed push still pairs with one PopSysVar.
    if (current != value && !SetShort(name, value)) return ReportInternalError(kUnit, __LINE__);
    return true;
}

bool PopSysVar(const wchar_t* name) {
    // Pops must mirror the pushes: after pushing CMDECHO then FILEDIA, FILEDIA must be popped
    // first.
    if (!sysVarStack || wcscmp(sysVarStack->name, name) != 0)
        return ReportInternalError(kUnit, __LINE__);
    short current = 0;
    if (!ReadShort(name, &current)) return ReportInternalError(kUnit, __LINE__);
    // The variable is written only when its value changed since the push.
    if (current != sysVarStack->value && !SetShort(name, sysVarStack->value))
        return ReportInternalError(kUnit, __LINE__);
    sysVarStack = std::move(sysVarStack->next);
    return true;
}

int SysVarStackDepth() {
    int depth = 0;
    for (const SysVarEntry* e = sysVarStack.get(); e; e = e->next.get()) ++depth;
    return depth;
}

void ClearSysVarStack() {
    // Unlinked one by one, so that a long stack is not released recursively.
    while (sysVarStack) sysVarStack = std::move(sysVarStack->next);
}

void ShowHelpTopic(const wchar_t* name) {
    HtmlHelpProc entry = HelpEntry();
    if (!entry) return;
    wchar_t path[2 * MAX_PATH];
    // The module directory and the name are joined with no separator added between them.
    swprintf(path, 2 * MAX_PATH, L"%s%s", SH_ModuleDirectory(), name);
    entry(nullptr, path, HH_DISPLAY_TOPIC, 0);
}

void ReleaseHelpControl() {
    // All three are reset so that the next HelpEntry searches and loads the control again.
    if (helpLibrary) FreeLibrary(helpLibrary);
    helpLibrary = nullptr;
    htmlHelp = nullptr;
    helpLookedFor = false;
}

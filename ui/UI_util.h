// The helpers every part of the UI module reports and works through: the two message
// boxes, the internal-error report with its once-per-call rule, the single-document guard,
// the system-variable stack and the help-topic call.
//
// The error-shown flag makes one call of the module (an AutoLISP function or a command)
// show at most one failure box: ShowFailureOnce shows its text only while the flag is
// clear and then sets it. The entry point and every command handler clear it first.
#pragma once

#include "win/types.h"

// Set once a failure box was shown in the current call.
extern bool errorShown;
// The host's main window, taken at initialisation: parent of the module's dialogs and
// owner of its error boxes.
extern HWND hAcadMainWindow;

// An error box: the text formatted printf-style (wide rules; at most 1023 characters,
// longer texts are cut), caption "Mirandolex error", an error icon, owned by the main
// window.
void ErrorBox(const wchar_t* format, ...);

// A message box: formatted as ErrorBox, caption "Mirandolex", OK only, owned by the
// foreground window.
void InfoBox(const wchar_t* format, ...);

// Shows the internal-error text for the failing check `line` of `unit` through
// ShowFailureOnce. Always answers false, so that a failing check can return it.
bool ReportInternalError(const wchar_t* unit, int line);

// How the UI module numbers its checks: the source line of the check plus the base of its
// file (kCheckBase), so that one number names one check of a unit whose checks lie in
// several files (UI_open: UI_open.cpp 0, UI_status.cpp 1000, UI_overlay.cpp 2000,
// UI_result.cpp 3000; every other file 0). The report viewer's two checks keep the numbers
// the product has always shown for them (UI_reports.cpp), and the settings store reports
// through SH_ReportInternalError with numbers of its own (SH_registry.cpp).
#define UI_INTERNAL_ERROR(unit) ReportInternalError(unit, kCheckBase + __LINE__)

// Shows `text` followed by "Operation canceled." in an error box, unless a failure box was
// already shown in this call.
void ShowFailureOnce(const wchar_t* text);

// True (after telling the user) when the host runs in single-document mode, in which the
// commands that open drawings are refused.
bool RefuseInSdi();

// Saves the integer system variable `name` on the module's stack and sets it to `value`
// when it differs. False after an internal error (a failed set leaves the entry pushed).
bool PushSysVar(const wchar_t* name, short value);

// Gives the variable on top of the stack, which must be `name`, its saved value back and
// removes the entry. False after an internal error (a wrong name, a failed read or set).
bool PopSysVar(const wchar_t* name);

// Number of entries on the system-variable stack (for the module's own checks and tests).
int SysVarStackDepth();
// Drops every entry (when the module is unloaded).
void ClearSysVarStack();

// Opens `name` ("Mirandolex.chm", or "Mirandolex.chm::/topic.html") from the module
// directory in the HTML Help viewer. Help that cannot be had is silently unavailable.
void ShowHelpTopic(const wchar_t* name);

// Forgets the help control, so that the next ShowHelpTopic looks for it again (when the
// module is unloaded).
void ReleaseHelpControl();

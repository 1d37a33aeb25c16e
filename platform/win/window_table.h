// The headless window table: every window the modules and the host make, as a record.
//
// A record holds what a person could see of a window (its kind, text, check, enabled and
// visible state, progress range and position, what was painted into it) and what Windows
// keeps for it (id, style, parent, children, rectangle, the object attached to it: see
// win/window_object.h).
// Handles are never reused within a host's life, so a stale handle names no window.
//
// Changes to the records of a shown top-level window are collected while a platform call
// runs and handed to the scripted user (win/user.h) when the outermost call ends, so the
// user sees a consistent window and may act on it (press Cancel) at that moment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/resources.h"
#include "win/window_messages.h"
#include "win/window_object.h"

namespace mdlx::win {

enum class WindowKind {
    Frame,
    Dialog,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    OwnerDraw,
    Edit,
    Static,
    Bitmap,
    Progress,
};

struct Window {
    HWND handle = nullptr;
    HWND parent = nullptr;  // owner for top-level windows
    WindowKind kind = WindowKind::Static;
    int id = 0;
    std::wstring className;
    std::wstring text;
    DWORD style = 0;
    bool enabled = true;
    bool visible = false;
    int check = 0;
    int low = 0, high = 100, pos = 0, step = 10;
    int limit = 0x7FFFFFFE;  // edit: characters a person can type
    RECT rect{};             // screen pixels
    std::vector<HWND> children;
    WindowObject* object = nullptr;           // the attached object, if any
    std::shared_ptr<WindowObject> temporary;  // an object made for it by a layer above
    int templateId = 0;                       // dialogs: the template they were built from
    bool modal = false;
    bool shown = false;  // top level: the user has seen it (changes go to the transcript)
    bool ended = false;  // modal dialog: EndDialog was called
    int result = 0;
    bool invalid = false;  // needs painting
    WINDOWPLACEMENT placement{};
    std::vector<std::wstring> drawing;  // what the last paint drew (owner-drawn, coloured)
    HFONT font = nullptr;
};

// The record of `hwnd`; null for a handle that names no live window.
Window* findWindow(HWND hwnd);
// A new record (children are added to their parent's list). The caller fills it.
Window& createWindow(WindowKind kind, HWND parent);
// Builds a dialog and its controls from `tpl`, hidden, owned by `owner`.
Window& createDialogWindow(const DialogTemplate& tpl, HWND owner);
// Destroys `hwnd` and its children (children first): each receives WM_DESTROY and
// WM_NCDESTROY, then its object is detached. FALSE for an unknown handle.
bool destroyWindowRecord(HWND hwnd);
// The top-level window that `hwnd` belongs to (itself when top-level).
HWND topLevelOf(HWND hwnd);
// The child of `dialog` with control id `id`, or null.
HWND childById(HWND dialog, int id);
// The host's main frame window (made on first use and at each host reset).
HWND mainFrame();
// Every live top-level window, oldest first.
std::vector<HWND> topLevelWindows();

// Focus and foreground.
HWND focusWindow();
HWND foregroundWindow();
void setForegroundRecord(HWND hwnd);
// Moves the keyboard focus: WM_KILLFOCUS / WM_SETFOCUS to the windows and the
// EN_/BN_ focus notifications to their parents.
HWND moveFocus(HWND hwnd);

// Sends a message to the window's object or its built-in behaviour.
LRESULT dispatchMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The built-in behaviour of a window's kind (what DefWindowProc and the control's own
// window procedure do).
LRESULT defaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A click as a person makes it: focus to the button, its own behaviour (check boxes
// toggle, radio buttons check and clear the rest of their group), then BN_CLICKED to the
// parent.
void clickButton(HWND button);

// Record changes that the user is told of ("text", "check", "position", ...).
void setText(Window& w, const std::wstring& text);
void setCheck(Window& w, int check);
void setPos(Window& w, int pos);
void setRange(Window& w, int low, int high);
void setEnabled(Window& w, bool enabled);
void setVisible(Window& w, bool visible);
void invalidate(Window& w);

// One platform call on windows: changes are delivered when the outermost call ends.
class CallScope {
public:
    CallScope();
    ~CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

// A modal loop delivers changes at once even when it runs inside a platform call: it
// suspends the enclosing calls' collection and resumes it when it ends.
int suspendCallScopes();
void resumeCallScopes(int depth);

// Paints the owner-drawn and coloured controls of `top` now (WM_DRAWITEM to the parent,
// WM_CTLCOLORSTATIC for statics with an object); their drawings go to their records.
void paintWindow(HWND top);

// Keyboard messages waiting for windows (the scripted user queues them).
void queueMessage(const MSG& msg);
bool peekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove);
// Takes the first key-down of `virtualKey` for any window; false when none waits.
bool takeKey(UINT virtualKey);

// A one-line description of a control for the transcript: `check 1112 [x] "Open &Old"`.
std::wstring describeControl(const Window& w);

}  // namespace mdlx::win

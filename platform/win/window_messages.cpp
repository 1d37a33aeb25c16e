// The Win32 window calls on the headless window table.
#include "win/window_messages.h"

#include <algorithm>

#include "core/fault.h"
#include "win/user.h"
#include "win/window_table.h"

using mdlx::win::CallScope;
using mdlx::win::findWindow;
using mdlx::win::Window;

namespace {

// Looks the handle up in the window table. On a miss it sets ERROR_INVALID_WINDOW_HANDLE, so each
// call below only has to return its own failure value.
Window* live(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// Converts the stored rect to screen coordinates. For each WS_CHILD level it adds the parent's own
// screen origin, found recursively. Example: a child at left 10 in a dialog at left 100 gives left
// 110. A missing parent ends the walk, leaving the rect as it stands.
RECT screenRect(const Window& w) {
    RECT r = w.rect;
    if (w.style & WS_CHILD) {
        if (Window* p = findWindow(w.parent)) {
            RECT pr = screenRect(*p);
            r.left += pr.left;
            r.right += pr.left;
            r.top += pr.top;
            r.bottom += pr.top;
        }
    }
    return r;
}

}  // namespace

// Unlike the calls below, a miss here sets no last error. It only answers whether a record exists.
BOOL IsWindow(HWND hwnd) {
    return findWindow(hwnd) ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!live(hwnd)) return 0;
    // The scope holds back painting and change lines from the handler until the outermost scope
    // closes.
    CallScope scope;
    return mdlx::win::dispatchMessage(hwnd, message, wParam, lParam);
}

// The message runs at once through dispatchMessage. The handler's result is dropped, and TRUE
// depends only on the window existing.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!live(hwnd)) return FALSE;
    CallScope scope;
    mdlx::win::dispatchMessage(hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
    // An injected fault makes the call answer as if no message waited, leaving msg untouched.
    if (mdlx::fault::shouldFail("PeekMessageW")) return FALSE;
    // Only the PM_REMOVE bit is looked at.
    return mdlx::win::peekMessage(msg, hwnd, first, last, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                          : FALSE;
}

HWND GetForegroundWindow() {
    return mdlx::win::foregroundWindow();
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!live(hwnd)) return FALSE;
    // The foreground record is set to the top-level ancestor, so passing a control makes its
    // dialog the foreground window. No messages are sent.
    mdlx::win::setForegroundRecord(mdlx::win::topLevelOf(hwnd));
    return TRUE;
}

HWND GetFocus() {
    return mdlx::win::focusWindow();
}

HWND SetFocus(HWND hwnd) {
    // Null is allowed and clears focus; only a non-null dead handle fails.
    if (hwnd && !live(hwnd)) return nullptr;
    CallScope scope;
    return mdlx::win::moveFocus(hwnd);
}

HWND GetParent(HWND hwnd) {
    Window* w = live(hwnd);
    return w ? w->parent : nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (!live(dialog)) return nullptr;
    HWND h = mdlx::win::childById(dialog, id);
    // childById searches direct children only. An unknown id sets the same error as a dead handle.
    if (!h) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return h;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = live(hwnd);
    return w ? w->id : 0;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = live(hwnd);
    if (!w) return FALSE;
    CallScope scope;
    // The answer is the old state: TRUE when the window was disabled before this call.
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    mdlx::win::setEnabled(*w, enable != FALSE);
    // A window being disabled loses focus to nobody, which sends WM_KILLFOCUS (and EN_KILLFOCUS
    // for an edit).
    if (!enable && mdlx::win::focusWindow() == hwnd) mdlx::win::moveFocus(nullptr);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = live(hwnd);
    if (!w) return FALSE;
    CallScope scope;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    // Every command other than SW_HIDE makes the window visible.
    mdlx::win::setVisible(*w, command != SW_HIDE);
    // The first time a modeless dialog becomes visible it is handed to the scripted user. The
    // shown flag keeps this from happening twice, and modal dialogs are left out here.
    if (w->kind == mdlx::win::WindowKind::Dialog && w->visible && !w->shown && !w->modal)
        mdlx::win::user().showModeless(hwnd);
    return wasVisible;
}

// TRUE only when the window and every ancestor up to the first non-WS_CHILD window are visible. A
// dead handle, or a missing parent in the chain, gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
    Window* w = findWindow(hwnd);
    while (w) {
        if (!w->visible) return FALSE;
        if (!(w->style & WS_CHILD)) return TRUE;
        w = findWindow(w->parent);
    }
    return FALSE;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!live(hwnd)) return FALSE;
    // Going through SendMessageW lets an attached object see WM_SETTEXT. The built-in handler
    // answers TRUE.
    return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
    if (!live(hwnd)) {
        // Even for a dead handle, a buffer with room is left holding an empty string.
        if (buffer && size > 0) buffer[0] = 0;
        return 0;
    }
    // The built-in handler copies at most size-1 characters plus a terminator and returns the
    // number copied.
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    if (!live(hwnd)) return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    // GetDlgItem has already set the last error when the dialog or the id is not found.
    HWND h = GetDlgItem(dialog, id);
    return h ? SetWindowTextW(h, text) : FALSE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND h = GetDlgItem(dialog, id);
    if (!h) return FALSE;
    SendMessageW(h, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND h = GetDlgItem(dialog, id);
    // Answers 0 both for an unchecked button and for a missing control.
    return h ? static_cast<UINT>(SendMessageW(h, BM_GETCHECK, 0, 0)) : 0;
}

// The update rectangle and region are ignored; the whole window is treated as changed.
BOOL RedrawWindow(HWND hwnd, const RECT*, void*, UINT flags) {
    Window* w = live(hwnd);
    if (!w) return FALSE;
    {
        CallScope scope;  // painting happens when the outermost call ends
        // Without RDW_INVALIDATE nothing is marked. With RDW_NOCHILDREN only this window is
        // marked; otherwise its direct children are marked too.
        if (flags & RDW_INVALIDATE) {
            w->invalid = true;
            if (!(flags & RDW_NOCHILDREN)) mdlx::win::invalidate(*w);
        }
    }
    // RDW_UPDATENOW paints before it returns, also from a handler that runs inside another
    // call (a button's click): what changed is shown now, and the person can act on it.
    if (flags & RDW_UPDATENOW) mdlx::win::resumeCallScopes(mdlx::win::suspendCallScopes());
    return TRUE;
}

// Marks the window without opening a scope, so painting waits until the next outermost scope ends.
// The rect and erase arguments are ignored.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    Window* w = live(hwnd);
    if (!w) return FALSE;
    mdlx::win::invalidate(*w);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!live(hwnd)) return FALSE;
    // The scope does all the work. As the outermost call it flushes pending painting on return;
    // nested inside another call, it waits for that call to end.
    CallScope scope;
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = live(hwnd);
    if (!w || !rect) return FALSE;
    *rect = screenRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = live(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = live(hwnd);
    if (!w) return FALSE;
    // No WM_MOVE or WM_SIZE is sent and no change line is noted.
    w->rect = RECT{x, y, x + width, y + height};
    if (repaint) mdlx::win::invalidate(*w);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    Window* w = live(hwnd);
    if (!w || !placement) return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // Only shown or hidden is reported. Minimized and maximized positions are -1,-1.
    placement->showCmd = w->visible ? SW_SHOWNORMAL : SW_HIDE;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    Window* w = live(hwnd);
    if (!w) return FALSE;
    // The caller must set length. Only rcNormalPosition is applied; showCmd and flags are ignored.
    if (!placement || placement->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    w->rect = placement->rcNormalPosition;
    return TRUE;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!live(hwnd)) return FALSE;
    // The fault is checked after the handle, so a dead handle still reports
    // ERROR_INVALID_WINDOW_HANDLE.
    if (mdlx::fault::shouldFail("DestroyWindow")) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return mdlx::win::destroyWindowRecord(hwnd) ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    // A single cursor is kept for the whole host. Each call returns the one set before it, which
    // is null on the first call.
    static HCURSOR current = nullptr;
    HCURSOR old = current;
    current = cursor;
    return old;
}

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (mdlx::fault::shouldFail("LoadCursorW")) return nullptr;
    // Cursors have no pictures here: each (instance, id) is a distinct token.
    static std::uintptr_t cursors[64][2];
    static int count = 0;
    // Pairs are compared by raw pointer value, so a string name matches by its address, not by its
    // text.
    auto key = reinterpret_cast<std::uintptr_t>(instance);
    auto id = reinterpret_cast<std::uintptr_t>(name);
    for (int i = 0; i < count; ++i)
        if (cursors[i][0] == key && cursors[i][1] == id)
            return reinterpret_cast<HCURSOR>(0x7000 + i * 4);
    // Once 64 pairs are stored, new pairs get null while known pairs still resolve.
    if (count == 64) return nullptr;
    cursors[count][0] = key;
    cursors[count][1] = id;
    return reinterpret_cast<HCURSOR>(0x7000 + 4 * count++);
}

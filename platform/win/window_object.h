// What a layer above the window table attaches to a window to take its messages.
//
// Subclassing a window in Win32 replaces its window procedure; here a window record holds at
// most one attached object, and every message sent to the window goes to that object in place
// of the built-in behaviour of the window's kind (which the object may still ask for through
// the window table's defaultWindowProc). MFC attaches its CWnd objects this way, so the window
// table knows nothing of MFC.
//
// The table keeps a plain pointer: an object that goes before its window detaches itself
// first. When the window is destroyed the table tells the object twice: `windowDetached`
// before the record goes (the object drops its handle) and `windowDestroyed` after it is gone,
// last of all, when the object may delete itself.
#pragma once

#include "win/types.h"

namespace mdlx::win {

class WindowObject {
public:
    // A message sent to the window the object is attached to.
    virtual LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window is being destroyed: the object is no longer attached to it.
    virtual void windowDetached() = 0;
    // The window's record is gone; the object may delete itself.
    virtual void windowDestroyed() = 0;

protected:
    ~WindowObject() = default;
};

}  // namespace mdlx::win

// The host's main window handle. The headless window system gives the real window object;
// until it exists this is a fixed non-null token.
#include "arx/main_window.h"

HWND adsw_acadMainWnd() {
    static int token;
    return reinterpret_cast<HWND>(&token);
}

// The host's main window handle: the main frame of the headless window table.
#include "arx/editor/main_window.h"

#include "win/window_table.h"

HWND adsw_acadMainWnd() {
    return mdlx::win::mainFrame();
}

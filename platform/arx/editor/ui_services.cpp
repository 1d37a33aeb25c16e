// Colour table, file dialog, user break and resource instance of the host.
#include "arx/editor/ui_services.h"

#include "arx/lisp/list_texts.h"
#include "arx/lisp/resbuf_internal.h"
#include "core/fault.h"
#include "win/resources.h"
#include "win/user.h"
#include "win/window_table.h"

namespace {

// The user asks each modeless window it is shown whether it keeps the focus with the host's
// message.
const bool keepFocusHandedOver = (mdlx::win::user().setKeepFocusMessage(WM_ACAD_KEEPFOCUS), true);

// Shades of the hue rows 10..249: full and half saturation at five brightness levels.
constexpr int kBrightness[5] = {255, 165, 127, 76, 38};

int scaled(int component, int brightness) {
    return (component * brightness + 127) / 255;
}

COLORREF hueColor(int index) {
    int row = (index - 10) / 10;  // 0..23, 15 degrees apart
    int shade = (index - 10) % 10;
    int brightness = kBrightness[shade / 2];
    bool pastel = (shade % 2) == 1;
    // Components at full brightness from the hue in steps of a quarter of 60 degrees.
    auto ramp = [](int quarters) { return quarters >= 4 ? 255 : quarters * 255 / 4; };
    int sector = row / 4, step = row % 4;
    int c[3] = {0, 0, 0};  // r g b as quarters 0..4
    switch (sector) {
        case 0:
            c[0] = 4;
            c[1] = step;
            c[2] = 0;
            break;  // red -> yellow
        case 1:
            c[0] = 4 - step;
            c[1] = 4;
            c[2] = 0;
            break;  // yellow -> green
        case 2:
            c[0] = 0;
            c[1] = 4;
            c[2] = step;
            break;  // green -> cyan
        case 3:
            c[0] = 0;
            c[1] = 4 - step;
            c[2] = 4;
            break;  // cyan -> blue
        case 4:
            c[0] = step;
            c[1] = 0;
            c[2] = 4;
            break;  // blue -> magenta
        default:
            c[0] = 4;
            c[1] = 0;
            c[2] = 4 - step;
            break;  // magenta -> red
    }
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        int full = ramp(c[i]);
        int value = pastel ? 127 + (c[i] >= 4 ? 128 : c[i] * 32) : full;
        rgb[i] = scaled(value, brightness);
    }
    return RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
}

}  // namespace

DWORD acedGetRGB(int colorIndex) {
    static const COLORREF basic[10] = {RGB(0, 0, 0),      RGB(255, 0, 0),     RGB(255, 255, 0),
                                       RGB(0, 255, 0),    RGB(0, 255, 255),   RGB(0, 0, 255),
                                       RGB(255, 0, 255),  RGB(255, 255, 255), RGB(128, 128, 128),
                                       RGB(192, 192, 192)};
    static const BYTE greys[6] = {51, 80, 105, 130, 190, 255};
    if (colorIndex >= 1 && colorIndex <= 9) return basic[colorIndex];
    if (colorIndex >= 10 && colorIndex <= 249) return hueColor(colorIndex);
    if (colorIndex >= 250 && colorIndex <= 255) {
        BYTE g = greys[colorIndex - 250];
        return RGB(g, g, g);
    }
    return RGB(0, 0, 0);
}

int acedGetFileD(const wchar_t* title, const wchar_t* defawlt, const wchar_t* ext, int flags,
                 resbuf* result) {
    if (mdlx::fault::shouldFail("acedGetFileD") || !result) return RTERROR;
    mdlx::win::FilePickerRequest request;
    request.title = title ? title : L"";
    request.initialPath = defawlt ? defawlt : L"";
    request.defaultExtension = ext ? ext : L"";
    request.save = (flags & 1) != 0;
    std::optional<std::wstring> chosen = mdlx::win::user().pickFile(request);
    if (!chosen) return RTCAN;
    std::wstring path = *chosen;
    // Without flag 4 a typed name without an extension takes the dialog's extension.
    if (!(flags & 4) && !request.defaultExtension.empty()) {
        auto slash = path.find_last_of(L"\\/");
        auto dot = path.find_last_of(L'.');
        if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
            path += L"." + request.defaultExtension;
    }
    result->rbnext = nullptr;
    result->restype = RTSTR;
    result->resval.rstring = mdlx::arx::dupText(path.c_str());
    return RTNORM;
}

void acutDelString(wchar_t*& text) {
    mdlx::arx::releaseText(text);  // a text of the heap or of a list's block
    text = nullptr;
}

int acedUsrBrk() {
    return mdlx::win::takeKey(VK_ESCAPE) || mdlx::win::takeKey(VK_CANCEL) ? 1 : 0;
}

HINSTANCE acedGetAcadResourceInstance() {
    return mdlx::win::hostResourceInstance();
}

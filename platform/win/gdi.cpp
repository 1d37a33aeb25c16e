// GDI objects and recording device contexts.
#include "win/gdi_internal.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>

#include "core/fault.h"
#include "core/host_state.h"

namespace {

enum class Kind { Brush, Pen, Font };

// The record behind one brush, pen or font handle. Only the fields its kind uses matter: color for
// brushes and pens, nullBrush for the null stock brush, font for fonts.
struct Object {
    Kind kind;
    COLORREF color = 0;
    bool nullBrush = false;
    LOGFONTW font{};
    bool stock = false;
    // Raised by SelectObject through hold and lowered by release; while it is above zero
    // DeleteObject refuses the object.
    int selectedIn = 0;  // number of contexts holding it
};

// One recording device context. Each of the three slots holds the handle last selected for that
// kind. The text colour and background mode are stored and answered but do not change what is
// recorded.
struct Context {
    std::vector<std::wstring>* sink = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

// All GDI state, built on first use. The stock and sysBrushes caches are never cleared and the
// reset keeps stock-flagged objects, so each index keeps one handle for the life of the process.
struct Gdi {
    std::map<HGDIOBJ, Object> objects;
    std::map<HDC, Context> contexts;
    std::uintptr_t next = 0x6000;
    std::map<int, HGDIOBJ> stock;
    std::map<int, HGDIOBJ> sysBrushes;
};

Gdi& gdi() {
    static Gdi g;
    return g;
}

// Objects and contexts take handles from one counter stepping by 8, the first being 0x6008, so an
// object handle never equals a device-context handle.
HGDIOBJ newHandle() {
    gdi().next += 8;
    return reinterpret_cast<HGDIOBJ>(gdi().next);
}

HGDIOBJ addObject(const Object& o) {
    HGDIOBJ h = newHandle();
    gdi().objects[h] = o;
    return h;
}

LOGFONTW defaultGuiFont() {
    LOGFONTW f{};
    f.lfHeight = -11;
    f.lfWeight = FW_NORMAL;
    std::wcsncpy(f.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    return f;
}

// Made on first request and cached. An index other than the five listed answers null and caches
// nothing.
HGDIOBJ stockObject(int index) {
    auto& g = gdi();
    auto it = g.stock.find(index);
    if (it != g.stock.end()) return it->second;
    Object o{};
    switch (index) {
        case WHITE_BRUSH:
            o.kind = Kind::Brush;
            o.color = RGB(255, 255, 255);
            break;
        case BLACK_BRUSH:
            o.kind = Kind::Brush;
            o.color = RGB(0, 0, 0);
            break;
        case NULL_BRUSH:
            o.kind = Kind::Brush;
            o.nullBrush = true;
            break;
        case BLACK_PEN:
            o.kind = Kind::Pen;
            o.color = RGB(0, 0, 0);
            break;
        case DEFAULT_GUI_FONT:
            o.kind = Kind::Font;
            o.font = defaultGuiFont();
            break;
        default:
            return nullptr;
    }
    // The stock flag keeps the object from DeleteObject, from the reset and from liveGdiObjects.
    o.stock = true;
    HGDIOBJ h = addObject(o);
    g.stock[index] = h;
    return h;
}

Context* contextOf(HDC dc) {
    auto it = gdi().contexts.find(dc);
    return it == gdi().contexts.end() ? nullptr : &it->second;
}

void record(Context& c, const std::wstring& line) {
    if (c.sink) c.sink->push_back(line);
}

// A null or unknown handle, as in an empty slot, does nothing; the count never goes below zero.
void release(HGDIOBJ h) {
    auto it = gdi().objects.find(h);
    if (it != gdi().objects.end() && it->second.selectedIn > 0) --it->second.selectedIn;
}

void hold(HGDIOBJ h) {
    auto it = gdi().objects.find(h);
    if (it != gdi().objects.end()) ++it->second.selectedIn;
}

// Text for the transcript: "none" for the null brush and also for a handle that is no longer an
// object, otherwise the brush colour.
std::wstring brushText(HGDIOBJ brush) {
    auto it = gdi().objects.find(brush);
    if (it == gdi().objects.end() || it->second.nullBrush) return L"none";
    return mdlx::win::colorText(it->second.color);
}

// Objects made by the Create calls die with the host; stock objects stay.
const bool registered =
    (mdlx::hoststate::registerReset(5,
                               [](const mdlx::hoststate::Config&) {
                                   // Contexts are cleared first, so no stock object can still be
                                   // selected and their counts are zeroed; objects made by the
                                   // Create calls are erased whatever their count.
                                   auto& g = gdi();
                                   g.contexts.clear();
                                   for (auto it = g.objects.begin(); it != g.objects.end();) {
                                       if (it->second.stock) {
                                           it->second.selectedIn = 0;
                                           ++it;
                                       } else {
                                           it = g.objects.erase(it);
                                       }
                                   }
                               }),
     true);

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
    if (mdlx::fault::shouldFail("CreateSolidBrush")) return nullptr;
    Object o{};
    o.kind = Kind::Brush;
    o.color = color;
    return static_cast<HBRUSH>(addObject(o));
}

DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNTEXT:
            return RGB(0, 0, 0);
        case COLOR_HOTLIGHT:
            return RGB(0, 102, 204);
        default:
            return RGB(0, 0, 0);
    }
}

// Cached per index and flagged stock like the stock objects, so they cannot be deleted and survive
// a reset. An index GetSysColor does not know gets a black brush.
HBRUSH GetSysColorBrush(int index) {
    auto& g = gdi();
    auto it = g.sysBrushes.find(index);
    if (it != g.sysBrushes.end()) return static_cast<HBRUSH>(it->second);
    Object o{};
    o.kind = Kind::Brush;
    o.color = GetSysColor(index);
    o.stock = true;
    HGDIOBJ h = addObject(o);
    g.sysBrushes[index] = h;
    return static_cast<HBRUSH>(h);
}

HGDIOBJ GetStockObject(int index) {
    return stockObject(index);
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font || mdlx::fault::shouldFail("CreateFontIndirectW")) return nullptr;
    Object o{};
    o.kind = Kind::Font;
    o.font = *font;
    return static_cast<HFONT>(addObject(o));
}

// A font copies its LOGFONTW; a brush or pen copies only its COLORREF. A null buffer asks for the
// size, and a buffer smaller than that size copies nothing and answers 0.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    auto it = gdi().objects.find(object);
    if (it == gdi().objects.end()) return 0;
    if (it->second.kind == Kind::Font) {
        if (!buffer) return sizeof(LOGFONTW);
        if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
        std::memcpy(buffer, &it->second.font, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    }
    if (!buffer) return sizeof(COLORREF);
    if (size < static_cast<int>(sizeof(COLORREF))) return 0;
    std::memcpy(buffer, &it->second.color, sizeof(COLORREF));
    return sizeof(COLORREF);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Context* c = contextOf(dc);
    auto it = gdi().objects.find(object);
    if (!c || it == gdi().objects.end()) return nullptr;
    // The slot follows the object's kind, so selecting a font replaces only the font and leaves
    // the brush and pen in place.
    HGDIOBJ* slot = it->second.kind == Kind::Brush ? &c->brush
                    : it->second.kind == Kind::Pen ? &c->pen
                                                   : &c->font;
    HGDIOBJ previous = *slot;
    // The old object is released before the new one is held, so selecting the object already in
    // the slot leaves its count unchanged.
    release(previous);
    *slot = object;
    hold(object);
    return previous;
}

// Only objects made by the Create calls and selected nowhere are erased. The handle is then
// unknown, so a later SelectObject with it answers null.
BOOL DeleteObject(HGDIOBJ object) {
    auto it = gdi().objects.find(object);
    if (it == gdi().objects.end() || it->second.stock || it->second.selectedIn > 0) return FALSE;
    gdi().objects.erase(it);
    return TRUE;
}

// Records one line from the current brush and the four coordinates, e.g. the white stock brush
// with 0,0,40,19 gives "fill RGB(255,255,255) 0,0-40,19".
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Context* c = contextOf(dc);
    if (!c) return FALSE;
    record(*c, L"fill " + brushText(c->brush) + L" " + std::to_wstring(left) + L"," +
                   std::to_wstring(top) + L"-" + std::to_wstring(right) + L"," +
                   std::to_wstring(bottom));
    return TRUE;
}

// The brush comes from the argument, not from the context, and is neither selected nor held.
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Context* c = contextOf(dc);
    if (!c || !rect) return FALSE;
    record(*c, L"fill " + brushText(brush) + L" " + std::to_wstring(rect->left) + L"," +
                   std::to_wstring(rect->top) + L"-" + std::to_wstring(rect->right) + L"," +
                   std::to_wstring(rect->bottom));
    return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    Context* c = contextOf(dc);
    if (!c || !rect) return FALSE;
    std::wstring kind = edge == EDGE_RAISED   ? L"raised"
                        : edge == EDGE_SUNKEN ? L"sunken"
                        : edge == EDGE_ETCHED ? L"etched"
                        : edge == EDGE_BUMP   ? L"bump"
                                              : L"0x" + std::to_wstring(edge);
    // The edge is whole only when all four side bits are set; extra bits beyond BF_RECT do not
    // matter, and any missing side marks it partial.
    record(*c, L"edge " + kind + ((flags & BF_RECT) == BF_RECT ? L"" : L" partial"));
    return TRUE;
}

// An unknown context answers 0xFFFFFFFF and changes nothing.
COLORREF SetTextColor(HDC dc, COLORREF color) {
    Context* c = contextOf(dc);
    if (!c) return 0xFFFFFFFF;
    COLORREF old = c->textColor;
    c->textColor = color;
    return old;
}

// An unknown context answers 0, which neither TRANSPARENT nor OPAQUE uses.
int SetBkMode(HDC dc, int mode) {
    Context* c = contextOf(dc);
    if (!c) return 0;
    int old = c->bkMode;
    c->bkMode = mode;
    return old;
}

namespace mdlx::win {

HDC createRecordingDC(std::vector<std::wstring>* sink) {
    auto h = static_cast<HDC>(newHandle());
    Context c;
    c.sink = sink;
    gdi().contexts[h] = c;
    // Selecting the defaults through SelectObject gives each one hold, so the counts match the
    // slots from the start; the previous slots are null and release ignores them.
    SelectObject(h, stockObject(WHITE_BRUSH));
    SelectObject(h, stockObject(BLACK_PEN));
    SelectObject(h, stockObject(DEFAULT_GUI_FONT));
    return h;
}

// The three slots are released before the context is erased, so objects selected only here become
// deletable again.
void deleteRecordingDC(HDC dc) {
    Context* c = contextOf(dc);
    if (!c) return;
    release(c->brush);
    release(c->pen);
    release(c->font);
    gdi().contexts.erase(dc);
}

COLORREF textColorOf(HDC dc) {
    Context* c = contextOf(dc);
    return c ? c->textColor : 0;
}

HFONT fontOf(HDC dc) {
    Context* c = contextOf(dc);
    return c ? static_cast<HFONT>(c->font) : nullptr;
}

std::wstring colorText(COLORREF color) {
    // The longest result, "RGB(255,255,255)", is 16 characters, well inside the buffer.
    wchar_t buf[32];
    std::swprintf(buf, 32, L"RGB(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color));
    return buf;
}

// Stock objects and system-colour brushes are left out, so the count is 0 once every created
// object is deleted or a reset has run.
int liveGdiObjects() {
    int n = 0;
    for (auto& [h, o] : gdi().objects)
        if (!o.stock) ++n;
    return n;
}

}  // namespace mdlx::win

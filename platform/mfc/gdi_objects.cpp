// The MFC GDI wrappers.
#include "mfc/gdi_objects.h"

#include <map>
#include <memory>

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateSysColorBrush(int index) {
    // A system brush belongs to the system; the wrapper holds a brush of its own colour.
    return Attach(::CreateSolidBrush(GetSysColor(index)));
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
    return Attach(CreateFontIndirectW(font));
}

int CFont::GetLogFont(LOGFONTW* font) const {
    return GetObjectW(m_hObject, sizeof(LOGFONTW), font);
}

namespace {
std::map<HDC, std::unique_ptr<CDC>>& dcs() {
    static std::map<HDC, std::unique_ptr<CDC>> m;
    return m;
}
}  // namespace

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    auto& slot = dcs()[dc];
    if (!slot) slot = std::make_unique<CDC>(dc);
    return slot.get();
}

CFont* CDC::SelectObject(CFont* font) {
    ::SelectObject(m_hDC, font ? font->m_hObject : nullptr);
    return nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    ::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr);
    return nullptr;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
    HBRUSH b = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, r, b);
    ::DeleteObject(b);
}

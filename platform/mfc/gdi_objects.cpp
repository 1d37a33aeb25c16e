// The MFC GDI wrappers.
#include "mfc/gdi_objects.h"

#include <map>
#include <memory>

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A null handle is refused, so a failed create answers FALSE and leaves m_hObject as it was.
    if (!object) return FALSE;
    m_hObject = object;
    return TRUE;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    BOOL ok = ::DeleteObject(m_hObject);
    // Cleared even when GDI refuses, so the destructor never deletes the same handle twice.
    m_hObject = nullptr;
    return ok;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    return Attach(::CreateSolidBrush(color));
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
    return Attach(CreateFontIndirectW(font));
}

namespace {
std::map<HDC, std::unique_ptr<CDC>>& dcs() {
    static std::map<HDC, std::unique_ptr<CDC>> m;
    return m;
}
}  // namespace

// Each handle gets one CDC, made on first request; later calls return the same pointer.
CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    auto& slot = dcs()[dc];
    if (!slot) slot = std::make_unique<CDC>(dc);
    return slot.get();
}

CFont* CDC::SelectObject(CFont* font) {
    ::SelectObject(m_hDC, font ? font->m_hObject : nullptr);
    // Always null, not the previously selected font.
    return nullptr;
}

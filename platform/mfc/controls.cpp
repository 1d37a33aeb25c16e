// Control classes: thin senders of their controls' messages.
#include "mfc/controls.h"

#include "win/window_table.h"

namespace {
LRESULT send(const CWnd* w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // Sent synchronously to the control's own window; the result is the control's answer.
    return ::SendMessageW(w->m_hWnd, message, wParam, lParam);
}
}  // namespace


BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The parent passes WM_DRAWITEM on to the owner-drawn button, whose lParam is the
    // DRAWITEMSTRUCT; TRUE reports it handled.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}


void CProgressCtrl::SetRange32(int low, int high) {
    // PBM_SETRANGE32 takes full 32-bit limits, low in wParam and high in lParam.
    send(this, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}
void CProgressCtrl::GetRange(int& low, int& high) const {
    PBRANGE r{0, 0};
    // wParam TRUE makes the return value the low limit, which is ignored here because the PBRANGE
    // receives both limits.
    send(this, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
    low = r.iLow;
    high = r.iHigh;
}
int CProgressCtrl::GetPos() const {
    return static_cast<int>(send(this, PBM_GETPOS));
}
int CProgressCtrl::SetPos(int pos) {
    // PBM_SETPOS and PBM_DELTAPOS both return the previous position.
    return static_cast<int>(send(this, PBM_SETPOS, static_cast<WPARAM>(pos)));
}
int CProgressCtrl::OffsetPos(int delta) {
    return static_cast<int>(send(this, PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}

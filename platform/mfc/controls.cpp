// Control classes: thin senders of their controls' messages.
#include "mfc/controls.h"

#include "win/window_table.h"

namespace {
LRESULT send(const CWnd* w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(w->m_hWnd, message, wParam, lParam);
}
}  // namespace

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
    HBITMAP old = bitmap_;
    bitmap_ = bitmap;
    return old;
}

int CButton::GetCheck() const {
    return static_cast<int>(send(this, BM_GETCHECK));
}
void CButton::SetCheck(int check) {
    send(this, BM_SETCHECK, static_cast<WPARAM>(check));
}
UINT CButton::GetState() const {
    return static_cast<UINT>(send(this, BM_GETCHECK));
}

void CButton::SetButtonStyle(UINT style, BOOL) {
    mdlx::win::Window* w = mdlx::win::findWindow(m_hWnd);
    if (!w) return;
    w->style = (w->style & ~BS_TYPEMASK) | (style & BS_TYPEMASK);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CEdit::LimitText(int chars) {
    send(this, EM_LIMITTEXT, static_cast<WPARAM>(chars));
}
UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(send(this, EM_GETLIMITTEXT));
}
void CEdit::SetSel(int start, int end, BOOL) {
    send(this, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}
void CEdit::SetReadOnly(BOOL readOnly) {
    if (readOnly)
        ModifyStyle(0, ES_READONLY);
    else
        ModifyStyle(ES_READONLY, 0);
}

void CProgressCtrl::SetRange(short low, short high) {
    send(this, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)));
}
void CProgressCtrl::SetRange32(int low, int high) {
    send(this, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}
void CProgressCtrl::GetRange(int& low, int& high) const {
    PBRANGE r{0, 0};
    send(this, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
    low = r.iLow;
    high = r.iHigh;
}
int CProgressCtrl::GetPos() const {
    return static_cast<int>(send(this, PBM_GETPOS));
}
int CProgressCtrl::SetPos(int pos) {
    return static_cast<int>(send(this, PBM_SETPOS, static_cast<WPARAM>(pos)));
}
int CProgressCtrl::OffsetPos(int delta) {
    return static_cast<int>(send(this, PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}
int CProgressCtrl::SetStep(int step) {
    return static_cast<int>(send(this, PBM_SETSTEP, static_cast<WPARAM>(step)));
}
int CProgressCtrl::StepIt() {
    return static_cast<int>(send(this, PBM_STEPIT));
}

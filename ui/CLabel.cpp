// The hyperlink label of the About dialog.
#include "CLabel.h"

#include "win/shell.h"

// The reflected WM_CTLCOLOR lets the control pick its own colours and font instead of leaving them
// to its parent.
BEGIN_MESSAGE_MAP(CLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CLabel::CLabel() : textColor_(GetSysColor(COLOR_WINDOWTEXT)) {
    background_.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // The default GUI font is copied into logFont_ so that single fields, such as the underline,
    // can be changed and the font rebuilt from the copy.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont_, &logFont_);
    font_.CreateFontIndirect(&logFont_);
}

// The font and the brush are deleted by their own objects.
CLabel::~CLabel() = default;

CLabel& CLabel::SetLink(BOOL link) {
    link_ = link;
    if (link)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF color) {
    textColor_ = color;
    RedrawWindow();
    return *this;
}

CLabel& CLabel::SetFontUnderline(BOOL underline) {
    logFont_.lfUnderline = underline ? 1 : 0;
    ReconstructFont();
    RedrawWindow();
    return *this;
}

CLabel& CLabel::SetLinkCursor(HCURSOR cursor) {
    cursor_ = cursor;
    return *this;
}

// The old font is deleted first so that the same CFont can hold the rebuilt one.
void CLabel::ReconstructFont() {
    font_.DeleteObject();
    font_.CreateFontIndirect(&logFont_);
}

HBRUSH CLabel::CtlColor(CDC* dc, UINT) {
    dc->SelectObject(&font_);
    dc->SetTextColor(textColor_);
    dc->SetBkMode(TRANSPARENT);
    // The text is drawn transparently on the button-face brush made in the constructor.
    return background_;
}

void CLabel::OnLButtonDown(UINT flags, CPoint point) {
    CString text;
    GetWindowText(text);
    // A static control gets clicks only with SS_NOTIFY, which SetLink sets; the whole window text
    // is handed to the shell to open.
    ShellExecuteW(nullptr, L"open", text, nullptr, nullptr, SW_SHOWNORMAL);
    CStatic::OnLButtonDown(flags, point);
}

BOOL CLabel::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (cursor_) {
        ::SetCursor(cursor_);
        return TRUE;
    }
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

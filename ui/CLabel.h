// CLabel: a static text control that can show itself as a hyperlink (its own colour,
// font and cursor) and opens its own text with the shell when clicked.
#pragma once

#include "mfc/controls.h"
#include "mfc/gdi_objects.h"

class CLabel : public CStatic {
public:
    CLabel();
    ~CLabel() override;

    // Link on: the control receives clicks (SS_NOTIFY) and opens its text when clicked.
    CLabel& SetLink(BOOL link);
    CLabel& SetTextColor(COLORREF color);
    CLabel& SetFontUnderline(BOOL underline);
    CLabel& SetLinkCursor(HCURSOR cursor);

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    DECLARE_MESSAGE_MAP()

private:
    void ReconstructFont();

    COLORREF textColor_;
    CBrush background_;
    LOGFONTW logFont_{};
    CFont font_;
    BOOL link_ = FALSE;
    HCURSOR cursor_ = nullptr;
};

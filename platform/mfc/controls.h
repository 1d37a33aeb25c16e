// The MFC control classes the modules bind to dialog controls (DDX_Control,
// SubclassDlgItem): static texts, buttons, edits and progress bars.
#pragma once

#include "mfc/window.h"

class CStatic : public CWnd {
public:
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return bitmap_; }

private:
    HBITMAP bitmap_ = nullptr;
};

class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // Owner-drawn buttons whose parent does not paint them paint themselves here.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
public:
    void LimitText(int chars = 0);
    void SetLimitText(UINT chars) { LimitText(static_cast<int>(chars)); }
    UINT GetLimitText() const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void SetReadOnly(BOOL readOnly = TRUE);
};

class CProgressCtrl : public CWnd {
public:
    void SetRange(short low, short high);
    void SetRange32(int low, int high);
    void GetRange(int& low, int& high) const;
    int GetPos() const;
    int SetPos(int pos);
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
};

// The MFC control classes the modules bind to dialog controls (DDX_Control,
// SubclassDlgItem): static texts, buttons, edits and progress bars.
#pragma once

#include "mfc/window.h"

class CStatic : public CWnd {
public:
    HBITMAP GetBitmap() const { return bitmap_; }

private:
    HBITMAP bitmap_ = nullptr;
};

class CButton : public CWnd {
public:
    // Owner-drawn buttons whose parent does not paint them paint themselves here.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
public:
};

class CProgressCtrl : public CWnd {
public:
    void SetRange32(int low, int high);
    void GetRange(int& low, int& high) const;
    int GetPos() const;
    int SetPos(int pos);
    int OffsetPos(int delta);
};

// CWnd: the MFC object of a headless window.
//
// A CWnd is attached to one record of the window table (m_hWnd). Its calls act on that
// record through the Win32 calls of win/window_messages.h; messages sent to the window
// reach WindowProc, which looks through the object's message map and falls back to the
// window's built-in behaviour. A CWnd that FromHandle makes for a window nobody attached
// lives as long as that window. The object is attached to its record as a window object
// (win/window_object.h), which is how the window table reaches it.
#pragma once

#include "mfc/cstring.h"
#include "mfc/message_map.h"
#include "win/window_object.h"

class CDataExchange;
class CFont;

class CWnd : public CCmdTarget, private mdlx::win::WindowObject {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    // The object of a window handle: the attached one, or one made for it. Null for a null
    // or dead handle.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    CWnd* GetDlgItem(int id) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL ShowWindow(int command);
    void GetWindowText(CString& text) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL SetForegroundWindow();
    BOOL RedrawWindow(LPCRECT update = nullptr, void* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void Invalidate(BOOL erase = TRUE);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    void GetWindowRect(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    CWnd* SetFocus();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual BOOL DestroyWindow();

    // The message machinery.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The built-in behaviour for the message being handled now.
    LRESULT Default();
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    virtual void DoDataExchange(CDataExchange* dx) {}
    virtual void PostNcDestroy() {}
    // A message the parent reflected to this control; TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Handlers with a default behaviour that derived handlers call.
    afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT dis);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

private:
    // The window table's side: messages go to WindowProc; at the window's end m_hWnd is
    // dropped, then PostNcDestroy runs.
    LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void windowDetached() override;
    void windowDestroyed() override;

    friend class CDialog;
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    CurrentMessage current_{0, 0, 0};
    CFont* font_ = nullptr;
};

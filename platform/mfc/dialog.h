// CDialog: modal and modeless dialogs built from the current module's templates.
//
// DoModal builds the dialog from its template (looked up among the resources of the module
// that is MFC's current resource handle), sends WM_INITDIALOG (OnInitDialog, which fills
// the controls with UpdateData(FALSE)), shows it and hands it to the scripted user, whose
// actions run the handlers until one of them ends the dialog. Create builds a modeless
// dialog that stays until DestroyWindow; the user sees it and its changes.
#pragma once

#include "mfc/data_exchange.h"
#include "mfc/window.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // IDOK, IDCANCEL or what EndDialog gave; -1 when the dialog cannot be built (no such
    // template in the current resources, or fault "CDialog::DoModal").
    virtual INT_PTR DoModal();
    // Builds the modeless dialog and shows it when its template is visible. FALSE when it
    // cannot be built (as DoModal, fault "CDialog::Create").
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends a modal dialog with `result` (DoModal then returns it); hides a modeless one.
    void EndDialog(int result);
    virtual BOOL OnInitDialog();

    void GotoDlgCtrl(CWnd* control);

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()

private:
    bool build(UINT templateId, CWnd* parent, bool modal, const char* faultPoint);
    LRESULT HandleInitDialog(WPARAM, LPARAM);
};

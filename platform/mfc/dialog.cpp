// CDialog: building from templates, the modal run with the scripted user, modeless windows.
#include "mfc/dialog.h"

#include "core/fault.h"
#include "mfc/extension_module.h"
#include "win/user.h"
#include "win/window_table.h"

namespace {

// Recovers the integer id packed by MAKEINTRESOURCE; a string name gives 0.
UINT templateIdOf(LPCTSTR name) {
    return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)) : 0;
}

// The first control that takes the focus when a dialog opens.
HWND firstTabStop(HWND dialog) {
    // Scans the children in creation order for the first one that has WS_TABSTOP and is enabled
    // and visible.
    mdlx::win::Window* d = mdlx::win::findWindow(dialog);
    if (!d) return nullptr;
    for (HWND c : d->children) {
        mdlx::win::Window* w = mdlx::win::findWindow(c);
        if (w && (w->style & WS_TABSTOP) && w->enabled && w->visible) return c;
    }
    return nullptr;
}

}  // namespace

// OK and Cancel go to the virtual OnOK and OnCancel; WM_INITDIALOG reaches OnInitDialog through
// HandleInitDialog.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDHelp(templateId), m_pParentWnd(parent) {
    m_lpszTemplateName = MAKEINTRESOURCE(templateId);
}

// The fault check comes first, and a dialog that already has a window is refused. The template
// comes from the current resource handle. modal is set and m_nModalResult reset before
// WM_INITDIALOG. OnInitDialog may end or destroy the dialog, so its existence is checked again,
// and a dialog destroyed during init answers false.
bool CDialog::build(UINT templateId, CWnd* parent, bool modal, const char* faultPoint) {
    if (mdlx::fault::shouldFail(faultPoint)) return false;
    if (m_hWnd) return false;
    HMODULE resources = AfxGetResourceHandle();
    const mdlx::win::DialogTemplate* tpl =
        mdlx::win::findDialogTemplate(resources, static_cast<int>(templateId));
    if (!tpl) {
        mdlx::win::user().note(L"(dialog " + std::to_wstring(templateId) +
                               L" cannot be built: not in the selected resources)");
        return false;
    }
    HWND owner = parent && parent->m_hWnd ? parent->m_hWnd : mdlx::win::mainFrame();
    mdlx::win::Window& w = mdlx::win::createDialogWindow(*tpl, owner);
    w.modal = modal;
    Attach(w.handle);
    if (tpl->style & DS_CENTER) CenterWindow();
    m_nModalResult = -1;
    HWND self = m_hWnd;
    LRESULT focusDefault = ::SendMessageW(self, WM_INITDIALOG, 0, 0);
    // TRUE from OnInitDialog asks for the focus on the first tab stop.
    if (focusDefault && mdlx::win::findWindow(self))
        if (HWND first = firstTabStop(self)) ::SetFocus(first);
    return mdlx::win::findWindow(self) != nullptr;
}

// The owner's enabled state is read before building, so only an owner that was enabled is enabled
// again. A dialog ended in OnInitDialog is never shown. The result comes from the window, or from
// m_nModalResult when a handler destroyed it: EndDialog(IDCANCEL) in OnInitDialog returns IDCANCEL
// without a run.
INT_PTR CDialog::DoModal() {
    UINT id = m_nIDHelp ? m_nIDHelp : templateIdOf(m_lpszTemplateName);
    mdlx::win::CallScope scope;
    HWND owner =
        m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->m_hWnd : mdlx::win::mainFrame();
    bool ownerWasEnabled = ::IsWindowEnabled(owner);
    if (!build(id, m_pParentWnd, true, "CDialog::DoModal")) return -1;
    HWND self = m_hWnd;
    mdlx::win::Window* w = mdlx::win::findWindow(self);
    if (w && !w->ended) {
        if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
        ::ShowWindow(self, SW_SHOW);
        ::SetForegroundWindow(self);
        mdlx::win::user().runModal(self);
        if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    }
    w = mdlx::win::findWindow(self);
    int result = w ? w->result : m_nModalResult;
    if (w) {
        ::DestroyWindow(self);
    }
    ::SetForegroundWindow(owner);
    return result;
}

// A null parent keeps the earlier m_pParentWnd. The template is looked up again to read its
// WS_VISIBLE.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    mdlx::win::CallScope scope;
    if (parent) m_pParentWnd = parent;
    if (!build(templateId, m_pParentWnd, false, "CDialog::Create")) return FALSE;
    mdlx::win::Window* w = mdlx::win::findWindow(m_hWnd);
    const mdlx::win::DialogTemplate* tpl =
        mdlx::win::findDialogTemplate(AfxGetResourceHandle(), static_cast<int>(templateId));
    if (w && tpl && (tpl->style & WS_VISIBLE)) ::ShowWindow(m_hWnd, SW_SHOW);
    return TRUE;
}

// m_nModalResult is kept even without a window. The ended flag lets runModal return; a modeless
// dialog is hidden, not destroyed.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    mdlx::win::Window* w = mdlx::win::findWindow(m_hWnd);
    if (!w) return;
    mdlx::win::CallScope scope;
    w->result = result;
    if (w->modal) {
        w->ended = true;
    } else {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// A failed validation has already moved the focus, and the dialog stays open.
void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) ::SetFocus(control->m_hWnd);
}

// The BOOL from OnInitDialog becomes the LRESULT that build tests for focusing the first tab stop.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

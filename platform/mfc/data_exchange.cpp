// DDX and DDV routines with the standard validation messages.
#include "mfc/data_exchange.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "mfc/window.h"
#include "win/message_box.h"
#include "win/user.h"
#include "win/window_table.h"

namespace {

// The caption of AfxMessageBox: the application's title.
constexpr const wchar_t* kApplicationTitle = L"mdlx";

// Shows the message and then Fail throws, so code after a refusal never runs in its caller.
void refuse(CDataExchange* dx, const std::wstring& text) {
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

// Allocates n + 1 because GetWindowTextW writes a terminator, then cuts the string back to n.
std::wstring controlText(HWND h) {
    int n = GetWindowTextLengthW(h);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    GetWindowTextW(h, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Sets the text only when it differs, so an edit sends no change notice for nothing.
void setControlText(HWND h, const std::wstring& text) {
    if (controlText(h) != text) SetWindowTextW(h, text.c_str());
}

// True when only white space remains, so "12  " is accepted and "12abc" is refused.
bool onlySpaceFrom(const wchar_t* p) {
    while (*p && std::iswspace(static_cast<wint_t>(*p))) ++p;
    return *p == 0;
}

// Blank text is refused rather than taken as 0. errno is cleared first so only this call's ERANGE
// counts ("1e999" is refused). out is untouched on failure.
bool parseDouble(const std::wstring& text, double& out) {
    const wchar_t* s = text.c_str();
    while (*s && std::iswspace(static_cast<wint_t>(*s))) ++s;
    if (!*s) return false;
    wchar_t* end = nullptr;
    errno = 0;
    double v = std::wcstod(s, &end);
    if (end == s || errno == ERANGE || !onlySpaceFrom(end)) return false;
    out = v;
    return true;
}

// %.*g with DBL_DIG digits prints 1e10 as "10000000000" and 0.1 as "0.1".
std::wstring formatReal(double v, int digits) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.*g", digits, v);
    return buf;
}

}  // namespace

// The owner is the top-level window of the focus, else the foreground window. The help id is not
// used.
int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    HWND owner = mdlx::win::topLevelOf(GetFocus());
    if (!owner) owner = GetForegroundWindow();
    return MessageBoxW(owner, text, kApplicationTitle, type);
}

// With no dialog or no such control, it logs a note and throws without moving the focus. Otherwise
// it remembers the control and clears the edit flag.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = m_pDlgWnd ? GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!h) {
        mdlx::win::user().note(L"  (data exchange: no control " + std::to_wstring(id) + L")");
        throw CUserException();
    }
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

// Marks the control as an edit, so Fail selects its text and DDV_MaxChars may set its limit.
HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

// The focus moves and the text is selected only while saving; the exception is thrown in every
// case.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = controlText(h);
    else
        setControlText(h, value.str());
}

// A refusal throws before the assignment, so value keeps its old content.
void DDX_Text(CDataExchange* dx, int id, double& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!parseDouble(controlText(h), v)) refuse(dx, L"Please enter a number.");
        value = v;
    } else {
        setControlText(h, formatReal(value, DBL_DIG));
    }
}

// The saved value is whatever BM_GETCHECK answers. Values outside 0..2 are shown as unchecked (0).
void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(h, BM_GETCHECK, 0, 0));
    else
        SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// Walks the parent's children in order from the first button up to the next WS_GROUP control,
// numbering only radio buttons. The copy of the children keeps the loop steady while messages are
// sent. While saving, the last checked button wins and none leaves -1. While loading, -1 unchecks
// them all. A control without a known parent exchanges nothing.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND first = dx->PrepareCtrl(id);
    mdlx::win::Window* w = mdlx::win::findWindow(first);
    mdlx::win::Window* parent = w ? mdlx::win::findWindow(w->parent) : nullptr;
    if (!parent) return;
    if (dx->m_bSaveAndValidate) value = -1;
    std::vector<HWND> kids = parent->children;
    bool started = false;
    int index = 0;
    for (HWND k : kids) {
        mdlx::win::Window* c = mdlx::win::findWindow(k);
        if (!c) continue;
        if (!started) {
            if (k != first) continue;
            started = true;
        } else if (c->style & WS_GROUP) {
            break;
        }
        if (c->kind != mdlx::win::WindowKind::RadioButton) continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessageW(k, BM_GETCHECK, 0, 0)) value = index;
        } else {
            SendMessageW(k, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// An already attached control is skipped, so repeated UpdateData calls do not subclass it again.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    control.SubclassWindow(h);
}

// Acts on the last prepared control, so it must follow the DDX_Text of the same id. Saving refuses
// text that is too long; loading sets EM_LIMITTEXT, but only when that control is an edit.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (dx->m_bSaveAndValidate) {
        if (value.GetLength() > maxChars) {
            CString text;
            text.Format(L"Enter no more than %d characters.", maxChars);
            refuse(dx, text.str());
        }
    } else if (dx->m_hWndLastControl && dx->m_bEditLastControl) {
        SendMessageW(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

// Checks only while saving. NaN fails both comparisons, so it is refused.
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue) {
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    refuse(dx, L"Enter a number between " + formatReal(minValue, DBL_DIG) + L" and " +
                   formatReal(maxValue, DBL_DIG) + L".");
}

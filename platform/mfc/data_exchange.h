// Dialog data exchange: moving values between a dialog's fields and its controls, and
// checking them on the way in.
//
// UpdateData(FALSE) fills the controls from the fields; UpdateData(TRUE) takes the fields
// from the controls and validates them. A value that cannot be taken or is out of range is
// refused with the platform's standard message box ("Please enter a number.", "Enter a
// number between 0 and 10000000000.", "Enter no more than 260 characters."); the keyboard
// focus goes back to the control, UpdateData answers FALSE and a dialog's OK stays open.
#pragma once

#include "mfc/cstring.h"
#include "win/types.h"

class CWnd;

// Thrown by CDataExchange::Fail and caught by UpdateData.
class CUserException {};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control `id` (remembered as the last one, for Fail and the DDV checks). A missing
    // control is a programming error of the dialog: it is reported and the exchange fails.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Gives up the exchange: the focus goes to the last control and UpdateData answers FALSE.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// `id` is the first radio button of its group (the one with WS_GROUP); value is the index
// of the checked button in the group, -1 when none is checked.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Attaches `control` to the control `id` the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);

// The application's message box (caption: the application title), owned by the window
// the user is working in.
int AfxMessageBox(LPCTSTR text, UINT type = 0, UINT helpId = 0);

// The warning about many open drawings.
#include "clsDialogManyDwgs.h"

#include "resource.h"

clsDialogManyDwgs::clsDialogManyDwgs(CWnd* parent) : CDialog(IDD_MANY_DWGS, parent) {}

// DDX_Check sets m_dontWarn to 1 when the box is ticked at OK, and to 0 when it is clear.
void clsDialogManyDwgs::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MANY_TEXT, m_text);
    DDX_Check(dx, IDC_DONT_WARN, m_dontWarn);
}

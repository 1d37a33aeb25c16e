// A hyperlink label as a module writes one: a static control subclassed onto a dialog
// control that colours itself through the reflected control-colour message and opens its
// text when clicked.
#include <gtest/gtest.h>

#include "arx/editor/main_window.h"
#include "mfc/controls.h"
#include "mfc/gdi_objects.h"
#include "options_dialog.h"
#include "win/shell.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Without SS_NOTIFY, a static control lets mouse clicks pass through to its parent, and
// OnLButtonDown would never run. ModifyStyle needs a window, so makeLink must follow
// SubclassDlgItem.
class LinkLabel : public CStatic {
public:
    void makeLink() {
        ModifyStyle(0, SS_NOTIFY);
        LOGFONTW lf{};
        // The default GUI font is copied with underlining added. The brush paints the background
        // in the button-face colour.
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        lf.lfUnderline = TRUE;
        font_.CreateFontIndirect(&lf);
        brush_.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    }

protected:
    // With reflection, the parent's control-colour message is handled by the label itself. font_
    // and brush_ are members, so the handle it returns stays valid after the call.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT) {
        dc->SelectObject(&font_);
        dc->SetTextColor(RGB(0, 0, 255));
        dc->SetBkMode(TRANSPARENT);
        return brush_;
    }
    // The window text is passed to the shell as the target to open. The click then goes on to
    // CStatic as usual.
    afx_msg void OnLButtonDown(UINT flags, CPoint point) {
        CString text;
        GetWindowText(text);
        ShellExecuteW(nullptr, L"open", text, nullptr, nullptr, SW_SHOWNORMAL);
        CStatic::OnLButtonDown(flags, point);
    }

    DECLARE_MESSAGE_MAP()

private:
    CFont font_;
    CBrush brush_;
};

BEGIN_MESSAGE_MAP(LinkLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class AboutDialog : public OptionsDialog {
public:
    using OptionsDialog::OptionsDialog;
    LinkLabel link;

protected:
    BOOL OnInitDialog() override {
        // The base OnInitDialog runs first so that control 1148 exists before it is subclassed.
        OptionsDialog::OnInitDialog();
        link.SubclassDlgItem(1148, this);
        link.makeLink();
        return TRUE;
    }
};

class LinkLabelTest : public UiTest {};

TEST_F(LinkLabelTest, ColoursItselfAndOpensItsTextWhenClicked) {
    AboutDialog dlg(CWnd::FromHandle(adsw_acadMainWnd()));
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        ASSERT_EQ(d.drawing(1148).size(), 1u);
        EXPECT_EQ(d.drawing(1148)[0], L"text RGB(0,0,255) underlined");
        EXPECT_TRUE(d.click(1148));
    });
    dlg.DoModal();
    EXPECT_TRUE(user().saw(L"[900] 1148 drawn: text RGB(0,0,255) underlined"));
    EXPECT_TRUE(user().saw(L"[opened] https://example.org"));
}

}  // namespace
}  // namespace mdlx::test

// Modal dialogs with the scripted user: data exchange both ways, validation that keeps the
// dialog open, radio groups and check boxes, keys, focus handlers, resources and faults.
#include <gtest/gtest.h>

#include "arx/editor/main_window.h"
#include "core/fault.h"
#include "mfc/extension_module.h"
#include "options_dialog.h"
#include "win/gdi_internal.h"
#include "win/message_box.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// host() wraps the host's main window handle so it can serve as the parent of every OptionsDialog
// built in these tests.
class DialogTest : public UiTest {
protected:
    CWnd* host() { return CWnd::FromHandle(adsw_acadMainWnd()); }
};

// The fields are set before DoModal so the handler finds them already in the controls. location 2
// checks 1048, the third button of the group that starts at 1046. After OK the edits flow back:
// choosing 1046 gives location 0, and choosing 1132 gives deleteMode 2, its place in the group
// that starts at 1092.
TEST_F(DialogTest, FieldsFillTheControlsAndComeBackFromThem) {
    OptionsDialog dlg(host());
    dlg.precision = 0.001;
    dlg.name = L"abc";
    dlg.xdata = 1;
    dlg.location = 2;
    dlg.deleteMode = 0;
    // The handler runs while the dialog is open, acting as the user. Each of its actions is also
    // written to the transcript that the test checks afterwards.
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        EXPECT_EQ(d.caption(), L"Test - Options");
        EXPECT_EQ(d.text(1002), L"0.001");
        EXPECT_EQ(d.text(1000), L"abc");
        EXPECT_TRUE(d.checked(1089));
        EXPECT_TRUE(d.checked(1048));
        EXPECT_FALSE(d.checked(1046));
        EXPECT_TRUE(d.checked(1092));
        EXPECT_EQ(d.focused(), 1002);  // the first tab stop
        d.type(1002, L"2.5");
        d.type(1000, L"xyz");
        d.check(1089, false);
        d.choose(1046);
        d.choose(1132);
        EXPECT_FALSE(d.checked(1048));  // one radio button per group
        EXPECT_TRUE(d.checked(1092) == false && d.checked(1132));
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.precision, 2.5);
    EXPECT_EQ(dlg.name, L"xyz");
    EXPECT_EQ(dlg.xdata, 0);
    EXPECT_EQ(dlg.location, 0);
    EXPECT_EQ(dlg.deleteMode, 2);
    // Once DoModal returns, the window has been destroyed and the object no longer holds a handle.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(user().saw(L"[dialog 900 \"Test - Options\"]"));
    EXPECT_TRUE(user().saw(L"  radio 1048 (o) \"In &temp\""));
    EXPECT_TRUE(user().saw(L"> type 1002 \"2.5\""));
    EXPECT_TRUE(user().saw(L"[dialog 900 closed: OK]"));
}

// With location -1, DDX_Radio leaves every button of the group unchecked, and reading an unchecked
// group back gives -1 again.
TEST_F(DialogTest, NoRadioButtonCheckedReadsAsMinusOne) {
    OptionsDialog dlg(host());
    dlg.location = -1;
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        for (int id : {1046, 1047, 1048, 1049}) EXPECT_FALSE(d.checked(id));
        d.pressEnter();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.location, -1);
}

struct BadInput {
    const wchar_t* typed;
    const wchar_t* message;
};

class ValidationTest : public DialogTest, public ::testing::WithParamInterface<BadInput> {};

// A failed validation keeps the dialog open and returns the focus to edit 1002, so the handler can
// correct the value. Only the valid "0" closes the dialog, and exactly one message box was shown
// along the way.
TEST_P(ValidationTest, RefusedInputShowsTheStandardMessageAndKeepsTheDialogOpen) {
    OptionsDialog dlg(host());
    dlg.precision = 1;
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        d.type(1002, GetParam().typed);
        d.click(IDOK);
        EXPECT_TRUE(d.isOpen());
        EXPECT_EQ(d.focused(), 1002);
        d.type(1002, L"0");
        d.click(IDOK);
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.precision, 0.0);
    ASSERT_EQ(user().messageBoxes().size(), 1u);
    EXPECT_EQ(user().messageBoxes()[0].text, GetParam().message);
    EXPECT_EQ(user().messageBoxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

// Text that does not parse fully as a number, including an empty field and "1.5x", fails in
// DDX_Text. "-1" and "1e11" parse but fall outside 0..1e10, so DDV_MinMaxDouble refuses them with
// a message that states the range.
INSTANTIATE_TEST_SUITE_P(
    Precision, ValidationTest,
    ::testing::Values(BadInput{L"abc", L"Please enter a number."},
                      BadInput{L"", L"Please enter a number."},
                      BadInput{L"1.5x", L"Please enter a number."},
                      BadInput{L"-1", L"Enter a number between 0 and 10000000000."},
                      BadInput{L"1e11", L"Enter a number between 0 and 10000000000."}));

TEST_F(DialogTest, TypingStopsAtTheLimitAndALongerValueIsRefused) {
    OptionsDialog dlg(host());
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        // DDV_MaxChars(10) also limits the edit, so typing stops after the tenth character.
        d.type(1000, L"abcdefghijklmno");
        EXPECT_EQ(d.text(1000), L"abcdefghij");
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, L"abcdefghij");
    EXPECT_TRUE(user().saw(L"(cut at the limit)"));

    // A value longer than the limit set by the program itself is refused on OK.
    OptionsDialog again(host());
    // The 12-character value is set by the program, so the typing limit never applies to it. OK
    // refuses it and the dialog stays open; when the handler returns with the dialog still open,
    // it is cancelled.
    again.name = L"twelve chars";
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        d.pressEnter();
        EXPECT_TRUE(d.isOpen());
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    ASSERT_FALSE(user().messageBoxes().empty());
    EXPECT_EQ(user().messageBoxes().back().text, L"Enter no more than 10 characters.");
}

// Esc cancels, so the typed text never goes back through DDX into name.
TEST_F(DialogTest, EscAndUnscriptedDialogsCancelAndLeaveTheFields) {
    OptionsDialog dlg(host());
    dlg.name = L"kept";
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        d.type(1000, L"changed");
        d.pressEsc();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.name, L"kept");

    OptionsDialog unscripted(host());
    EXPECT_EQ(unscripted.DoModal(), IDCANCEL);
    // A dialog with no handler registered is closed by a simulated Esc, which appears as the
    // second-to-last transcript entry.
    EXPECT_EQ(user().transcript()[user().transcript().size() - 2], L"> Esc");
}

// The handler captures dlg by reference so it can read the dialog's counters while the dialog
// runs.
TEST_F(DialogTest, FocusAndChangeNotificationsReachTheHandlers) {
    OptionsDialog dlg(host());
    dlg.location = 0;
    user().onDialog(kOptionsDialog, [&](DialogView& d) {
        d.type(1000, L"a");
        EXPECT_EQ(dlg.nameChanges, 1);
        EXPECT_EQ(dlg.nameFocusLost, 0);
        d.click(1089);  // the click takes the focus from the edit
        EXPECT_EQ(dlg.nameFocusLost, 1);
        // Focusing 1051 runs OnDirectorySetFocus, which reads the controls, sets location to 3 and
        // writes them back. That checks 1049, the fourth button of the group.
        d.focus(1051);  // clicking into the directory selects "Elsewhere"
        EXPECT_TRUE(d.checked(1049));
        EXPECT_FALSE(d.checked(1046));
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.location, 3);
}

// F1 reaches OnHelpInfo, which records the focused control's id. The help button 1090 reaches
// OnHelp, which only counts the call.
TEST_F(DialogTest, HelpKeyAndHelpButton) {
    OptionsDialog dlg(host());
    user().onDialog(kOptionsDialog, [&](DialogView& d) {
        d.focus(1000);
        d.pressF1();
        EXPECT_EQ(dlg.helpCalls, 1);
        EXPECT_EQ(dlg.helpControl, 1000);
        d.click(1090);
        EXPECT_EQ(dlg.helpCalls, 2);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The controls are disabled and hidden from inside the handler, because only then does the window
// exist. Actions on them, and on 4711, an id the dialog does not have, return false.
TEST_F(DialogTest, DisabledAndHiddenControlsCannotBeUsed) {
    OptionsDialog dlg(host());
    user().onDialog(kOptionsDialog, [&](DialogView& d) {
        dlg.GetDlgItem(1089)->EnableWindow(FALSE);
        dlg.GetDlgItem(1000)->ShowWindow(SW_HIDE);
        EXPECT_FALSE(d.click(1089));
        EXPECT_FALSE(d.type(1000, L"x"));
        EXPECT_FALSE(d.click(4711));
        EXPECT_FALSE(d.checked(1089));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(user().saw(L"> click 1089 \"&Compare Xdata\" (refused: disabled)"));
    EXPECT_TRUE(user().saw(L"(refused: hidden)"));
    EXPECT_TRUE(user().saw(L"  [900] 1089 disabled"));
}

TEST_F(DialogTest, OwnerDrawnSwatchShowsItsColourInTheTranscript) {
    OptionsDialog dlg(host());
    // With color 1 the swatch is drawn with fill RGB(255,0,0). The picker is queued to answer 5,
    // which redraws the swatch with RGB(0,0,255) and is stored back into color.
    dlg.color = 1;
    user().answerColorPicker(5);
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        ASSERT_EQ(d.drawing(1125).size(), 2u);
        EXPECT_EQ(d.drawing(1125)[0].rfind(L"fill RGB(255,0,0) 0,0-", 0), 0u);
        EXPECT_EQ(d.drawing(1125)[1], L"edge raised");
        d.click(1125);
        EXPECT_EQ(d.drawing(1125)[0].rfind(L"fill RGB(0,0,255) ", 0), 0u);
        d.click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.color, 5);
    EXPECT_TRUE(user().saw(L"[900] 1125 drawn: fill RGB(255,0,0)"));
    EXPECT_TRUE(user().saw(L"edge sunken"));  // while the button is pressed
    EXPECT_TRUE(user().saw(L"[900] 1125 drawn: fill RGB(0,0,255)"));
    EXPECT_TRUE(user().saw(L"[colour picker at 1]"));
    // OnDrawItem deletes each brush it creates, so no GDI object outlives the dialog.
    EXPECT_EQ(win::liveGdiObjects(), 0);
}

// The template is looked up only in the module selected by AfxSetResourceHandle. With the host's
// resources selected, building fails and DoModal answers -1. Selecting the test module makes the
// same object usable again.
TEST_F(DialogTest, ATemplateIsFoundOnlyInTheSelectedModuleResources) {
    AfxSetResourceHandle(acedGetAcadResourceInstance());
    OptionsDialog dlg(host());
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(user().saw(L"(dialog 900 cannot be built"));
    AfxSetResourceHandle(testModule());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// An armed fault point fails its next call. DoModal answers -1, and Create answers FALSE without
// leaving a handle.
TEST_F(DialogTest, FaultsMakeDoModalAndCreateFail) {
    fault::arm("CDialog::DoModal");
    OptionsDialog dlg(host());
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(fault::fired("CDialog::DoModal"), 1);
    fault::arm("CDialog::Create");
    CDialog modeless;
    EXPECT_FALSE(modeless.Create(kProgressWindow, host()));
    EXPECT_EQ(modeless.m_hWnd, nullptr);
}

// A modal run disables the owner and brings the dialog to the foreground. Both are restored when
// DoModal returns.
TEST_F(DialogTest, TheHostWindowIsDisabledWhileAModalDialogRuns) {
    OptionsDialog dlg(host());
    user().onDialog(kOptionsDialog, [](DialogView& d) {
        EXPECT_FALSE(IsWindowEnabled(adsw_acadMainWnd()));
        EXPECT_EQ(GetForegroundWindow(), d.handle());
    });
    dlg.DoModal();
    EXPECT_TRUE(IsWindowEnabled(adsw_acadMainWnd()));
    EXPECT_EQ(GetForegroundWindow(), adsw_acadMainWnd());
}

// The placement is read from the first run's window and applied to the second run's window while
// it is open. GetWindowPlacement fills in length itself.
TEST_F(DialogTest, WindowPlacementIsKeptBetweenRuns) {
    WINDOWPLACEMENT saved{};
    OptionsDialog first(host());
    user().onDialog(kOptionsDialog, [&](DialogView&) {
        first.MoveWindow(10, 20, 300, 227);
        EXPECT_TRUE(first.GetWindowPlacement(&saved));
    });
    first.DoModal();
    EXPECT_EQ(saved.length, sizeof(WINDOWPLACEMENT));
    OptionsDialog second(host());
    user().onDialog(kOptionsDialog, [&](DialogView& d) {
        EXPECT_TRUE(second.SetWindowPlacement(&saved));
        RECT r{};
        GetWindowRect(d.handle(), &r);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
    });
    second.DoModal();
    // A zeroed WINDOWPLACEMENT has length 0, which SetWindowPlacement rejects.
    WINDOWPLACEMENT unset{};
    EXPECT_FALSE(SetWindowPlacement(adsw_acadMainWnd(), &unset));
}

}  // namespace
}  // namespace mdlx::test

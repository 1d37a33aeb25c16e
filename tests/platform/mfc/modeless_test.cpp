// A modeless progress window: the job advances it and polls for a cancel; the scripted
// user watches it change and presses Cancel part-way; keys queued for the host.
#include <gtest/gtest.h>

#include "arx/editor/main_window.h"
#include "arx/editor/ui_services.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "ui_fixture.h"
#include "win/user.h"
#include "win/window_table.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// A progress window as a job shows one: the window clears the job's reference to it when
// the user cancels.
class ProgressWindow : public CDialog {
public:
    // reference points at the job's own pointer to this window. The window's parent is the host's
    // main window.
    explicit ProgressWindow(ProgressWindow** reference)
        : CDialog(kProgressWindow, CWnd::FromHandle(adsw_acadMainWnd())), reference_(reference) {}
    // CDialog stored the constructor's parent in m_pParentWnd, which Create passes on.
    BOOL Create() { return CDialog::Create(kProgressWindow, m_pParentWnd); }

    CProgressCtrl bar;
    CString status;

protected:
    // DDX_Control attaches bar to control 1115. Each UpdateData(FALSE) writes status into 1118.
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, 1115, bar);
        DDX_Text(dx, 1118, status);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CenterWindow();
        return TRUE;
    }
    // A modeless window is destroyed here instead of ending a modal loop. The job's pointer is
    // then set to null so its next poll sees the window is gone.
    void OnCancel() override {
        DestroyWindow();
        *reference_ = nullptr;
    }
    // Answering TRUE to WM_ACAD_KEEPFOCUS keeps the focus on this window; the transcript logs that
    // as "keeps the focus".
    afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

    DECLARE_MESSAGE_MAP()

private:
    ProgressWindow** reference_;
};

BEGIN_MESSAGE_MAP(ProgressWindow, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnKeepFocus)
END_MESSAGE_MAP()

// The job: `entities` steps of one, polling the window before each.
int runJob(ProgressWindow*& window, int entities) {
    // The phase text and the range 0..entities are shown before the first step.
    window->status = L"Comparing entity definitions";
    window->bar.SendMessage(PBM_SETRANGE32, 0, entities);
    window->UpdateData(FALSE);
    int done = 0;
    for (; done < entities; ++done) {
        // The null check must come first, because a Cancel handled during the previous step clears
        // the reference. acedUsrBrk catches an Escape queued for the host.
        if (!window || acedUsrBrk()) break;
        window->bar.SendMessage(PBM_DELTAPOS, 1, 0);
        MSG msg;
        // PM_NOREMOVE only looks at the queued keys, so acedUsrBrk can still take an Escape on the
        // next pass.
        PeekMessageW(&msg, adsw_acadMainWnd(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
    }
    // After a Cancel the window is gone, so the final phase is shown only if the reference
    // survived.
    if (window) {
        window->bar.ShowWindow(SW_HIDE);
        window->status = L"Calculating extents";
        window->UpdateData(FALSE);
    }
    return done;
}

class ModelessTest : public UiTest {};

// The callback fires on each position change. It sees 30 during the step taken with done at 29 and
// clicks Cancel. The loop then increments done to 30, and the poll finds the reference null, so
// the bar never reaches 31.
TEST_F(ModelessTest, TheUserCancelsPartWayAndTheJobSeesIt) {
    ProgressWindow* reference = nullptr;
    ProgressWindow window(&reference);
    reference = &window;
    int cancelledAt = -1;
    user().onModelessChange(kProgressWindow, [&](DialogView& v, const std::vector<std::wstring>&) {
        // Checking isOpen keeps the callback from clicking once the window has closed.
        if (v.isOpen() && v.position(1115) == 30) {
            cancelledAt = v.position(1115);
            v.click(IDCANCEL);
        }
    });
    ASSERT_TRUE(window.Create());
    HWND handle = window.m_hWnd;
    EXPECT_TRUE(IsWindowVisible(handle));
    int done = runJob(reference, 200);
    EXPECT_EQ(cancelledAt, 30);
    EXPECT_EQ(done, 30);  // the step that reached 30 was the last one
    EXPECT_EQ(reference, nullptr);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_TRUE(user().saw(L"[window 901 \"Comparing.......\"]"));
    EXPECT_TRUE(user().saw(L"[901] keeps the focus"));
    EXPECT_TRUE(user().saw(L"[901] 1115 range 0..200"));
    EXPECT_TRUE(user().saw(L"[901] 1115 position 29"));
    EXPECT_TRUE(user().saw(L"> click 2 \"Cancel\""));
    EXPECT_TRUE(user().saw(L"[window 901 closed]"));
    EXPECT_FALSE(user().saw(L"position 31"));
}

TEST_F(ModelessTest, AnUncancelledJobRunsToTheEndAndShowsEachPhase) {
    ProgressWindow* reference = nullptr;
    ProgressWindow window(&reference);
    reference = &window;
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(runJob(reference, 5), 5);
    EXPECT_EQ(window.bar.GetPos(), 5);
    EXPECT_TRUE(user().saw(L"[901] 1118 text \"Calculating extents\""));
    EXPECT_TRUE(user().saw(L"[901] 1115 hidden"));
    window.DestroyWindow();
    EXPECT_TRUE(user().saw(L"[window 901 closed]"));
}

// SetRange32 moves the position to the low end, 10. OffsetPos(25) from 10 stops at the high end,
// 20. SetPos(-5) is clamped back to 10.
TEST_F(ModelessTest, TheProgressBarKeepsToItsRange) {
    ProgressWindow* reference = nullptr;
    ProgressWindow window(&reference);
    ASSERT_TRUE(window.Create());
    window.bar.SetRange32(10, 20);
    EXPECT_EQ(window.bar.GetPos(), 10);
    EXPECT_EQ(window.bar.OffsetPos(25), 10);  // answers the old position
    EXPECT_EQ(window.bar.GetPos(), 20);
    int low = 0, high = 0;
    window.bar.GetRange(low, high);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
    window.bar.SetPos(-5);
    EXPECT_EQ(window.bar.GetPos(), 10);
}

// Keys pressed by the scripted user wait in the host window's queue. PM_NOREMOVE sees the Escape
// key-down each time without taking it. Only acedUsrBrk takes it, answering 1 once and then 0.
TEST_F(ModelessTest, KeysQueuedByTheUserWaitForTheHost) {
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, adsw_acadMainWnd(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(acedUsrBrk(), 0);
    user().pressKey(VK_ESCAPE);
    EXPECT_TRUE(PeekMessageW(&msg, adsw_acadMainWnd(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, VK_ESCAPE);
    EXPECT_TRUE(PeekMessageW(&msg, adsw_acadMainWnd(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(acedUsrBrk(), 1);  // taken
    EXPECT_EQ(acedUsrBrk(), 0);
    EXPECT_FALSE(PeekMessageW(&msg, adsw_acadMainWnd(), WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
}

// The Escape pressed at position 7 is taken by acedUsrBrk at the top of the next pass, so 7 steps
// count. Unlike Cancel, it leaves the window and the reference alive, so the test destroys the
// window itself.
TEST_F(ModelessTest, AnEscapeKeyStopsTheJobThroughTheUserBreak) {
    ProgressWindow* reference = nullptr;
    ProgressWindow window(&reference);
    reference = &window;
    user().onModelessChange(kProgressWindow, [](DialogView& v, const std::vector<std::wstring>&) {
        if (v.position(1115) == 7) user().pressKey(VK_ESCAPE);
    });
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(runJob(reference, 50), 7);
    EXPECT_NE(reference, nullptr);
    window.DestroyWindow();
}

// Leaving the scope runs the destructor, which destroys the window that is still open.
TEST_F(ModelessTest, DeletingTheObjectDestroysItsWindow) {
    ProgressWindow* reference = nullptr;
    HWND handle = nullptr;
    {
        ProgressWindow window(&reference);
        ASSERT_TRUE(window.Create());
        handle = window.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(handle));
}

// A handler that runs inside another call (a button's click) shows a modeless window's
// change at once only when it asks for it with RDW_UPDATENOW; otherwise the change waits for
// the end of the outer call.
TEST_F(ModelessTest, UpdateNowShowsAChangeAtOnceInsideAnotherCall) {
    // The CallScope plays the outer click. Inside it, RDW_INVALIDATE alone reaches no callback,
    // while RDW_UPDATENOW delivers "Step one" at once. The later change to "Step two" arrives only
    // when the scope ends.
    ProgressWindow* reference = nullptr;
    ProgressWindow window(&reference);
    reference = &window;
    std::vector<std::wstring> seen;
    user().onModelessChange(kProgressWindow, [&](DialogView& v, const std::vector<std::wstring>&) {
        if (v.isOpen()) seen.push_back(v.text(1118));
    });
    ASSERT_TRUE(window.Create());
    // This discards what the callback saw during Create, so only the changes made inside the scope
    // are counted.
    seen.clear();
    {
        win::CallScope click;
        window.status = L"Step one";
        window.UpdateData(FALSE);
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
        EXPECT_TRUE(seen.empty());
        window.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
        EXPECT_EQ(seen, std::vector<std::wstring>{L"Step one"});
        window.status = L"Step two";
        window.UpdateData(FALSE);
        EXPECT_EQ(seen.size(), 1u);
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Step one", L"Step two"}));
    window.DestroyWindow();
}

}  // namespace
}  // namespace mdlx::test

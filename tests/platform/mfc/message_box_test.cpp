// Message boxes: the user's answers, defaults, the transcript and the fault point.
#include "win/message_box.h"

#include <gtest/gtest.h>

#include "arx/editor/main_window.h"
#include "core/fault.h"
#include "ui_fixture.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::user;

// style is the box style, queued is the button the scripted user will press, and expected is the
// result MessageBoxW must return.
struct BoxCase {
    UINT style;
    int queued;  // 0: nothing queued
    int expected;
};

class MessageBoxTest : public UiTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswersTheQueuedButtonOrTheDefault) {
    if (GetParam().queued) user().answerMessageBox(GetParam().queued);
    EXPECT_EQ(MessageBoxW(adsw_acadMainWnd(), L"Text", L"Caption", GetParam().style),
              GetParam().expected);
    ASSERT_EQ(user().messageBoxes().size(), 1u);
    EXPECT_EQ(user().messageBoxes()[0].answer, GetParam().expected);
}

// With nothing queued, the default button answers: the first button, or the one chosen by
// MB_DEFBUTTONn. So the second button of Yes/No gives IDNO, and the third of Yes/No/Cancel gives
// IDCANCEL. A queued button the box does not offer is ignored.
INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxTest,
                         ::testing::Values(BoxCase{MB_OK, 0, IDOK}, BoxCase{MB_YESNO, IDNO, IDNO},
                                           BoxCase{MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
                                           BoxCase{MB_OKCANCEL, IDCANCEL, IDCANCEL},
                                           BoxCase{MB_OK, IDCANCEL, IDOK},  // not offered
                                           BoxCase{MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL}));

class MessageBoxTranscriptTest : public UiTest {};

// The header line holds the caption and the icon. Each text line follows with a "  | " prefix,
// including the blank line between the paragraphs, and the answer comes last.
TEST_F(MessageBoxTranscriptTest, EveryLineOfTheTextIsSeen) {
    MessageBoxW(adsw_acadMainWnd(), L"Cannot find C:\\a b.dwg.\n\nOperation canceled.",
                L"Mirandolex error", MB_ICONERROR);
    const auto& t = user().transcript();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], L"[message box \"Mirandolex error\" error]");
    EXPECT_EQ(t[1], L"  | Cannot find C:\\a b.dwg.");
    EXPECT_EQ(t[2], L"  | ");
    EXPECT_EQ(t[3], L"  | Operation canceled.");
    EXPECT_EQ(t[4], L"> OK");
    EXPECT_EQ(user().messageBoxes()[0].owner, adsw_acadMainWnd());
}

// The armed fault fails the call the way Windows reports failure: it returns 0, sets a
// not-enough-memory last error and records no box. The next call works again.
TEST_F(MessageBoxTranscriptTest, AFaultedBoxIsNotShown) {
    fault::arm("MessageBoxW");
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(user().messageBoxes().empty());
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", MB_OK), IDOK);
}

// The echo receives each transcript line as it is written, so after one box both hold the same
// lines. Passing nullptr turns the echo off.
TEST_F(MessageBoxTranscriptTest, TheEchoSeesEveryLine) {
    std::vector<std::wstring> echoed;
    user().setEcho([&](const std::wstring& l) { echoed.push_back(l); });
    MessageBoxW(nullptr, L"hello", L"Info", MB_OK);
    user().setEcho(nullptr);
    EXPECT_EQ(echoed, user().transcript());
}

}  // namespace
}  // namespace mdlx::test

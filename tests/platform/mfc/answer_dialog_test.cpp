// A person answering dialogs and pickers line by line: the lines act on the controls by
// label or id, a refused value keeps the dialog waiting, the end of the lines presses Esc,
// and what a script answers is not asked.
#include <gtest/gtest.h>

#include <memory>

#include "arx/editor/main_window.h"
#include "core/text.h"
#include "options_dialog.h"
#include "win/answer_source.h"
#include "win/paths.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

using win::user;

class AnswerDialogTest : public UiTest {
protected:
    CWnd* host() { return CWnd::FromHandle(adsw_acadMainWnd()); }

    std::shared_ptr<win::LineAnswers> answer(std::vector<std::wstring> lines) {
        auto source = std::make_shared<win::LineAnswers>(std::move(lines));
        user().setAnswers(source);
        return source;
    }
};

TEST_F(AnswerDialogTest, LinesTypeCheckChooseAndPressByLabelOrId) {
    OptionsDialog dlg(host());
    dlg.xdata = 1;
    auto lines = answer({L"Precision = 0.25", L"1000 = \"hi there\"", L"# a comment", L"",
                         L"uncheck compare XDATA", L"choose Near New drawing", L"press 1125", L"7",
                         L"choose &Never", L"ok"});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.precision, 0.25);
    EXPECT_EQ(dlg.name.str(), L"hi there");  // quotes keep the blank
    EXPECT_EQ(dlg.xdata, 0);
    EXPECT_EQ(dlg.location, 1);
    EXPECT_EQ(dlg.deleteMode, 0);
    EXPECT_EQ(dlg.color, 7);
    EXPECT_EQ(lines->unused(), 0u);
    // A file's lines are seen as they are used, with what they did.
    EXPECT_TRUE(user().saw(L"< Precision = 0.25"));
    EXPECT_TRUE(user().saw(L"> type 1002 \"0.25\""));
    EXPECT_TRUE(user().saw(L"> click 1089 \"&Compare Xdata\""));
    EXPECT_TRUE(user().saw(L"> choose 7"));
}

TEST_F(AnswerDialogTest, ARefusedValueShowsTheDialogsMessageAndTheDialogWaits) {
    OptionsDialog dlg(host());
    answer({L"Precision = abc", L"press OK", L"Precision = 3", L"press OK"});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(user().messageBoxes().size(), 1u);
    EXPECT_EQ(user().messageBoxes()[0].text, L"Please enter a number.");
    EXPECT_DOUBLE_EQ(dlg.precision, 3);
}

TEST_F(AnswerDialogTest, ALineThatNamesNothingIsExplainedAndTheNextOneCounts) {
    OptionsDialog dlg(host());
    answer({L"press Nothing", L"check Near Old drawing", L"Elsewhere = x", L"frobnicate",
            L"check compare xdata", L"press ok"});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user().saw(L"(no button \"Nothing\" here; type help for what you can do)"));
    // A radio button is chosen, not checked; a radio button is no edit field.
    EXPECT_TRUE(user().saw(L"(no check box \"Near Old drawing\" here"));
    EXPECT_TRUE(user().saw(L"(no edit field \"Elsewhere\" here"));
    EXPECT_TRUE(user().saw(L"(no button \"frobnicate\" here"));
    EXPECT_EQ(dlg.xdata, 1);
    EXPECT_EQ(dlg.location, 0);
}

TEST_F(AnswerDialogTest, TheEndOfTheLinesAndEscPressCancel) {
    for (const std::vector<std::wstring>& lines :
         {std::vector<std::wstring>{L"check Compare Xdata"},
          std::vector<std::wstring>{L"check Compare Xdata", win::kEscLine, L"press OK"},
          std::vector<std::wstring>{L"check Compare Xdata", L"esc"}}) {
        user().reset();
        OptionsDialog dlg(host());
        auto source = answer(lines);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.xdata, 0);
        EXPECT_TRUE(user().saw(L"> Esc"));
    }
}

TEST_F(AnswerDialogTest, HelpListsWhatCanBeDone) {
    OptionsDialog dlg(host());
    answer({L"help", L"press Cancel"});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(user().saw(L"What you can do"));
    // An edit field by the label before it, or by its id when it has none.
    EXPECT_TRUE(user().saw(L"    Precision = VALUE"));
    EXPECT_TRUE(user().saw(L"    1000 = VALUE"));
    EXPECT_TRUE(user().saw(L"    check Compare Xdata"));
    EXPECT_TRUE(user().saw(L"    choose Near Old drawing"));
    EXPECT_TRUE(user().saw(L"    press OK"));
    EXPECT_TRUE(user().saw(L"    press Select"));
}

TEST_F(AnswerDialogTest, AScriptAnswersFirstAndTheLinesWaitForWhatItDoesNotAnswer) {
    auto lines = answer({L"press Cancel"});
    {
        OptionsDialog dlg(host());
        user().onDialog(kOptionsDialog, [](win::DialogView& d) { d.click(IDOK); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(lines->unused(), 1u);
    }
    OptionsDialog dlg(host());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(lines->unused(), 0u);
}

TEST_F(AnswerDialogTest, PickersTakeOneLine) {
    const std::string native = onC("dwg/plan.dwg");
    writeFile(native, "0\nEOF\n");
    answer({wide(native), L"cancel", L"C:\\dwg", L"300", L"x", L"0", L"42", L"esc"});
    win::FilePickerRequest request;
    request.title = L"Open";
    // A native path is the host's Windows path.
    EXPECT_EQ(user().pickFile(request), std::optional<std::wstring>(L"C:\\dwg\\plan.dwg"));
    EXPECT_EQ(user().pickFile(request), std::nullopt);
    EXPECT_EQ(user().pickFolder(L"Folder"), std::optional<std::wstring>(L"C:\\dwg"));
    // An index the dialog does not offer is explained and asked again.
    EXPECT_EQ(user().pickColor(3), std::optional<int>(42));
    EXPECT_TRUE(user().saw(L"(the colour dialog offers the indexes 1 to 255, not 300)"));
    EXPECT_TRUE(user().saw(L"(the colour dialog offers the indexes 1 to 255, not 0)"));
    EXPECT_EQ(user().pickColor(3), std::nullopt);
}

}  // namespace
}  // namespace mdlx::test

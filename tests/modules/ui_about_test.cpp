// The About dialog with its link labels, and the update page.
#include <gtest/gtest.h>

#include "ui_fixture.h"
#include "win/locale_internal.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Resource number of the About dialog that the dialog scripts answer.
const int kAbout = 106;

class UiAboutTest : public UiHostTest {};

TEST_F(UiAboutTest, ShowsTheVersionAndTheReleaseDateInTheUsersShortForm) {
    // The same release date, expected in each short-date picture set below.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"dd/MM/yyyy", L"01/04/2017"},
        {L"M/d/yyyy", L"4/1/2017"},
        {L"yyyy-MM-dd", L"2017-04-01"},
    };
    for (auto& [picture, shown] : cases) {
        win::setDatePictures(picture, L"dddd, d MMMM yyyy");
        // The script answers the dialog that MDLX_UI_ABT opens; shown is copied into it as a wide
        // string.
        user().onDialog(kAbout, [shown = std::wstring(shown)](DialogView& d) {
            EXPECT_EQ(d.caption(), L"About Mirandolex 2018");
            EXPECT_EQ(d.text(1053), L"7.30");
            EXPECT_EQ(d.text(1054), shown);
            // Closing with OK lets the command return.
            d.click(IDOK);
        });
        EXPECT_TRUE(command(L"MDLX_UI_ABT"));
        // Zero unused scripts means the dialog really opened and the script ran.
        EXPECT_EQ(user().unusedScripts(), 0);
    }
}

TEST_F(UiAboutTest, LinksAreBlueUnderlinedAndOpenTheirAddresses) {
    user().onDialog(kAbout, [](DialogView& d) {
        // Both link labels must draw once, in blue and underlined.
        for (int id : {1147, 1148}) {
            ASSERT_EQ(d.drawing(id).size(), 1u) << id;
            EXPECT_EQ(d.drawing(id)[0], L"text RGB(0,0,255) underlined") << id;
        }
        EXPECT_TRUE(d.click(1148));
        EXPECT_TRUE(d.click(1147));
        d.pressEnter();
    });
    EXPECT_TRUE(command(L"MDLX_UI_ABT"));
    // Each click opens its own address through the shell, and no message box appears.
    EXPECT_TRUE(user().saw(L"[opened] https://www.example.com"));
    EXPECT_TRUE(user().saw(L"[opened] mailto:support@example.com"));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiAboutTest, UpdatesOpenTheUpdatePageWithTheQuery) {
    EXPECT_TRUE(command(L"MDLX_UI_UPDATES"));
    // The page address carries the module's file name and its version as the query.
    EXPECT_TRUE(
        user().saw(L"[opened] https://www.example.com/updates?p=mdlx2018_uix64.arx&v=7.30"));
}

}  // namespace
}  // namespace mdlx::test

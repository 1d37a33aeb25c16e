// The UI module's entry, its four AutoLISP functions, its command group, the once-per-call
// failure box and the single-document guard, through the real module in a fresh host.
#include <gtest/gtest.h>

#include "Shared/SH_registry.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/command_stack.h"
#include "arx/editor/main_window.h"
#include "arx/editor/sysvars_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/internal_checks.h"
#include "ui_fixture.h"
#include "win/message_box.h"
#include "win/registry_internal.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using win::user;

// Prefix of an error box as boxes() records it: the caption, a bar, then the text.
const wchar_t* const kError = L"Mirandolex error|";

class UiEntryTest : public UiHostTest {};

// The module is loaded by the fixture before each test, so the loaded line and the group are
// already there when the test starts.
TEST_F(UiEntryTest, LoadPrintsTheLoadedLineAndRegistersTheElevenCommands) {
    EXPECT_NE(arx::commandLine::printed().find(L"\nLoaded ARX for Mirandolex 2018 version 7.30\n"),
              std::wstring::npos);
    const std::vector<std::wstring> expected = {
        L"MDLX_UI_OPENNEW", L"MDLX_UI_OPENOPEN", L"MDLX_UI_PRF",     L"MDLX_UI_HLP",
        L"MDLX_UI_TIP",     L"MDLX_UI_ABT",      L"MDLX_UI_UPDATES", L"MDLX_UI_RTD",
        L"MDLX_UI_RSM",     L"MDLX_UI_VIS",      L"MDLX_UI_FAST"};
    // groupCommands() gives the commands in the order the module registered them; the comparison
    // checks both the names and that order.
    EXPECT_EQ(groupCommands(), expected);
    // The lookup passes the lower-case name yet gets the command whose local name is upper case.
    AcEdCommand* cmd = acedRegCmds->lookupGlobalCmd(L"mdlx_ui_abt");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->commandFlags(), ACRX_CMD_SESSION);
    // The command is a session command with function code -1.
    EXPECT_EQ(cmd->functionCode(), -1);
    EXPECT_STREQ(cmd->localName(), L"MDLX_UI_ABT");
}

TEST_F(UiEntryTest, UnloadRemovesTheGroupAndASecondLoadRegistersItAgain) {
    // Unloading removes the whole group and prints the goodbye line, after which the command no
    // longer runs.
    session->unload(uiModule());
    EXPECT_TRUE(groupCommands().empty());
    EXPECT_NE(arx::commandLine::printed().find(L"\nThank you for using Mirandolex 2018\n"),
              std::wstring::npos);
    EXPECT_FALSE(command(L"MDLX_UI_ABT"));

    std::wstring error;
    // The module is loaded a second time from the build directory; if loading fails, error
    // receives the reason.
    ASSERT_TRUE(session->load(std::string(MDLX_BIN_DIR) + "/mdlx2018_ui.arx", &error));
    EXPECT_EQ(groupCommands().size(), 11u);
    // The reload defines the AutoLISP functions again, not only the commands.
    EXPECT_EQ(lisp(L"(MDLX_UI_VRS)"), L"\"7.30\"");
}

TEST_F(UiEntryTest, UnloadThatCannotRemoveTheGroupReportsAndSaysNoGoodbye) {
    // Removing the group fails, so unloading shows one internal-error box naming UI_main and does
    // not print the goodbye line.
    fault::arm("AcEdCommandStack::removeGroup");
    session->unload(uiModule());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_main\n"), std::wstring::npos) << boxes()[0];
    EXPECT_EQ(arx::commandLine::printed().find(L"Thank you"), std::wstring::npos);
}

TEST_F(UiEntryTest, ADocumentOpenedAfterLoadHasTheFourFunctions) {
    arx::docs::create(L"C:\\dwg\\second.dwg");
    // After create the current namespace is the new document's, so the functions were defined
    // there at its creation.
    auto* ns = arx::lisp::currentNamespace();
    for (const wchar_t* name : {L"MDLX_UI_NEW", L"MDLX_UI_ALERT", L"MDLX_UI_VRS", L"MDLX_UI_XDATA"})
        EXPECT_NE(ns->find(name), nullptr) << utf8(name);
    EXPECT_EQ(lisp(L"(mdlx_ui_vrs)"), L"\"7.30\"");
}

TEST_F(UiEntryTest, FailingDefinitionAtLoadRegistersNoCommands) {
    // The hook arms the fault before the module loads, so the first AutoLISP definition fails and
    // no command gets registered.
    startHost({"mdlx2018_ui.arx"}, [] { fault::arm("acedDefun"); });
    EXPECT_TRUE(groupCommands().empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_main\n"), std::wstring::npos);
}

TEST_F(UiEntryTest, AlertShowsItsTextOrAsksForOne) {
    struct Case {
        const wchar_t* call;
        const wchar_t* result;
        std::wstring box;
    };
    // No argument and a non-string argument both give nil and the error box; a string with %
    // sequences is shown as it is, with T.
    const Case cases[] = {
        {L"(MDLX_UI_ALERT)", L"nil",
         L"Mirandolex error|Missing string parameter for alert\n\nOperation canceled."},
        {L"(MDLX_UI_ALERT 12)", L"nil",
         L"Mirandolex error|Missing string parameter for alert\n\nOperation canceled."},
        {L"(MDLX_UI_ALERT \"100% done, %s %d\")", L"T", L"Mirandolex|100% done, %s %d"},
    };
    for (const Case& c : cases) {
        // Resetting the user clears the boxes, so each case expects exactly its own one.
        user().reset();
        EXPECT_EQ(lisp(c.call), c.result) << utf8(c.call);
        ASSERT_EQ(boxes().size(), 1u) << utf8(c.call);
        EXPECT_EQ(boxes()[0], c.box);
    }
}

TEST_F(UiEntryTest, BoxesHaveTheirCaptionsStylesAndOwners) {
    lisp(L"(MDLX_UI_ALERT \"hello\")");
    lisp(L"(MDLX_UI_ALERT)");
    // The first box is the plain alert, the second the error from the call without an argument.
    const auto& seen = user().messageBoxes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].style, MB_OK);
    EXPECT_EQ(seen[1].style, MB_ICONERROR);
    // Only the error box is checked for its owner, the host's main window.
    EXPECT_EQ(seen[1].owner, adsw_acadMainWnd());
}

TEST_F(UiEntryTest, XdataFollowsTheSetting) {
    // Any value other than 0 reads as T, as the value 7 below shows.
    EXPECT_EQ(lisp(L"(MDLX_UI_XDATA)"), L"T");  // default 1, stored on first read
    EXPECT_EQ(storedInt(L"CompareXdata"), 1);
    ASSERT_TRUE(SH_WriteInt(L"CompareXdata", 0));
    EXPECT_EQ(lisp(L"(MDLX_UI_XDATA)"), L"nil");
    ASSERT_TRUE(SH_WriteInt(L"CompareXdata", 7));
    EXPECT_EQ(lisp(L"(MDLX_UI_XDATA)"), L"T");
}

TEST_F(UiEntryTest, OneFailureBoxPerCallAndTheNextCallShowsItsOwn) {
    // The store fails first (its own report), then the function and the dispatch report the
    // same failure on the way out: one box.
    fault::arm("RegCreateKeyExW", 1, 2);
    EXPECT_EQ(lisp(L"(MDLX_UI_XDATA)"), L"nil");
    ASSERT_EQ(boxes().size(), 1u);
    // The box names the unit and line of the store's integer read, taken from checks so the
    // expectation follows that code.
    EXPECT_EQ(boxes()[0],
              std::wstring(kError) +
                  L"Mirandolex encountered an internal error.\n\nFile   \t: " +
                  checks::kStoreOpensTheKeyToReadAnInteger.unit + L"\nVersion\t: 7.30\nLine   \t: " +
                  std::to_wstring(checks::kStoreOpensTheKeyToReadAnInteger.number) +
                  L"\nPlease contact support@example.com to get this error solved.\n\nOperation "
                  L"canceled.");
    EXPECT_EQ(lisp(L"(MDLX_UI_XDATA)"), L"nil");
    // A second failing call gets its own box, so the one-box rule holds per call, not once for the
    // session.
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(lisp(L"(MDLX_UI_XDATA)"), L"T");
    // The third call succeeds and adds no box.
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(UiEntryTest, CommandsClearTheFlagToo) {
    command(L"MDLX_UI_RSM");
    command(L"MDLX_UI_RTD");
    // Each command shows its own box, so the first command's box does not suppress the second's.
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(UiEntryTest, SingleDocumentModeRefusesTheFourCommandsThatOpenDrawings) {
    arx::sysvars::setInt(L"SDI", 1);
    const std::wstring refused =
        std::wstring(kError) + L"This command is not available in SDI mode.";
    // In SDI mode the function returns -1 instead of opening a document, and each of the three
    // commands runs but refuses.
    EXPECT_EQ(lisp(L"(MDLX_UI_NEW)"), L"-1");
    for (const wchar_t* name : {L"MDLX_UI_OPENNEW", L"MDLX_UI_OPENOPEN", L"MDLX_UI_FAST"})
        EXPECT_TRUE(command(name)) << utf8(name);
    EXPECT_EQ(boxes(), std::vector<std::wstring>(4, refused));
    // No dialog 101 was opened by any of the four.
    EXPECT_FALSE(user().saw(L"[dialog 101"));
}

TEST_F(UiEntryTest, AnUnreadableSdiRefusesWithAnInternalError) {
    // Reading SDI fails, so the refusal is an internal error from UI_util rather than the SDI
    // message.
    fault::arm("acedGetVar");
    EXPECT_TRUE(command(L"MDLX_UI_FAST"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_util\n"), std::wstring::npos) << utf8(boxes()[0]);
    EXPECT_EQ(boxes()[0].find(L"not available"), std::wstring::npos);
}

TEST_F(UiEntryTest, HelpWithoutAHelpControlDoesNothingAndIsNotLookedForAgain) {
    // A registered control that cannot be loaded, and none by name.
    win::setClassesRootValue(L"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", L"",
                             REG_SZ, L"C:\\missing\\hhctrl.ocx");
    fault::arm("LoadLibraryW", 100);  // counts the calls without failing them
    EXPECT_TRUE(command(L"MDLX_UI_HLP"));
    // Two loads are tried: the registered path and the control by name.
    EXPECT_EQ(fault::calls("LoadLibraryW"), 2);
    EXPECT_TRUE(command(L"MDLX_UI_TIP"));
    // The failed search is remembered, so the tip command tries no load and shows no box.
    EXPECT_EQ(fault::calls("LoadLibraryW"), 2);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace mdlx::test

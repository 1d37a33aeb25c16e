// MDLX_UI_PRF: the preferences dialog shows every setting it edits, writes each back after
// OK, refuses what cannot be used while staying open, writes nothing on Cancel, and asks the
// host's colour dialog for the swatches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "Shared/SH_registry.h"
#include "arx/editor/ui_services.h"
#include "core/fault.h"
#include "core/text.h"
#include "host/driver.h"
#include "ui_fixture.h"
#include "win/gdi_internal.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

using win::DialogView;
using win::user;

// Drives the MDLX_UI_PRF command through a scripted preferences dialog and checks what it leaves
// in the settings store, in the message boxes and in the scripted user's log. Each test seeds
// settings with the SH_Write calls, registers a script for dialog template 105 through run, and
// afterwards reads the settings back with storedText or storedInt. Loops call user().reset() at
// the end of each pass so that scripted answers and recorded boxes do not carry into the next
// pass, while stored settings do carry over. Failure paths are reached by arming fault points in
// named host and system calls just before the step that makes them.
const int kPrefs = 105;
const int kPrecision = 1002, kVarFile = 1054, kOutputDir = 1051;
// The radio groups map to stored integers as the cases below show: kNearOld 0, kNearNew 1, kInTemp
// 2 and kElsewhere 3 for OutputLocationType, and kNever 0 and kAtOnce 2 for AutoDelFile.
const int kNearOld = 1046, kNearNew = 1047, kInTemp = 1048, kElsewhere = 1049;
const int kBrowseDir = 1050, kBrowseVarFile = 1055, kEditVarFile = 1101;
const int kXdata = 1089, kUnchanged = 1121, kWarnMany = 1155;
const int kNever = 1092, kAtExit = 1131, kAtOnce = 1132;

// Tests look for this text with find, because the internal error box also carries file, version
// and line fields.
const wchar_t* const kInternal = L"Mirandolex encountered an internal error.";

// The swatches, the settings they show and their defaults.
struct Swatch {
    int id;
    const wchar_t* setting;
    int defaultColor;
};
// The order matters: TheDialogShowsEveryStoredSetting pairs index i with fills[i], and
// storedValues lists the swatch settings in this order. The defaults are what a fresh store holds
// and where the colour picker is expected to open.
const Swatch kSwatches[] = {{1122, L"ViewDelColor", 1},   {1123, L"ViewChoColor", 6},
                            {1124, L"ViewUnoColor", 252}, {1125, L"ViewAddColor", 3},
                            {1126, L"ViewChnColor", 2},   {1127, L"ViewUnnColor", 254}};

class UiPreferencesTest : public UiHostTest {
protected:
    // Runs the command with `script` playing the person at the dialog.
    void run(std::function<void(DialogView&)> script) {
        // The script is registered before the command runs so that it plays when dialog 105 opens.
        // The command is expected to report success even on paths that end in an error box or a
        // refused entry.
        user().onDialog(kPrefs, std::move(script));
        EXPECT_TRUE(command(L"MDLX_UI_PRF"));
    }

    // Every value of the settings key as text, to see that nothing was written.
    std::vector<std::wstring> storedValues() const {
        // The list has a fixed order, so two calls can be compared element by element to prove
        // that no setting changed. The path and precision settings are read as text, and
        // LastPrecision is stored as text such as 1.000000e-03. The others are integers turned
        // into decimal text.
        std::vector<std::wstring> out;
        for (const wchar_t* name : {L"OutputLocationDir", L"VarFile", L"LastPrecision"})
            out.push_back(storedText(name));
        for (const wchar_t* name : {L"OutputLocationType", L"AutoDelFile", L"WarnManyDwgs",
                                    L"CompareXdata", L"ReportUnchanged"})
            out.push_back(std::to_wstring(storedInt(name)));
        for (const Swatch& s : kSwatches) out.push_back(std::to_wstring(storedInt(s.setting)));
        return out;
    }

    std::string varFile() {
        // The file lies under the fixture's temp directory in c/, which the dialog sees as
        // C:\vars\variables.txt. Its one header line is enough for the dialog to accept it, as
        // TheVariableFileMustBeReadable shows.
        std::string path = temp.file("c/vars/variables.txt");
        writeFile(path, "OstelMirandolexVarfile2.0\r\n");
        return path;
    }
};

// Every seeded value differs from its default, so a control can show it only by reading the store.
TEST_F(UiPreferencesTest, TheDialogShowsEveryStoredSetting) {
    ASSERT_TRUE(SH_WriteInt(L"OutputLocationType", 1));
    ASSERT_TRUE(SH_WriteString(L"OutputLocationDir", L"C:\\out\\"));
    ASSERT_TRUE(SH_WriteString(L"VarFile", L"C:\\vars\\mine.txt"));
    ASSERT_TRUE(SH_WriteReal(L"LastPrecision", 0.25));
    ASSERT_TRUE(SH_WriteInt(L"CompareXdata", 0));
    ASSERT_TRUE(SH_WriteInt(L"ReportUnchanged", 1));
    ASSERT_TRUE(SH_WriteInt(L"AutoDelFile", 2));
    ASSERT_TRUE(SH_WriteInt(L"WarnManyDwgs", 0));
    ASSERT_TRUE(SH_WriteInt(L"ViewDelColor", 30));
    run([](DialogView& d) {
        EXPECT_EQ(d.caption(), L"Mirandolex - Preferences");
        EXPECT_TRUE(d.checked(kNearNew));
        EXPECT_FALSE(d.checked(kNearOld) || d.checked(kInTemp) || d.checked(kElsewhere));
        EXPECT_EQ(d.text(kOutputDir), L"C:\\out\\");
        EXPECT_EQ(d.text(kVarFile), L"C:\\vars\\mine.txt");
        // The stored real is shown in short form: 0.25 gives 0.25, and the default 1e-5 gives
        // 1e-05 in ACancelStoresNothingAndTheNextOpeningShowsTheStoredValues.
        EXPECT_EQ(d.text(kPrecision), L"0.25");
        EXPECT_FALSE(d.checked(kXdata));
        EXPECT_TRUE(d.checked(kUnchanged));
        EXPECT_TRUE(d.checked(kAtOnce));
        EXPECT_FALSE(d.checked(kWarnMany));
        // Each swatch is painted in its colour (30 is an orange of the colour table); the
        // others keep their defaults: 6 magenta, 252 grey, 3 green, 2 yellow, 254 grey.
        const wchar_t* const fills[] = {
            L"fill RGB(255,127,0) ", L"fill RGB(255,0,255) ", L"fill RGB(",
            L"fill RGB(0,255,0) ",   L"fill RGB(255,255,0) ", L"fill RGB("};
        // Each swatch records exactly two drawing steps, a fill and then a raised edge.
        // rfind(prefix, 0) == 0 is a starts-with test, and for the two greys only the RGB( prefix
        // is checked.
        for (int i = 0; i < 6; ++i) {
            std::vector<std::wstring> drawn = d.drawing(kSwatches[i].id);
            ASSERT_EQ(drawn.size(), 2u) << kSwatches[i].id;
            EXPECT_EQ(drawn[0].rfind(fills[i], 0), 0u) << utf8(drawn[0]);
            EXPECT_EQ(drawn[1], L"edge raised");
        }
        d.click(IDCANCEL);
    });
    // Cancelling with nothing changed raises no message box.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(UiPreferencesTest, EachControlStoresItsSetting) {
    const std::string vars = varFile();
    struct Case {
        const char* what;
        std::function<void(DialogView&)> act;
        const wchar_t* setting;
        std::wstring stored;  // as text, or the integer
    };
    // Each case changes one control and then clicks OK. Precision is written in six-digit exponent
    // form, so 0.001 becomes 1.000000e-03 and 0 becomes 0.000000e+00, which shows that zero is
    // accepted.
    const Case cases[] = {
        {"precision", [](DialogView& d) { d.type(kPrecision, L"0.001"); }, L"LastPrecision",
         L"1.000000e-03"},
        {"precision 0", [](DialogView& d) { d.type(kPrecision, L"0"); }, L"LastPrecision",
         L"0.000000e+00"},
        {"extended data", [](DialogView& d) { d.check(kXdata, false); }, L"CompareXdata", L"0"},
        {"unchanged entries", [](DialogView& d) { d.check(kUnchanged, true); }, L"ReportUnchanged",
         L"1"},
        {"warn", [](DialogView& d) { d.check(kWarnMany, false); }, L"WarnManyDwgs", L"0"},
        {"near old", [](DialogView& d) { d.choose(kNearOld); }, L"OutputLocationType", L"0"},
        {"near new", [](DialogView& d) { d.choose(kNearNew); }, L"OutputLocationType", L"1"},
        {"temp", [](DialogView& d) { d.choose(kInTemp); }, L"OutputLocationType", L"2"},
        {"never delete", [](DialogView& d) { d.choose(kNever); }, L"AutoDelFile", L"0"},
        {"delete at once", [](DialogView& d) { d.choose(kAtOnce); }, L"AutoDelFile", L"2"},
        {"variable file", [](DialogView& d) { d.type(kVarFile, L"C:\\vars\\variables.txt"); },
         L"VarFile", L"C:\\vars\\variables.txt"},
        {"no variable file", [](DialogView& d) { d.type(kVarFile, L""); }, L"VarFile", L""},
        // Stored unexamined (and with its backslash) while another location is chosen.
        {"directory kept for later",
         [](DialogView& d) {
             d.type(kOutputDir, L"C:\\nowhere");
             // C:\nowhere does not exist, and with kElsewhere chosen it would be refused, as
             // ElsewhereNeedsADirectoryThatCanBeWritten shows.
             d.choose(kInTemp);
         },
         L"OutputLocationDir", L"C:\\nowhere\\"},
    };
    // Stored settings are not reset between cases, so each case runs on what the previous OK
    // wrote. Each case sets and checks its own value, so the order of the cases cannot hide a
    // result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run([&](DialogView& d) {
            c.act(d);
            d.click(IDOK);
            // A valid entry lets OK close the dialog at once.
            EXPECT_FALSE(d.isOpen());
        });
        const bool isText = std::wstring(c.setting) == L"LastPrecision" ||
                            std::wstring(c.setting) == L"VarFile" ||
                            std::wstring(c.setting) == L"OutputLocationDir";
        // The three text settings are compared as stored text, and the rest as the decimal
        // integer.
        EXPECT_EQ(isText ? storedText(c.setting) : std::to_wstring(storedInt(c.setting)), c.stored);
        // The streamed text names the first box when one appears, and the ternary keeps it from
        // indexing an empty list.
        EXPECT_TRUE(boxes().empty()) << utf8(boxes().empty() ? L"" : boxes()[0]);
        user().reset();
    }
}

TEST_F(UiPreferencesTest, EachSwatchAsksTheColourDialogAndStoresTheAnswer) {
    for (const Swatch& s : kSwatches) {
        SCOPED_TRACE(s.id);
        // This gives 42 for 1122 up to 47 for 1127. Each value is different for each swatch and
        // differs from every default, so each write is visible.
        const int chosen = 40 + s.id % 10;
        user().answerColorPicker(chosen);
        run([&](DialogView& d) {
            d.click(s.id);
            // The swatch repaints in the new colour at once.
            EXPECT_EQ(d.drawing(s.id).at(0).rfind(L"fill " + win::colorText(acedGetRGB(chosen)), 0),
                      0u);
            d.click(IDOK);
        });
        // The dialog opens at the swatch's colour, which the last OK stored.
        EXPECT_TRUE(user().saw(L"[colour picker at " + std::to_wstring(s.defaultColor) + L"]"));
        EXPECT_EQ(storedInt(s.setting), chosen);
        user().reset();
    }
    // Every swatch kept the colour chosen for it.
    for (const Swatch& s : kSwatches) EXPECT_EQ(storedInt(s.setting), 40 + s.id % 10);
}

TEST_F(UiPreferencesTest, AColourChoiceKeepsWhatWasTypedBeforeIt) {
    // The picker's answer is queued before the run, and the click on swatch 1125 uses it.
    user().answerColorPicker(30);
    run([](DialogView& d) {
        d.type(kPrecision, L"0.001");
        // An empty variable file is accepted, so it does not block the OK below.
        d.type(kVarFile, L"");
        d.click(1125);
        // Choosing a colour repaints the swatch without reloading the other controls, so the typed
        // precision survives.
        EXPECT_EQ(d.text(kPrecision), L"0.001");
        d.click(IDOK);
    });
    EXPECT_EQ(storedText(L"LastPrecision"), L"1.000000e-03");
    EXPECT_EQ(storedInt(L"ViewAddColor"), 30);
}

TEST_F(UiPreferencesTest, CancellingTheColourDialogKeepsTheSwatchColour) {
    // std::nullopt plays a cancelled picker.
    user().answerColorPicker(std::nullopt);
    run([](DialogView& d) {
        d.click(1125);
        // Swatch 1125 is ViewAddColor, whose default 3 still paints green.
        EXPECT_EQ(d.drawing(1125).at(0).rfind(L"fill RGB(0,255,0) ", 0), 0u);
        d.click(IDOK);
    });
    EXPECT_TRUE(user().saw(L"[colour picker at 3]"));
    EXPECT_EQ(storedInt(L"ViewAddColor"), 3);
}

TEST_F(UiPreferencesTest, TheColourDialogOffersNoByBlockOrByLayer) {
    // A colour index the dialog does not offer cannot be chosen: the swatch keeps its colour.
    for (int refused : {0, 256}) {
        // 0 and 256 lie outside what the picker offers, so the scripted picker logs a refusal
        // instead of answering.
        user().answerColorPicker(refused);
        run([](DialogView& d) {
            d.click(1122);
            d.click(IDOK);
        });
        EXPECT_TRUE(user().saw(L"(the colour dialog has no colour " + std::to_wstring(refused)));
        // ViewDelColor keeps its default 1, because the OK after the refused pick writes the
        // unchanged value.
        EXPECT_EQ(storedInt(L"ViewDelColor"), 1);
        user().reset();
    }
}

TEST_F(UiPreferencesTest, ACancelStoresNothingAndTheNextOpeningShowsTheStoredValues) {
    run([](DialogView& d) { d.click(IDCANCEL); });  // the first reading stores the defaults
    // This snapshot of the stored defaults must survive both later runs unchanged.
    const std::vector<std::wstring> before = storedValues();
    // Six answers, 100 to 105, are queued, one for each swatch click in the next run.
    for (int i = 0; i < 6; ++i) user().answerColorPicker(100 + i);
    run([](DialogView& d) {
        for (const Swatch& s : kSwatches) d.click(s.id);
        d.type(kPrecision, L"0.5");
        d.check(kXdata, false);
        d.choose(kNearOld);
        d.choose(kNever);
        d.click(IDCANCEL);
    });
    EXPECT_EQ(storedValues(), before);
    run([](DialogView& d) {
        // The reopened dialog shows the stored values, not the edits of the cancelled run:
        // ViewDelColor 1 paints red, and the precision shows its default.
        EXPECT_EQ(d.drawing(1122).at(0).rfind(L"fill RGB(255,0,0) ", 0), 0u);
        EXPECT_EQ(d.text(kPrecision), L"1e-05");
        EXPECT_TRUE(d.checked(kXdata));
        // Escape cancels like the Cancel button and writes nothing either.
        d.pressEsc();
    });
    EXPECT_EQ(storedValues(), before);
}

TEST_F(UiPreferencesTest, APrecisionOutOfRangeIsRefusedAndTheDialogStays) {
    // -1 and 1e11 lie outside 0 to 1e10 and get the range message, and abc is not a number at all.
    // nan parses, but it fails the range test, so it also gets the range message.
    for (const wchar_t* wrong : {L"-1", L"1e11", L"abc", L"nan"}) {
        SCOPED_TRACE(utf8(wrong));
        run([&](DialogView& d) {
            d.type(kPrecision, wrong);
            d.click(IDOK);
            EXPECT_TRUE(d.isOpen());
            // After a refusal the focus goes back to the precision edit.
            EXPECT_EQ(d.focused(), kPrecision);
            // 1e10 is the top of the range and is accepted, then stored as 1.000000e+10.
            d.type(kPrecision, L"1e10");
            d.click(IDOK);
            EXPECT_FALSE(d.isOpen());
        });
        // Only the first, refused OK raises a box.
        ASSERT_EQ(user().messageBoxes().size(), 1u);
        const std::wstring expected = std::wstring(wrong) == L"abc"
                                          ? L"Please enter a number."
                                          : L"Enter a number between 0 and 10000000000.";
        EXPECT_EQ(user().messageBoxes()[0].text, expected);
        EXPECT_EQ(storedText(L"LastPrecision"), L"1.000000e+10");
        user().reset();
    }
}

TEST_F(UiPreferencesTest, ElsewhereNeedsADirectoryThatCanBeWritten) {
    // Empty, missing, and one where no directory can be made: refused, the dialog stays.
    struct Case {
        const char* what;
        const wchar_t* dir;
        bool failMkdir;
    };
    // C:\out exists, so the read-only case fails only because making the probe directory fails.
    temp.mkdir("c/out");
    for (const Case& c : {Case{"empty", L"", false}, Case{"missing", L"C:\\nowhere", false},
                          Case{"read-only", L"C:\\out", true}}) {
        SCOPED_TRACE(c.what);
        run([&](DialogView& d) {
            d.choose(kElsewhere);
            d.type(kOutputDir, c.dir);
            // Arming _wmkdir makes creating the probe directory fail, so an existing directory is
            // refused as if it could not be written.
            if (c.failMkdir) fault::arm("_wmkdir");
            d.click(IDOK);
            EXPECT_TRUE(d.isOpen());
            // The refused dialog stays open, so Cancel closes it without storing anything.
            d.click(IDCANCEL);
        });
        EXPECT_EQ(boxes(), std::vector<std::wstring>{
                               L"Mirandolex error|This output directory cannot be used."});
        // 3 is what kElsewhere stores, so its absence shows that no location was written.
        EXPECT_NE(storedInt(L"OutputLocationType"), 3);
        fault::disarmAll();
        user().reset();
    }
    // A usable one is stored with its backslash, and the probe leaves nothing behind.
    run([](DialogView& d) {
        d.choose(kElsewhere);
        d.type(kOutputDir, L"C:\\out");
        d.click(IDOK);
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(storedInt(L"OutputLocationType"), 3);
    EXPECT_EQ(storedText(L"OutputLocationDir"), L"C:\\out\\");
    struct stat st;
    // OK creates the probe directory MDLXTEST to test writing, and it must be gone again
    // afterwards.
    EXPECT_NE(::stat(temp.file("c/out/MDLXTEST").c_str(), &st), 0);
}

TEST_F(UiPreferencesTest, ADirectoryOfTheUsersOwnNamedLikeTheProbeIsLeftAlone) {
    // A directory with the probe's name already exists and holds a file.
    temp.mkdir("c/out/MDLXTEST");
    writeFile(temp.file("c/out/MDLXTEST/keep.txt"), "mine");
    run([](DialogView& d) {
        d.choose(kElsewhere);
        // The path is typed with its trailing backslash, and it is stored without a second one.
        d.type(kOutputDir, L"C:\\out\\");
        d.click(IDOK);
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(storedText(L"OutputLocationDir"), L"C:\\out\\");
    EXPECT_EQ(readFile(temp.file("c/out/MDLXTEST/keep.txt")), "mine");
    struct stat st;
    // No directory named MDLXTES1 is left behind either.
    EXPECT_NE(::stat(temp.file("c/out/MDLXTES1").c_str(), &st), 0);
}

TEST_F(UiPreferencesTest, TheDirectoryEditAndTheBrowserChooseElsewhere) {
    temp.mkdir("c/picked");
    run([](DialogView& d) {
        d.choose(kNearOld);
        d.focus(kOutputDir);  // clicking into it, before anything is typed
        // Focusing the directory edit selects kElsewhere.
        EXPECT_TRUE(d.checked(kElsewhere));
        d.choose(kNearNew);
        d.click(kElsewhere);  // the radio button moves the focus into the edit
        EXPECT_EQ(d.focused(), kOutputDir);
        d.click(IDCANCEL);
    });
    // The scripted folder picker answers C:\picked, which exists under the temp directory.
    user().answerFolderPicker(L"C:\\picked");
    run([](DialogView& d) {
        d.choose(kNearOld);
        d.click(kBrowseDir);
        // Browsing selects kElsewhere and fills the edit with the folder as picked, without a
        // backslash. The backslash is added only when OK stores the value.
        EXPECT_TRUE(d.checked(kElsewhere));
        EXPECT_EQ(d.text(kOutputDir), L"C:\\picked");
        d.click(IDOK);
    });
    EXPECT_TRUE(user().saw(L"[folder picker \"Select directory for output files\"]"));
    EXPECT_EQ(storedInt(L"OutputLocationType"), 3);
    EXPECT_EQ(storedText(L"OutputLocationDir"), L"C:\\picked\\");
    // A cancelled browser changes nothing.
    user().reset();
    user().answerFolderPicker(std::nullopt);
    run([](DialogView& d) {
        d.choose(kInTemp);
        d.click(kBrowseDir);
        // A cancelled browse leaves kInTemp chosen.
        EXPECT_TRUE(d.checked(kInTemp));
        d.click(IDCANCEL);
    });
}

TEST_F(UiPreferencesTest, TheVariableFileMustBeReadable) {
    // Only variables.txt exists, so missing.txt is refused with one box and the dialog stays open.
    varFile();
    run([](DialogView& d) {
        d.type(kVarFile, L"C:\\vars\\missing.txt");
        d.click(IDOK);
        EXPECT_TRUE(d.isOpen());
        d.type(kVarFile, L"C:\\vars\\variables.txt");
        d.click(IDOK);
        EXPECT_FALSE(d.isOpen());
    });
    EXPECT_EQ(boxes(), std::vector<std::wstring>{L"Mirandolex error|Not a valid variable file"});
    EXPECT_EQ(storedText(L"VarFile"), L"C:\\vars\\variables.txt");
}

TEST_F(UiPreferencesTest, TheVariableFileIsChosenAndShownForEditing) {
    varFile();
    hostapp::configureViewers();  // the host's Notepad
    user().answerFilePicker(L"C:\\vars\\variables.txt");
    run([](DialogView& d) {
        d.click(kBrowseVarFile);
        EXPECT_EQ(d.text(kVarFile), L"C:\\vars\\variables.txt");
        // With a valid path in the edit, the edit button starts the viewer on that file.
        d.click(kEditVarFile);
        d.type(kVarFile, L"C:\\vars\\gone.txt");
        // For a path that does not exist, the edit button shows a box instead, and the dialog
        // stays open for Cancel.
        d.click(kEditVarFile);
        d.click(IDCANCEL);
    });
    EXPECT_TRUE(user().saw(L"[file picker \"Mirandolex - Specify variable file\""));
    EXPECT_TRUE(user().saw(L"[program started] notepad C:\\vars\\variables.txt"));
    EXPECT_EQ(boxes(), std::vector<std::wstring>{
                           L"Mirandolex error|File C:\\vars\\gone.txt is not available."});
}

TEST_F(UiPreferencesTest, ANumberNoButtonStandsForIsWrittenBackAsItWas) {
    // 7 and -3 match no radio button in their groups.
    ASSERT_TRUE(SH_WriteInt(L"AutoDelFile", 7));
    ASSERT_TRUE(SH_WriteInt(L"OutputLocationType", -3));
    run([](DialogView& d) {
        EXPECT_FALSE(d.checked(kNever) || d.checked(kAtExit) || d.checked(kAtOnce));
        d.click(IDOK);
    });
    // OK writes the values back unchanged, because no radio was chosen to replace them.
    EXPECT_EQ(storedInt(L"AutoDelFile"), 7);
    EXPECT_EQ(storedInt(L"OutputLocationType"), -3);
}

TEST_F(UiPreferencesTest, AFailedColourDialogIsAnInternalErrorAndTheSwatchKeepsItsColour) {
    struct Case {
        const char* point;
        int nth;
        int code;
    };
    // acutRelRb: the first release is the argument list's; the second the answer's.
    for (const Case& c :
         {Case{"acutBuildList", 1, 59}, Case{"acedInvoke", 1, 60}, Case{"acad_colordlg", 1, 60},
          Case{"acutRelRb", 1, 61}, Case{"acutRelRb", 2, 65}}) {
        SCOPED_TRACE(std::string(c.point) + " " + std::to_string(c.nth));
        // The colour dialog is asked only when the failure comes after it.
        const bool asksTheUser = c.code > 60;
        if (asksTheUser) user().answerColorPicker(5);
        run([&](DialogView& d) {
            // The fault is armed inside the script so that it hits the click's calls and not the
            // reads made while the dialog opened. It is disarmed right after the click so that the
            // OK below is unaffected.
            fault::arm(c.point, c.nth);
            d.click(1125);
            fault::disarmAll();
            EXPECT_TRUE(d.isOpen());
            // The failed pick leaves swatch 1125 at its default green.
            EXPECT_EQ(d.drawing(1125).at(0).rfind(L"fill RGB(0,255,0) ", 0), 0u);
            d.click(IDOK);
        });
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_NE(boxes()[0].find(kInternal), std::wstring::npos);
        EXPECT_NE(boxes()[0].find(L"File   \t: UI_preferences\nVersion\t: 7.30\nLine   \t: " +
                                  std::to_wstring(c.code) + L"\n"),
                  std::wstring::npos)
            << utf8(boxes()[0]);
        // Nothing of the failed pick is stored, so OK writes the default 3 again.
        EXPECT_EQ(storedInt(L"ViewAddColor"), 3);
        user().reset();
    }
}

TEST_F(UiPreferencesTest, AFailedReadShowsNoDialogAndWritesNothing) {
    // A first run with Cancel stores the defaults, which gives the snapshot below something to
    // compare against.
    run([](DialogView& d) { d.click(IDCANCEL); });
    const std::vector<std::wstring> before = storedValues();
    // Fourteen settings are read, each opening the key once.
    for (int nth = 1; nth <= 14; ++nth) {
        SCOPED_TRACE(nth);
        user().reset();
        // The nth opening of the settings key fails, so passes 1 to 14 make each read fail in
        // turn.
        fault::arm("RegCreateKeyExW", nth);
        EXPECT_TRUE(command(L"MDLX_UI_PRF"));
        fault::disarmAll();
        // When any read fails, no dialog is shown at all.
        EXPECT_FALSE(user().saw(L"[dialog 105"));
        ASSERT_EQ(boxes().size(), 1u);
        // The box names the registry module's source, not UI_preferences.
        EXPECT_NE(boxes()[0].find(L"..\\Shared\\SH_registry"), std::wstring::npos);
        EXPECT_EQ(storedValues(), before);
    }
}

TEST_F(UiPreferencesTest, AFailedWriteStopsTheWritingThere) {
    // The written order; a failure at one leaves it and those after it as they were.
    const std::vector<std::wstring> order = {
        L"OutputLocationDir", L"VarFile",       L"OutputLocationType", L"AutoDelFile",
        L"WarnManyDwgs",      L"LastPrecision", L"CompareXdata",       L"ReportUnchanged",
        L"ViewAddColor",      L"ViewChnColor",  L"ViewChoColor",       L"ViewDelColor",
        L"ViewUnnColor",      L"ViewUnoColor"};
    // The variable file and the output directory exist, so the checks on OK pass and every write
    // is reached.
    const std::string vars = varFile();
    temp.mkdir("c/out");
    auto stored = [&](const std::wstring& name) {
        return name == L"OutputLocationDir" || name == L"VarFile" || name == L"LastPrecision"
                   ? storedText(name.c_str())
                   : std::to_wstring(storedInt(name.c_str()));
    };
    for (std::size_t failing = 0; failing < order.size(); ++failing) {
        SCOPED_TRACE(utf8(order[failing]));
        // Every setting is reset to a known value before each pass, so every value entered below
        // differs from it.
        ASSERT_TRUE(SH_WriteString(L"OutputLocationDir", L""));
        ASSERT_TRUE(SH_WriteString(L"VarFile", L""));
        ASSERT_TRUE(SH_WriteInt(L"OutputLocationType", 2));
        ASSERT_TRUE(SH_WriteInt(L"AutoDelFile", 1));
        ASSERT_TRUE(SH_WriteInt(L"WarnManyDwgs", 1));
        ASSERT_TRUE(SH_WriteReal(L"LastPrecision", 1e-5));
        ASSERT_TRUE(SH_WriteInt(L"CompareXdata", 1));
        ASSERT_TRUE(SH_WriteInt(L"ReportUnchanged", 0));
        for (const Swatch& s : kSwatches) ASSERT_TRUE(SH_WriteInt(s.setting, 1));
        std::vector<std::wstring> old;
        for (const std::wstring& name : order) old.push_back(stored(name));
        // 200 to 205 differ from the seeded 1, so each swatch write changes its setting.
        for (int i = 0; i < 6; ++i) user().answerColorPicker(200 + i);
        run([&](DialogView& d) {
            for (const Swatch& s : kSwatches) d.click(s.id);
            d.choose(kElsewhere);
            d.type(kOutputDir, L"C:\\out\\");
            d.type(kVarFile, L"C:\\vars\\variables.txt");
            d.type(kPrecision, L"0.5");
            d.choose(kNever);
            d.check(kWarnMany, false);
            d.check(kXdata, false);
            d.check(kUnchanged, true);
            // The writes of the value settings are the calls of RegSetValueExW from here.
            fault::arm("RegSetValueExW", static_cast<int>(failing) + 1);
            d.click(IDOK);
        });
        fault::disarmAll();
        // The failed write gives exactly one internal error box.
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_NE(boxes()[0].find(kInternal), std::wstring::npos);
        for (std::size_t i = 0; i < order.size(); ++i) {
            // For example, failing 2 makes the third write, OutputLocationType, fail.
            // OutputLocationDir and VarFile then differ from old, while OutputLocationType and
            // every setting after it keep their seeded values.
            if (i < failing)
                EXPECT_NE(stored(order[i]), old[i]) << utf8(order[i]) << " was not written";
            else
                EXPECT_EQ(stored(order[i]), old[i]) << utf8(order[i]) << " was written";
        }
        user().reset();
    }
}

TEST_F(UiPreferencesTest, ADialogThatCannotBeShownIsAnInternalError) {
    fault::arm("CDialog::DoModal");
    EXPECT_TRUE(command(L"MDLX_UI_PRF"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find(L"File   \t: UI_preferences\nVersion\t: 7.30\nLine   \t: 33\n"),
              std::wstring::npos)
        << utf8(boxes()[0]);
}

}  // namespace
}  // namespace mdlx::test

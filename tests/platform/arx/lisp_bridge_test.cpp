// The AutoLISP bridge on the host side: namespaces per document, the call frame a module
// serves, values returned, symbols, invoking, and the result buffer lists they travel in.
#include <gtest/gtest.h>

#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/lisp/lisp.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/runtime/applications.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "host/lisp_text.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

// A module written in the test: defines ECHO (0), COUNT (1), NOTHING (2) and INVOKE (3).
std::vector<std::pair<int, int>> seenCodes;  // (message, function code)

// Entry point of the module: on init and on every drawing load it defines its four functions under
// codes 0 to 3, and on each invoke it records the code and answers from the argument list
// acedGetArgs gives; NOTHING (code 2) sets no return value.
AcRx::AppRetCode testEntry(AcRx::AppMsgCode msg, void*) {
    switch (msg) {
        case AcRx::kInitAppMsg:
        // Functions are defined again on each drawing load because each document has its own
        // namespace; without this case a second document would not know COUNT.
        case AcRx::kLoadDwgMsg:
            acedDefun(L"ECHO", 0);
            acedDefun(L"COUNT", 1);
            acedDefun(L"NOTHING", 2);
            acedDefun(L"INVOKE", 3);
            break;
        case AcRx::kInvkSubrMsg: {
            int code = acedGetFunCode();
            // Recorded before the function runs, so a call made through INVOKE appears after the
            // outer one: the outer code 3, then the nested code.
            seenCodes.emplace_back(msg, code);
            resbuf* args = acedGetArgs();
            if (code == 0) acedRetList(args);
            if (code == 1) acedRetInt(arx::listLength(args));
            if (code == 3) {
                resbuf* result = nullptr;
                // The first argument names the function and the rest are its arguments: ("COUNT" 7
                // 8) calls COUNT with 7 and 8 and gives 2; an unknown name takes the failure
                // branch.
                if (acedInvoke(args, &result) == RTNORM) {
                    acedRetList(result);
                    // The list acedInvoke filled is this module's to release once it has been
                    // returned.
                    acutRelRb(result);
                } else {
                    acedRetStr(L"invoke failed");
                }
            }
            break;
        }
        default:
            break;
    }
    // Every message, handled or not, answers kRetOK.
    return AcRx::kRetOK;
}

// Each test starts from a reset host with one document, Drawing1, and test.arx loaded and
// initialised; TearDown removes the application before resetting, so no definitions carry into the
// next test.
class LispBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::resetHost(hoststate::Config{});
        arx::docs::create(L"Drawing1.dwg");
        app = arx::addApplication(L"test.arx", "", testEntry, nullptr);
        arx::sendMessage(app, AcRx::kInitAppMsg, app);
        // Cleared after initialisation so each test sees only the calls it makes itself.
        seenCodes.clear();
    }
    void TearDown() override {
        arx::removeApplication(app);
        hoststate::resetHost(hoststate::Config{});
    }
    // Reads, evaluates and prints one expression; read and evaluation failures come back as text
    // prefixed "read error: " or "error: ", so a test compares a single string.
    std::wstring eval(const std::wstring& text) {
        hostapp::LispExpr e;
        std::wstring err;
        if (!hostapp::readLisp(text, &e, &err)) return L"read error: " + err;
        resbuf* v = nullptr;
        if (!hostapp::evalLisp(e, &v, &err)) return L"error: " + err;
        std::wstring out = hostapp::printLisp(v);
        acutRelRb(v);
        return out;
    }
    arx::Application* app = nullptr;
};

// Reals always print with a decimal point: 1e-05 reads back as 1.0e-05 and 100.0 stays 100.0.
TEST_F(LispBridgeTest, ValuesTravelThereAndBack) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"(ECHO)", L"nil"},  // no arguments: an empty list is nil
        {L"(ECHO \"a\\\"b\\\\c\\n\")", L"\"a\\\"b\\\\c\\n\""},
        {L"(ECHO 1 -2 2.5 1e-05 100.0)", L"1 -2 2.5 1.0e-05 100.0"},
        {L"(ECHO T nil)", L"T nil"},
        {L"(ECHO '(1 (2 \"x\") (3 . 4)))", L"(1 (2 \"x\") (3 . 4))"},
        {L"(COUNT 1 2 3)", L"3"},
        {L"(count)", L"0"},             // names ignore letter case
        {L"(NOTHING)", L"nil"},         // a function that sets no value returns nil
        {L"(ECHO (COUNT 1 2))", L"2"},  // nested calls evaluate first
        {L"(INVOKE \"COUNT\" 7 8)", L"2"},
        {L"(INVOKE \"NO_SUCH\")", L"\"invoke failed\""},
    };
    for (auto& [call, expected] : cases) EXPECT_EQ(eval(call), expected) << call;
}

TEST_F(LispBridgeTest, EachCallSeesItsOwnFunctionCode) {
    // Two calls are served here: INVOKE itself and, inside it, ECHO.
    eval(L"(INVOKE \"ECHO\" 1)");
    ASSERT_EQ(seenCodes.size(), 2u);
    EXPECT_EQ(seenCodes[0].second, 3);
    EXPECT_EQ(seenCodes[1].second, 0);
    // Once the call has returned there is no frame, so asking for its code or setting a value
    // fails.
    EXPECT_EQ(acedGetFunCode(), RTERROR);  // outside any call
    EXPECT_EQ(acedRetT(), RTERROR);
}

TEST_F(LispBridgeTest, NamespacesBelongToDocuments) {
    // Setting nil succeeds; the name set in lower case is then read in upper case, so symbol names
    // ignore letter case.
    ASSERT_EQ(acedPutSym(L"mdlx_dir", nullptr), RTNORM);
    resbuf* v = acutBuildList(RTSTR, L"C:\\job.CMP\\", 0);
    ASSERT_EQ(acedPutSym(L"mdlx_dir", v), RTNORM);
    acutRelRb(v);
    EXPECT_EQ(eval(L"MDLX_DIR"), L"\"C:\\\\job.CMP\\\\\"");
    AcApDocument* first = acDocManagerPtr()->curDocument();

    // The new document becomes current, so the symbol is unknown there until the first document is
    // activated again.
    arx::docs::create(L"Drawing2.dwg");  // kLoadDwgMsg defines the functions again
    EXPECT_EQ(eval(L"mdlx_dir"), L"nil");
    EXPECT_EQ(eval(L"(COUNT 1)"), L"1");
    ASSERT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eOk);
    EXPECT_EQ(eval(L"mdlx_dir"), L"\"C:\\\\job.CMP\\\\\"");
}

TEST_F(LispBridgeTest, ActivationCanBeDisabled) {
    AcApDocument* first = acDocManagerPtr()->curDocument();
    arx::docs::create(L"Drawing2.dwg");
    // While activation is disabled the switch is refused; both documents stay open throughout.
    ASSERT_EQ(acDocManagerPtr()->disableDocumentActivation(), Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eDocumentSwitchDisabled);
    ASSERT_EQ(acDocManagerPtr()->enableDocumentActivation(), Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);
}

TEST_F(LispBridgeTest, DefiningNeedsADocumentAndAnApplication) {
    EXPECT_EQ(acedDefun(L"OUTSIDE", 9), RTERROR);  // no application is being served
    // The armed fault fails the next definition, which is ECHO during Drawing2's load, so only
    // ECHO is missing there and COUNT still works.
    fault::arm("acedDefun");
    arx::docs::create(L"Drawing2.dwg");
    EXPECT_EQ(eval(L"(ECHO 1)"), L"error: no function definition: ECHO");
    EXPECT_EQ(eval(L"(COUNT 1)"), L"1");
}

TEST_F(LispBridgeTest, UnloadedApplicationsFunctionsAreGone) {
    // Forgetting the application in the current namespace drops every function it defined there.
    arx::docs::lispNamespace(acDocManagerPtr()->curDocument()).forget(app);
    EXPECT_EQ(eval(L"(ECHO 1)"), L"error: no function definition: ECHO");
}

// Columns count from 1: "(ECHO" has five characters, so the missing parenthesis is reported at
// column 6.
TEST_F(LispBridgeTest, ReadErrorsNameTheColumn) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"(ECHO", L"missing ) at column 6"},
        {L"(ECHO \"abc)", L"unterminated string at column 12"},
        {L"(ECHO) x", L"text after the expression at column 8"},
        {L")", L"unexpected ) at column 1"},
        {L"", L"expression expected at column 1"},
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ(eval(text), std::wstring(L"read error: ") + expected) << text;
}

TEST(ResultBuffers, BuildCopyAndRelease) {
    double pt[3] = {1, 2, 3};
    std::int64_t name[2] = {7, 8};
    // Ten items: the brackets, five values between them, and then two group codes with their
    // values, which print as <10> and <1000>.
    resbuf* list = acutBuildList(RTLB, RTSTR, L"text", RTSHORT, 5, RTLONG, 70000, RTREAL, 0.5,
                                 RT3DPOINT, pt, RTENAME, name, RTLE, 10, pt, 1000, L"xdata", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(arx::listLength(list), 10);
    resbuf* copy = arx::copyList(list);
    // The copy has its own string storage, so releasing the original leaves it usable.
    ASSERT_NE(copy->rbnext->resval.rstring, list->rbnext->resval.rstring);  // deep copy
    EXPECT_STREQ(copy->rbnext->resval.rstring, L"text");
    EXPECT_EQ(hostapp::printLisp(copy),
              L"(\"text\" 5 70000 0.5 (1.0 2.0 3.0) <Entity name: 7>) <10> <1000>");
    acutRelRb(list);
    acutRelRb(copy);

    EXPECT_EQ(acutBuildList(RTSTR, L"x", 5555, 0), nullptr) << "an unknown type is refused";
    fault::arm("acutBuildList");
    EXPECT_EQ(acutBuildList(RTT, 0), nullptr);
    fault::disarmAll();
}

}  // namespace
}  // namespace mdlx::test

namespace mdlx::test {
namespace {

// Four dialog answers are queued and taken in order: 256, 256, 7, then a cancel.
TEST_F(LispBridgeTest, TheHostsColourDialogIsInEveryDocument) {
    for (std::optional<int> answer : {std::optional<int>(256), std::optional<int>(256),
                                      std::optional<int>(7), std::optional<int>()})
        win::user().answerColorPicker(answer);
    EXPECT_EQ(eval(L"(acad_colordlg 1)"), L"256");  // BYLAYER is offered without a flag
    // With a nil flag BYLAYER is refused, so the second 256 gives nil and a message.
    EXPECT_EQ(eval(L"(INVOKE \"ACAD_COLORDLG\" 1 nil)"), L"nil");  // but not with nil
    EXPECT_TRUE(win::user().saw(L"(the colour dialog has no colour 256)"));
    EXPECT_EQ(eval(L"(acad_colordlg 3 nil)"), L"7");
    EXPECT_EQ(eval(L"(acad_colordlg 3)"), L"nil");  // cancelled
    EXPECT_TRUE(win::user().saw(L"[colour picker at 3]"));
    // Bad arguments fail before the dialog opens, so they take no queued answer.
    for (const wchar_t* bad :
         {L"(acad_colordlg \"red\")", L"(acad_colordlg 300)", L"(acad_colordlg)"})
        EXPECT_NE(eval(bad).find(L"bad argument"), std::wstring::npos) << bad;
    fault::arm("acad_colordlg");
    EXPECT_EQ(eval(L"(INVOKE \"acad_colordlg\" 1)"), L"\"invoke failed\"");
    // Zero unused answers shows that each of the four calls that reached the dialog took exactly
    // one.
    EXPECT_EQ(win::user().unusedScripts(), 0);
}

// acedPrompt prints its text as it is, a percent sign included; it fails for no text and
// under its fault point, printing nothing then.
TEST(CommandLinePrompt, PrintsTheTextUnformattedOrFails) {
    // A reset empties what the command line has printed, so the checks below see only this test's
    // text.
    hoststate::resetHost(hoststate::Config{});
    EXPECT_EQ(acedPrompt(L" 100%s done"), RTNORM);
    EXPECT_EQ(arx::commandLine::printed(), L" 100%s done");
    EXPECT_EQ(acedPrompt(nullptr), RTERROR);
    fault::arm("acedPrompt");
    EXPECT_EQ(acedPrompt(L"more"), RTERROR);
    fault::disarmAll();
    // Neither failed call added anything to the printed text.
    EXPECT_EQ(arx::commandLine::printed(), L" 100%s done");
    hoststate::resetHost(hoststate::Config{});
    EXPECT_EQ(arx::commandLine::printed(), L"");
}

}  // namespace
}  // namespace mdlx::test

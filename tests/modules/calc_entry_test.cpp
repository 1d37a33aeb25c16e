// The calc module's entry, its two AutoLISP functions and the frame around their calls,
// through the real module loaded into a fresh host.
#include <gtest/gtest.h>

#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/sysvars_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/host_fixture.h"
#include "support/internal_checks.h"
#include "win/mutex.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// SetUp starts the host with startHost's default arguments before every test. The tests that need
// a load to fail call startHost again, passing the module list and a hook that arms the fault.
class CalcEntryTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        startHost();
    }
};

// The version function ignores its arguments: a lowercase name, five atoms of mixed types, and a
// quoted nested list with a dotted pair all print the same quoted text.
TEST_F(CalcEntryTest, VersionWhateverTheArguments) {
    for (const wchar_t* call : {L"(MDLX_CALC_VRS)", L"(mdlx_calc_vrs 1 2.5 \"x\" T nil)",
                                L"(MDLX_CALC_VRS '(1 (2 . 3)))"})
        EXPECT_EQ(lisp(call), L"\"7.30\"") << utf8(call);
}

// CMDECHO 1 and SORTENTS 5 are set before the call, so the values read afterwards show whether the
// frame put back what it found.
TEST_F(CalcEntryTest, FrameGivesBackCmdechoAndSortents) {
    arx::sysvars::setInt(L"CMDECHO", 1);
    arx::sysvars::setInt(L"SORTENTS", 5);
    ASSERT_EQ(lisp(L"(MDLX_CALC_VRS)"), L"\"7.30\"");
    EXPECT_EQ(arx::sysvars::getInt(L"CMDECHO"), 1);
    EXPECT_EQ(arx::sysvars::getInt(L"SORTENTS"), 5);
}

// MDLX_CALC_NEW refuses a number argument, yet both variables still read 1 and 5, so the frame
// also restores them when the handler fails.
TEST_F(CalcEntryTest, FailedHandlerStillGivesBackTheVariables) {
    arx::sysvars::setInt(L"CMDECHO", 1);
    arx::sysvars::setInt(L"SORTENTS", 5);
    EXPECT_EQ(lisp(L"(MDLX_CALC_NEW 1)"), L"(nil \"\" \"Wrong arguments\")");
    EXPECT_EQ(arx::sysvars::getInt(L"CMDECHO"), 1);
    EXPECT_EQ(arx::sysvars::getInt(L"SORTENTS"), 5);
}

// The call starts in C:\dwg and must end with the drive root current.
TEST_F(CalcEntryTest, CurrentDirectoryIsTheDriveRootAfterACall) {
    temp.mkdir("c/dwg");
    win::setCurrentDirectory(L"C:\\dwg");
    lisp(L"(MDLX_CALC_VRS)");
    EXPECT_EQ(win::currentDirectory(), L"C:\\");
}

TEST_F(CalcEntryTest, ActivationIsEnabledAgainAfterACall) {
    lisp(L"(MDLX_CALC_VRS)");
    EXPECT_TRUE(acDocManagerPtr()->isDocumentActivationEnabled());
}

// Each system-variable access of the frame, failing, ends the call with CL_main's internal
// error naming that very check.
TEST_F(CalcEntryTest, FailingVariableAccessIsAnInternalErrorOfTheFrame) {
    // Each row arms the nth call of one host function. The rows follow the frame's six variable
    // accesses in order, two reads then four writes, and each names the check the internal error
    // must report.
    const struct {
        const char* point;
        int nth;
        const Check& check;
    } cases[] = {
        {"acedGetVar", 1, checks::kFrameReadsCmdecho},
        {"acedSetVar", 1, checks::kFrameQuietsCmdecho},
        {"acedGetVar", 2, checks::kFrameReadsSortents},
        {"acedSetVar", 2, checks::kFrameSetsSortents},
        {"acedSetVar", 3, checks::kFrameRestoresSortents},
        {"acedSetVar", 4, checks::kFrameRestoresCmdecho},
    };
    for (const auto& c : cases) {
        fault::arm(c.point, c.nth);
        std::wstring result = lisp(L"(MDLX_CALC_VRS)");
        EXPECT_EQ(calcInternalError(result), c.check) << c.point << " #" << c.nth;
        // Disarming after every row keeps one row's fault from reaching the next call.
        fault::disarmAll();
    }
}

TEST_F(CalcEntryTest, UnknownFunctionCodeIsAnInternalError) {
    auto& ns = arx::docs::lispNamespace(acDocManagerPtr()->curDocument());
    const arx::lisp::Function* vrs = ns.find(L"MDLX_CALC_VRS");
    ASSERT_NE(vrs, nullptr);
    // Registers an entry under the version function's app with 2 as its code, a code the frame has
    // no handler for, so the call must end in that frame check.
    ns.define(L"MDLX_CALC_X", arx::lisp::Function{vrs->app, 2, nullptr});
    EXPECT_EQ(calcInternalError(lisp(L"(MDLX_CALC_X)")), checks::kFrameKnowsTheFunctionCode);
}

TEST_F(CalcEntryTest, DocumentOpenedAfterLoadKnowsBothFunctions) {
    // The created document is the one curDocument answers below, and its LISP namespace must
    // already hold the module's functions.
    arx::docs::create(L"C:\\dwg\\second.dwg");
    auto& ns = arx::docs::lispNamespace(acDocManagerPtr()->curDocument());
    EXPECT_NE(ns.find(L"MDLX_CALC_NEW"), nullptr);
    EXPECT_EQ(lisp(L"(MDLX_CALC_VRS)"), L"\"7.30\"");
}

TEST_F(CalcEntryTest, FunctionThatCannotBeDefinedIsReportedAndTheOtherStillDefined) {
    // The first acedDefun fails. The lookup shows it is the one for MDLX_CALC_NEW, and exactly one
    // alert is raised for it, while the version function is still defined.
    startHost({"mdlx2018_calc.arx"}, [] { fault::arm("acedDefun", 1); });
    ASSERT_EQ(arx::commandLine::alerts().size(), 1u);
    EXPECT_EQ(arx::commandLine::alerts()[0], L"Error while defining commands");
    auto& ns = arx::docs::lispNamespace(acDocManagerPtr()->curDocument());
    EXPECT_EQ(ns.find(L"MDLX_CALC_NEW"), nullptr);
    EXPECT_EQ(lisp(L"(MDLX_CALC_VRS)"), L"\"7.30\"");
}

TEST_F(CalcEntryTest, NothingIsDefinedWhenTheModuleCannotBeUnlocked) {
    // With acrxUnlockApplication failing, the version function is never defined, so LISP answers
    // with its no-function error.
    startHost({"mdlx2018_calc.arx"}, [] { fault::arm("acrxUnlockApplication", 1); });
    EXPECT_EQ(lisp(L"(MDLX_CALC_VRS)"), L"error: no function definition: MDLX_CALC_VRS");
}

TEST_F(CalcEntryTest, ModuleHoldsItsNamedMutex) {
    // Creating a mutex under a name that already exists gives a handle to it and sets
    // ERROR_ALREADY_EXISTS, which shows the loaded module holds that name.
    HANDLE h = CreateMutexW(nullptr, FALSE, L"Mirandolex_ARX");
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST_F(CalcEntryTest, UnloadAndLoadAgain) {
    // After a stop and a second load, the version function must answer again.
    startHost({"mdlx2018_calc.arx"});
    stopHost();
    startHost({"mdlx2018_calc.arx"});
    EXPECT_EQ(lisp(L"(MDLX_CALC_VRS)"), L"\"7.30\"");
}

}  // namespace
}  // namespace mdlx::test

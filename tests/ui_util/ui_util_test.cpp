// The UI module's system-variable stack, compiled with the module's helpers into this test
// program: pushes and pops in order, out of order, and the failures of the host calls.
#include "UI_util.h"

#include <gtest/gtest.h>

#include "arx/editor/sysvars_internal.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "win/user.h"

namespace mdlx::test {
namespace {

using arx::sysvars::getInt;
using arx::sysvars::setInt;

class SysVarStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::resetHost(hoststate::Config{});
        ClearSysVarStack();
        errorShown = false;
        setInt(L"XLOADCTL", 2);
        setInt(L"CMDECHO", 1);
    }
    void TearDown() override { ClearSysVarStack(); }

    // The failing check's unit named by the only failure box shown.
    static bool reportedByUtil() {
        const auto& boxes = win::user().messageBoxes();
        return boxes.size() == 1 &&
               boxes[0].text.find(L"File   \t: UI_util\n") != std::wstring::npos;
    }
};

TEST_F(SysVarStackTest, PoppedInReverseOrderEveryVariableGetsItsValueBack) {
    ASSERT_TRUE(PushSysVar(L"XLOADCTL", 0));
    ASSERT_TRUE(PushSysVar(L"CMDECHO", 0));
    ASSERT_TRUE(PushSysVar(L"XLOADCTL", 1));
    EXPECT_EQ(getInt(L"XLOADCTL"), 1);
    EXPECT_EQ(getInt(L"CMDECHO"), 0);
    EXPECT_EQ(SysVarStackDepth(), 3);
    ASSERT_TRUE(PopSysVar(L"XLOADCTL"));
    EXPECT_EQ(getInt(L"XLOADCTL"), 0);
    ASSERT_TRUE(PopSysVar(L"CMDECHO"));
    ASSERT_TRUE(PopSysVar(L"XLOADCTL"));
    EXPECT_EQ(getInt(L"XLOADCTL"), 2);
    EXPECT_EQ(getInt(L"CMDECHO"), 1);
    EXPECT_EQ(SysVarStackDepth(), 0);
    EXPECT_TRUE(win::user().messageBoxes().empty());
}

TEST_F(SysVarStackTest, PoppingOutOfOrderIsAnInternalErrorAndKeepsTheStack) {
    ASSERT_TRUE(PushSysVar(L"XLOADCTL", 0));
    ASSERT_TRUE(PushSysVar(L"CMDECHO", 0));
    EXPECT_FALSE(PopSysVar(L"XLOADCTL"));
    EXPECT_FALSE(PopSysVar(L"cmdecho"));  // names compare exactly
    EXPECT_EQ(SysVarStackDepth(), 2);
    EXPECT_EQ(getInt(L"XLOADCTL"), 0);
    EXPECT_TRUE(reportedByUtil());
}

TEST_F(SysVarStackTest, PoppingAnEmptyStackIsAnInternalError) {
    EXPECT_FALSE(PopSysVar(L"XLOADCTL"));
    EXPECT_TRUE(reportedByUtil());
}

TEST_F(SysVarStackTest, FailingHostCalls) {
    // An unknown variable is not pushed.
    EXPECT_FALSE(PushSysVar(L"NO_SUCH_VARIABLE", 0));
    EXPECT_EQ(SysVarStackDepth(), 0);
    // A set that fails leaves the entry pushed, so that its pop gives the value back.
    errorShown = false;
    win::user().reset();
    fault::arm("acedSetVar");
    EXPECT_FALSE(PushSysVar(L"XLOADCTL", 0));
    EXPECT_EQ(SysVarStackDepth(), 1);
    EXPECT_TRUE(reportedByUtil());
    // An unchanged value needs no set.
    fault::arm("acedSetVar");
    EXPECT_TRUE(PushSysVar(L"CMDECHO", 1));
    EXPECT_EQ(fault::fired("acedSetVar"), 0);
}

}  // namespace
}  // namespace mdlx::test

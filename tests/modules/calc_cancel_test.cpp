// Cancelling a compare job at each of its phases through the progress dialog, as the
// scripted user presses its Cancel button (or Esc reaches the host): as the window appears,
// during the table comparison, and at the extents phase, after the last walk that looks
// for a cancel, where the job finishes without the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "modules/calc_fixture.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::test {
namespace {

namespace fs = std::filesystem;

constexpr int kProgressDialog = 141;
constexpr int kProgressBar = 1115;
constexpr int kLayers = 300;

class CalcCancelTest : public CalcFixture {
protected:
    // Two equal drawings with one line and many layers, so that the table comparison is
    // most of the job's steps.
    void SetUp() override {
        CalcFixture::SetUp();
        Drawing d;
        for (int i = 0; i < kLayers; ++i) d.addLayer((L"LAYER" + std::to_wstring(i)).c_str());
        d.addLine(0, 0, 1, 1);
        d.save(dwg("old.dxf"));
        d.save(dwg("new.dxf"));
    }
};

TEST_F(CalcCancelTest, CancelAtEachPhase) {
    using Moment = std::function<bool(win::DialogView&)>;
    const std::wstring abort = L"(nil \"\" \"User requested abort.\")";
    struct Case {
        const char* when;
        Moment press;  // true at the change where the user presses Cancel
        bool finishes;
        const char* lastSection;  // the last section the table report reached
    } cases[] = {
        {"as the window appears", [](win::DialogView&) { return true; }, false, nullptr},
        // The bar a quarter on: the layers of the old drawing are being walked.
        {"during the table comparison",
         [](win::DialogView& v) {
             return v.visible(kProgressBar) &&
                    v.position(kProgressBar) >= v.rangeHigh(kProgressBar) / 4;
         },
         false, "[LAYERS]"},
        {"at the extents phase", [](win::DialogView& v) { return !v.visible(kProgressBar); }, true,
         "[VARIABLES]"},
    };
    const Case* current = nullptr;
    bool pressed = false;
    win::user().onModelessChange(kProgressDialog,
                                 [&](win::DialogView& v, const std::vector<std::wstring>&) {
                                     if (!pressed && v.isOpen() && current->press(v))
                                         pressed = v.click(IDCANCEL);
                                 });
    for (const Case& c : cases) {
        current = &c;
        pressed = false;
        fs::remove_all(driveC + "/dwg/old.CMP");
        const std::wstring result = compare("old.dxf", "new.dxf");
        EXPECT_TRUE(pressed) << c.when;
        const std::string dir = driveC + "/dwg/old.CMP/";
        if (c.finishes) {
            EXPECT_EQ(result,
                      L"(T \"C:\\\\dwg\\\\old.CMP\\\\\" \"No differences were detected.\\nOnly "
                      L"the reports were generated.\\n\\n\")")
                << c.when;
            EXPECT_TRUE(fs::exists(dir + "MDLX_EXT.DAT")) << c.when;
        } else {
            EXPECT_EQ(result, abort) << c.when;
            EXPECT_FALSE(fs::exists(dir + "MDLX_EXT.DAT")) << c.when;
        }
        const std::string table = readFile(dir + "MDLX_TBL.TXT");
        const char* sections[] = {"[BLOCKS]",      "[DIMSTYLES]",  "[LAYERS]",   "[LINETYPES]",
                                  "[MLINESTYLES]", "[TEXTSTYLES]", "[VARIABLES]"};
        bool reached = c.lastSection != nullptr;
        for (const char* section : sections) {
            EXPECT_EQ(table.find(section) != std::string::npos, reached)
                << c.when << ": " << section;
            if (reached && std::string(section) == c.lastSection) reached = false;
        }
    }
}

// The close box and Esc on the progress window reach OnCancel as the Cancel button does: the
// job ends at once with the user's abort.
TEST_F(CalcCancelTest, CloseBoxAndEscCancelAsTheButtonDoes) {
    struct Case {
        const char* how;
        bool (*press)(win::DialogView&);
    } cases[] = {
        {"close box", [](win::DialogView& v) { return v.closeBox(); }},
        {"Esc", [](win::DialogView& v) { return v.pressEsc(); }},
    };
    const Case* current = nullptr;
    bool pressed = false, barShown = false;
    win::user().onModelessChange(kProgressDialog,
                                 [&](win::DialogView& v, const std::vector<std::wstring>&) {
                                     if (pressed || !v.isOpen()) return;
                                     barShown = v.has(kProgressBar) && !v.has(kProgressBar + 100);
                                     pressed = current->press(v);
                                 });
    for (const Case& c : cases) {
        current = &c;
        pressed = barShown = false;
        fs::remove_all(driveC + "/dwg/old.CMP");
        EXPECT_EQ(compare("old.dxf", "new.dxf"), L"(nil \"\" \"User requested abort.\")")
            << c.how;
        EXPECT_TRUE(pressed) << c.how;
        EXPECT_TRUE(barShown) << c.how;
        EXPECT_FALSE(fs::exists(driveC + "/dwg/old.CMP/MDLX_EXT.DAT")) << c.how;
    }
}

// A user break (Esc, as Ctrl-C reaches the host) is looked for before each table entry as
// well: with an empty model space, the first look is at the first block definition.
TEST_F(CalcCancelTest, UserBreakDuringTheTableComparison) {
    Drawing empty;
    for (int i = 0; i < kLayers; ++i) empty.addLayer((L"LAYER" + std::to_wstring(i)).c_str());
    empty.save(dwg("empty.dxf"));
    win::user().pressKey(VK_ESCAPE);
    EXPECT_EQ(compare("empty.dxf", "empty.dxf"), L"(nil \"\" \"User requested abort.\")");
    const std::string table = readFile(driveC + "/dwg/empty.CMP/MDLX_TBL.TXT");
    EXPECT_NE(table.find("[BLOCKS]"), std::string::npos);
    EXPECT_EQ(table.find("[DIMSTYLES]"), std::string::npos);
    EXPECT_FALSE(fs::exists(driveC + "/dwg/empty.CMP/MDLX_EXT.DAT"));
}

}  // namespace
}  // namespace mdlx::test

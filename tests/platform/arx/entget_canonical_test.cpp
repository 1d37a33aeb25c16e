// Entity data lists in the host's form: one drawing that its program saved as release 2004 and
// as 2018 gives the same acdbEntGet and extended data lists for entities whose data agree,
// the lists hold what the host lists (defaults, no proxy graphics, columns as groups), and
// reading them leaves the stored groups as the file spelled them.
#include <gtest/gtest.h>

#include <sstream>

#include "arx/db/object_record.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/entget.h"
#include "arx/objects/open_object.h"
#include "core/text.h"
#include "dbapi_support.h"
#include "support/dxf_text.h"
#include "support/entity_list.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

// The data list of the entity with `handle`, with the extended data of every application;
// the entity must be there.
std::string listOf(AcDbDatabase& db, std::uint64_t handle) {
    std::string text = mdlx::test::entityList(db, handle);
    EXPECT_FALSE(text.empty()) << std::hex << handle;
    return text;
}

class EntGetCanonical : public DbApiTest {};

TEST_F(EntGetCanonical, OneDrawingSavedInTwoReleasesListsAlike) {
    auto old = readDrawing(corpusFile("dxf/sample_AC1018_ascii.dxf"));
    auto newer = readDrawing(corpusFile("dxf/sample_AC1032_ascii.dxf"));
    ASSERT_TRUE(old && newer);
    // Entities whose spellings differ between the two files: a dimension (groups of 2010),
    // MTexts (columns as extended data and as an embedded object), multileaders (version as
    // extended data), a wipeout and an image (proxy graphics 92 and 160, clip mode), a mesh
    // (proxy graphics), an attribute (lock flag as extended data).
    for (std::uint64_t handle :
         {0x514u, 0x3ECu, 0x3F6u, 0x779u, 0xB1Au, 0xB25u, 0x44Du, 0x8C6u, 0x343u, 0x79Fu}) {
        std::string a = listOf(*old, handle);
        std::string b = listOf(*newer, handle);
        EXPECT_EQ(a, b) << std::hex << handle;
    }
    // A region: its modeller text (one release) or none (the data lies in a binary stream),
    // otherwise alike, its change identifier from extended data or from its group.
    std::string a = listOf(*old, 0xD69), b = listOf(*newer, 0xD69);
    EXPECT_EQ(a.substr(0, a.find("(1 ")), b.substr(0, b.find("(1 "))) << a;
    EXPECT_EQ(a.substr(a.find("(2 ")), b.substr(b.find("(2 "))) << a;
    EXPECT_EQ(b.substr(b.find("(1 ")), "(1 )(2 {3b0eb882-65ed-5e47-8593-6a36b15e7945})");
}

// A viewport: release 2004 holds none of the settings 2007 added (grid frequency, lighting,
// brightness, contrast, ambient colour); its list has them with the values the later file
// gives the same viewport. Only the visual style, an object the older file lacks, differs.
TEST_F(EntGetCanonical, ViewportListsTheSettingsLaterReleasesAdded) {
    auto old = readDrawing(corpusFile("dxf/sample_AC1018_ascii.dxf"));
    auto newer = readDrawing(corpusFile("dxf/sample_AC1032_ascii.dxf"));
    ASSERT_TRUE(old && newer);
    const std::string a = listOf(*old, 0x240);
    std::string b = listOf(*newer, 0x240);
    const std::size_t style = b.find("(348 ");
    ASSERT_NE(style, std::string::npos) << b;
    b.erase(style, b.find(')', style) + 1 - style);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("(61 5)(292 1)(282 1)(141 0)(142 0)(63 250)(421 3355443)"), std::string::npos)
        << a;
}

TEST_F(EntGetCanonical, ListsHoldWhatTheHostLists) {
    auto db = readDrawing(corpusFile("dxf/sample_AC1018_ascii.dxf"));
    ASSERT_TRUE(db);
    // The image's proxy graphics are gone, its clip mode is there.
    const std::string image = listOf(*db, 0x8C6);
    EXPECT_EQ(image.find("(92 "), std::string::npos) << image;
    EXPECT_EQ(image.find("(310 "), std::string::npos) << image;
    EXPECT_NE(image.find("(283 0)(290 0)(360 "), std::string::npos) << image;
    // The MText's columns are groups at the end of its section, not extended data.
    const std::string mtext = listOf(*db, 0x3EC);
    EXPECT_NE(mtext.find("(75 2)(79 0)(76 1)(78 0)(48 15.7414)(49 110.223)(50 0)"),
              std::string::npos)
        << mtext;
    EXPECT_EQ(mtext.find("ACAD_MTEXT_COLUMN_INFO"), std::string::npos) << mtext;
    // The dimension has the groups of release 2010 with their defaults.
    const std::string dim = listOf(*db, 0x514);
    EXPECT_NE(dim.find("(100 AcDbDimension)(280 0)(2 *D3)"), std::string::npos) << dim;
    EXPECT_NE(dim.find("(73 0)(74 0)(75 0)"), std::string::npos) << dim;
}

TEST_F(EntGetCanonical, ReadingListsLeavesTheStoredGroups) {
    TempDir dir;
    const std::string source = corpusFile("dxf/sample_AC1018_ascii.dxf");
    auto db = readDrawing(source);
    ASSERT_TRUE(db);
    int lists = 0;
    forEachEntity(*db, [&](AcDbEntity& ent) {
        ads_name name;
        ASSERT_EQ(acdbGetAdsName(name, ent.objectId()), Acad::eOk);
        resbuf* list = acdbEntGet(name);
        EXPECT_NE(list, nullptr);
        acutRelRb(list);
        acutRelRb(ent.xData());
        ++lists;
    });
    EXPECT_GT(lists, 300);
    const std::string saved = dir.file("saved.dxf");
    ASSERT_EQ(db->saveAs(mdlx::win::toWindows(saved).c_str()), Acad::eOk);
    DxfText before(source), after(saved);
    // Every entity the lists changed most keeps its groups as the file has them.
    for (const char* handle : {"3EC", "514", "B1A", "44D", "8C6", "D69", "79F"}) {
        std::size_t a = before.objectAt(handle), b = after.objectAt(handle);
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        DxfGroups x(before.groups().begin() + a, before.groups().begin() + before.objectEnd(a));
        DxfGroups y(after.groups().begin() + b, after.groups().begin() + after.objectEnd(b));
        ASSERT_EQ(x.size(), y.size()) << handle;
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_TRUE(x[i].code == y[i].code && x[i].value == y[i].value)
                << handle << " group " << i << ": " << x[i].code << " " << x[i].value << " / "
                << y[i].code << " " << y[i].value;
    }
}

}  // namespace
}  // namespace mdlx::test

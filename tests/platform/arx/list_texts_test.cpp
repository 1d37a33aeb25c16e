// The texts of entity data lists, cut from shared blocks: whatever a module may do with a list
// (release it whole, join another list to it, cut it in two, take a text out and keep it,
// put a text of its own in) every text reads right while it is held and is released once.
#include "arx/lisp/list_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arx/editor/ui_services.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/text.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/entget.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "dbapi_support.h"
#include "support/drawing_builder.h"

namespace mdlx::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBlockTexts = false;  // sanitizer builds take every text from the heap
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBlockTexts = false;
#else
constexpr bool kBlockTexts = true;
#endif
#else
constexpr bool kBlockTexts = true;
#endif

class ListTexts : public DbApiTest {
protected:
    AcDbObjectId append(AcDbEntity* ent) {
        return mdlx::test::appendToModelSpace(db, ent);
    }
    // The data list of the text entity holding `contents`.
    resbuf* listOfText(const std::wstring& contents) {
        AcDbObjectId id = append(new AcDbText(AcGePoint3d(1, 2, 0), contents.c_str()));
        ads_name name;
        EXPECT_EQ(acdbGetAdsName(name, id), Acad::eOk);
        return acdbEntGet(name);
    }
    static resbuf* find(resbuf* list, int code) {
        for (; list != nullptr; list = list->rbnext)
            if (list->restype == code) return list;
        return nullptr;
    }

    AcDbDatabase db;
};

TEST_F(ListTexts, TextsOfAListLiveAsLongAsTheirBuffersWhateverIsDoneWithTheList) {
    const std::size_t before = arx::liveTextBlocks();
    resbuf* list = listOfText(L"first words");
    ASSERT_NE(list, nullptr);
    resbuf* contents = find(list, 1);
    ASSERT_NE(contents, nullptr);
    EXPECT_STREQ(contents->resval.rstring, L"first words");
    EXPECT_EQ(arx::isBlockText(contents->resval.rstring), kBlockTexts);

    // Take the text out and keep it past the list; join a list of heap texts to the end.
    wchar_t* kept = contents->resval.rstring;
    contents->resval.rstring = nullptr;
    resbuf* last = list;
    while (last->rbnext != nullptr) last = last->rbnext;
    last->rbnext = acutBuildList(1000, L"joined", RTSTR, L"heap", 0);
    ASSERT_NE(last->rbnext, nullptr);
    // Put a text of the module's own in place of another (the layer).
    resbuf* layer = find(list, 8);
    ASSERT_NE(layer, nullptr);
    acutDelString(layer->resval.rstring);
    EXPECT_EQ(layer->resval.rstring, nullptr);
    layer->resval.rstring = arx::dupText(L"MINE");

    // A second list made meanwhile takes its texts after the first's, and reads right.
    resbuf* other = listOfText(L"second words");
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(find(other, 1)->resval.rstring, L"second words");
    EXPECT_STREQ(kept, L"first words");

    // Cut the list in two and release the parts apart, the later part first.
    resbuf* cutAt = list->rbnext->rbnext;
    resbuf* rest = cutAt->rbnext;
    cutAt->rbnext = nullptr;
    EXPECT_EQ(acutRelRb(rest), RTNORM);
    EXPECT_EQ(acutRelRb(list), RTNORM);
    EXPECT_STREQ(kept, L"first words") << "a text taken out outlives its list";
    EXPECT_EQ(acutRelRb(other), RTNORM);
    if (kBlockTexts) {
        EXPECT_GT(arx::liveTextBlocks(), before) << "the kept text holds its block";
    }
    acutDelString(kept);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(arx::liveTextBlocks(), before);
}

// Many lists held at once (more texts than one block holds), long texts and texts beyond ASCII
// each read as made, and released in any order leave no block held.
TEST_F(ListTexts, ManyListsHeldAtOnceKeepTheirTexts) {
    const std::size_t before = arx::liveTextBlocks();
    std::vector<std::wstring> made;
    for (int i = 0; i < 300; ++i) {
        std::wstring text = L"text number " + std::to_wstring(i);
        if (i % 50 == 7) text += std::wstring(600, L'x');  // longer than a block takes
        if (i % 50 == 9) text += L" \u00e9\u4e2d";         // beyond ASCII
        made.push_back(text);
    }
    std::vector<resbuf*> lists;
    for (const std::wstring& text : made) lists.push_back(listOfText(text));
    if (kBlockTexts) {
        EXPECT_GT(arx::liveTextBlocks(), before + 1);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        ASSERT_NE(lists[i], nullptr);
        EXPECT_EQ(std::wstring(find(lists[i], 1)->resval.rstring), made[i]) << i;
        EXPECT_EQ(arx::isBlockText(find(lists[i], 1)->resval.rstring),
                  kBlockTexts && made[i].size() < 500)
            << i;
    }
    for (std::size_t i = 0; i < lists.size(); i += 2) EXPECT_EQ(acutRelRb(lists[i]), RTNORM);
    for (std::size_t i = 1; i < lists.size(); i += 2) {
        EXPECT_EQ(std::wstring(find(lists[i], 1)->resval.rstring), made[i]) << i;
        EXPECT_EQ(acutRelRb(lists[i]), RTNORM);
    }
    EXPECT_EQ(arx::liveTextBlocks(), before);
}

}  // namespace
}  // namespace mdlx::test

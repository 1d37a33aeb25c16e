// Encoded group runs and the arena that keeps them: every code (one-byte and escaped) and
// every length of text comes back as it went in, and a run's tag starts at zero, keeps what
// is set, and belongs to that run alone.
#include "arx/dxf/group_blob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mdlx::test {
namespace {

using dxf::Group;

TEST(GroupBlob, EveryCodeAndLengthComesBack) {
    std::vector<Group> groups;
    for (int code : {0, 1, 10, 100, 254, 255, 256, 330, 1000, 1071, 32767})
        for (std::size_t len : {std::size_t{0}, std::size_t{1}, std::size_t{127}, std::size_t{128},
                                std::size_t{16383}, std::size_t{16384}, std::size_t{70000}})
            groups.push_back({code, std::string(len, static_cast<char>('a' + code % 26))});
    const std::string run = dxf::encodeGroups(groups);
    EXPECT_EQ(dxf::decodeGroups(run), groups);
    dxf::GroupCursor cur(run);
    dxf::GroupView g;
    std::size_t n = 0;
    while (cur.next(g)) {
        ASSERT_LT(n, groups.size());
        EXPECT_EQ(g.code, groups[n].code) << n;
        EXPECT_EQ(g.value, groups[n].value) << n;
        ++n;
    }
    EXPECT_EQ(n, groups.size());
    // Codes below 255 take one byte: a group of an empty text takes two.
    EXPECT_EQ(dxf::encodeGroups({{254, ""}}).size(), 2u);
    EXPECT_EQ(dxf::encodeGroups({{255, ""}}).size(), 4u);
}

TEST(GroupArena, RunsKeepTheirOwnTags) {
    dxf::GroupArena arena;
    const std::string small = dxf::encodeGroups({{0, "LINE"}, {5, "1F"}});
    const std::string large = dxf::encodeGroups({{1, std::string(400000, 'x')}});
    std::vector<std::string_view> runs;
    for (int i = 0; i < 3000; ++i) runs.push_back(arena.store(i % 1000 == 999 ? large : small));
    for (std::string_view r : runs) {
        EXPECT_EQ(dxf::GroupArena::tag(r), 0);
        EXPECT_TRUE(r == small || r == large);
    }
    for (std::size_t i = 0; i < runs.size(); ++i)
        dxf::GroupArena::setTag(runs[i], static_cast<std::uint16_t>(i * 37 + 1));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(dxf::GroupArena::tag(runs[i]), static_cast<std::uint16_t>(i * 37 + 1)) << i;
        EXPECT_TRUE(runs[i] == small || runs[i] == large) << i;  // tags leave the bytes alone
    }
    // The same bytes stored again are another run, with a tag of its own.
    std::string_view again = arena.store(small);
    EXPECT_EQ(dxf::GroupArena::tag(again), 0);
    EXPECT_EQ(dxf::GroupArena::tag(std::string_view()), 0);
    dxf::GroupArena::setTag(std::string_view(), 9);  // an empty run has none: nothing happens
}

TEST(GroupArena, RunsOfALargeDrawingStayAsStored) {
    // Past its first chunks a large drawing's arena takes larger ones in huge pages, and a
    // run of more than a huge page gets a chunk of its own: every run keeps its bytes.
    dxf::GroupArena arena;
    std::vector<std::string> texts;
    std::vector<std::string_view> runs;
    for (int i = 0; i < 60000; ++i) {
        const std::size_t len = i % 20000 == 19999 ? 3 * 1024 * 1024 + i : 300 + i % 97;
        texts.push_back(dxf::encodeGroups(
            {{1, std::string(len, static_cast<char>('a' + i % 26))}, {5, std::to_string(i)}}));
        runs.push_back(arena.store(texts.back()));
    }
    EXPECT_GT(arena.capacity(), std::size_t{8} << 20);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i], texts[i]) << i;
        ASSERT_EQ(dxf::GroupArena::tag(runs[i]), 0) << i;
    }
}

TEST(GroupArena, AbsorbedRunsOutliveTheArenaThatStoredThem) {
    // Runs stored on another thread's arena become the absorbing arena's: they stay as they
    // were after the other is dropped, and both arenas go on storing as before.
    dxf::GroupArena kept;
    const std::string first = dxf::encodeGroups({{0, "LINE"}, {8, "WALLS"}});
    std::string_view before = kept.store(first);
    std::vector<std::string> texts;
    std::vector<std::string_view> runs;
    std::size_t otherCapacity = 0;
    {
        dxf::GroupArena other;
        for (int i = 0; i < 20000; ++i) {
            texts.push_back(dxf::encodeGroups(
                {{1, std::string(200 + i % 61, static_cast<char>('a' + i % 26))}}));
            runs.push_back(other.store(texts.back()));
        }
        otherCapacity = other.capacity();
        const std::size_t keptCapacity = kept.capacity();
        kept.absorb(other);
        EXPECT_EQ(kept.capacity(), keptCapacity + otherCapacity);
        EXPECT_EQ(other.capacity(), 0u);
        // The dropped arena may still store (into chunks of its own).
        EXPECT_EQ(other.store(first), first);
    }
    std::string_view after = kept.store(first);
    EXPECT_EQ(before, first);
    EXPECT_EQ(after, first);
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i], texts[i]) << i;
}

}  // namespace
}  // namespace mdlx::test

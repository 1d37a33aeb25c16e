// The tagger on a thread of its own gives exactly what the tagger gives on the reading
// thread: every group with its position, then the same end (error, position, kind of file),
// on real drawings (text and binary), drawings cut anywhere, a source that fails, and inputs
// many batches long; a reader that stops early does not wait for the rest of the input. It
// also gives each group as encoded in its batch, which the reader copies as it is or keeps
// where it is: a drawing read through it is the store read in line, record by record.
#include "arx/dxf/tagger_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "arx/db/drawing_reader.h"
#include "arx/dxf/tagger.h"
#include "drawing_objects.h"
#include "failing_source.h"

namespace mdlx::test {
namespace {

// Everything a stream gives, in order, and how it ended.
struct Trace {
    std::vector<std::string> groups;  // "position code value"
    std::string end;
    // Groups the stream also gave encoded, each checked to be the encoding of the group.
    std::size_t encoded = 0;

    bool operator==(const Trace& o) const { return groups == o.groups && end == o.end; }
};

Trace traceOf(dxf::GroupStream& stream, std::size_t stopAfter = std::string::npos) {
    Trace t;
    dxf::GroupView g;
    while (t.groups.size() < stopAfter && stream.next(g)) {
        t.groups.push_back(std::to_string(stream.position()) + " " + std::to_string(g.code) + " " +
                           std::string(g.value));
        if (!stream.encoded().empty()) {
            std::string run;
            dxf::appendGroup(run, g.code, g.value);
            EXPECT_EQ(stream.encoded(), run) << "group " << t.groups.size();
            ++t.encoded;
        }
    }
    t.end = std::string(stream.failed() ? "failed " : "ok ") + stream.where() + " " +
            (stream.binary() ? "binary " : "text ") +
            std::to_string(static_cast<int>(stream.error().status)) + " " +
            std::to_string(stream.error().line) + " " + stream.error().reason;
    return t;
}

void expectSameStreams(const std::string& bytes, const std::string& what) {
    dxf::MemorySource a(bytes), b(bytes);
    dxf::Tagger inLine(a);
    Trace expected = traceOf(inLine);
    Trace got;
    {
        dxf::TaggerThread threaded(b);
        got = traceOf(threaded);
    }
    ASSERT_EQ(got.groups.size(), expected.groups.size()) << what;
    for (std::size_t i = 0; i < got.groups.size(); ++i)
        ASSERT_EQ(got.groups[i], expected.groups[i]) << what << " group " << i;
    EXPECT_EQ(got.end, expected.end) << what;
    // The reader copies the worker's encoding of every group instead of encoding it again.
    EXPECT_EQ(got.encoded, got.groups.size()) << what;
}

// The groups of a stream read with takeToZero after every group that is not a 0 group:
// each with the position the stream has after it (for the groups taken in one piece, only
// the last one's is known, the others are marked).
Trace traceTakingToZero(dxf::GroupStream& stream) {
    Trace t;
    dxf::GroupView g;
    while (stream.next(g)) {
        t.groups.push_back(std::to_string(stream.position()) + " " + std::to_string(g.code) + " " +
                           std::string(g.value));
        if (g.code == 0) continue;
        const std::string_view rest = stream.takeToZero();
        if (!rest.empty()) {
            EXPECT_TRUE(stream.encoded().empty());
        }
        dxf::GroupCursor cur(rest);
        dxf::GroupView r;
        std::vector<std::string> taken;
        while (cur.next(r)) {
            EXPECT_NE(r.code, 0);
            taken.push_back(std::to_string(r.code) + " " + std::string(r.value));
        }
        for (std::size_t i = 0; i < taken.size(); ++i)
            t.groups.push_back((i + 1 == taken.size() ? std::to_string(stream.position()) : "?") +
                               " " + taken[i]);
    }
    t.end = std::string(stream.failed() ? "failed " : "ok ") + stream.where() + " " +
            std::to_string(static_cast<int>(stream.error().status)) + " " + stream.error().reason;
    return t;
}

// The in-line trace with the positions marked where traceTakingToZero cannot know them.
Trace masked(const Trace& expected, const Trace& got) {
    Trace m = expected;
    for (std::size_t i = 0; i < m.groups.size() && i < got.groups.size(); ++i)
        if (got.groups[i].rfind("? ", 0) == 0)
            m.groups[i] = "?" + m.groups[i].substr(m.groups[i].find(' '));
    return m;
}

TEST(TaggerThread, GivesTheGroupsUpToTheNextZeroGroupInOnePiece) {
    std::string body = "999\nmade by hand\n  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; body.size() < 3 * 1024 * 1024; ++i)
        body += "  0\nLINE\n  5\n" + std::to_string(i + 16) + "\n1001\nAPP\n 10\n" +
                std::to_string(i) + ".5\n  1\n" + std::string(i % 700, 'x') + "\n";
    const std::string bytes =
        readFileBytes(std::string(MDLX_SHARED_DIR) + "/corpus/dxf-binary/bin_dxf_r2000.dxf");
    ASSERT_FALSE(bytes.empty());
    for (const std::string& input : {body + "  0\nENDSEC\n  0\nEOF\n", body + " 10\nx\n", bytes}) {
        dxf::MemorySource a(input), b(input);
        dxf::Tagger inLine(a);
        Trace expected = traceOf(inLine);
        dxf::TaggerThread threaded(b);
        Trace got = traceTakingToZero(threaded);
        expected.end = std::string(inLine.failed() ? "failed " : "ok ") + inLine.where() + " " +
                       std::to_string(static_cast<int>(inLine.error().status)) + " " +
                       inLine.error().reason;
        EXPECT_EQ(got.groups, masked(expected, got).groups);
        EXPECT_EQ(got.end, expected.end);
        // Many groups came in pieces, not one by one (two of the five of each LINE are
        // marked, the third is the last of its piece).
        const auto inPieces = std::count_if(got.groups.begin(), got.groups.end(),
                                            [](const std::string& s) { return s[0] == '?'; });
        EXPECT_GT(inPieces * 3, static_cast<long>(got.groups.size()));
    }
}

TEST(TaggerThread, GivesWhatTheTaggerGivesOnRealDrawingsWholeAndCut) {
    for (const std::string& name :
         {std::string("dxf/sample_2018.dxf"), std::string("dxf/example_r12.dxf"),
          std::string("dxf-binary/bin_dxf_r2000.dxf")}) {
        const std::string bytes = readFileBytes(std::string(MDLX_SHARED_DIR) + "/corpus/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        expectSameStreams(bytes, name);
        for (std::size_t i = 1; i < 8; ++i) {
            const std::size_t cut = bytes.size() * i / 8;
            expectSameStreams(bytes.substr(0, cut), name + " cut at " + std::to_string(cut));
        }
    }
}

// Inputs far longer than the batches the worker may keep waiting, so it has to wait for the
// reader; faults at their end and a source that fails.
TEST(TaggerThread, GivesWhatTheTaggerGivesOverManyBatches) {
    std::string body;
    for (int i = 0; body.size() < 4 * 1024 * 1024; ++i)
        body += "  0\nLINE\n  5\n" + std::to_string(i + 16) + "\n 10\n" + std::to_string(i) +
                ".25\n  1\n" + std::string(i % 300, 'x') + "\n";
    expectSameStreams(body, "long");
    expectSameStreams(body + " 10\nnot a number\n", "long, then a bad number");
    expectSameStreams(body + " 10\n", "long, then a code without its value");
    expectSameStreams(body + "  1\n" + std::string(70000, 'y') + "\n", "long, then a long line");

    dxf::MemorySource a(body);
    FailingSource b(body);
    dxf::Tagger inLine(a);
    dxf::TaggerThread threaded(b);
    Trace ended = traceOf(inLine), failed = traceOf(threaded);
    EXPECT_EQ(failed.groups, ended.groups);
    EXPECT_NE(failed.end.find("the file cannot be read any further"), std::string::npos)
        << failed.end;
}

TEST(TaggerThread, AReaderThatStopsEarlyDoesNotWaitForTheRest) {
    std::string body;
    for (int i = 0; body.size() < 8 * 1024 * 1024; ++i)
        body += "999\ncomment " + std::to_string(i) + "\n";
    for (std::size_t stop : {std::size_t{0}, std::size_t{1}, std::size_t{100000}}) {
        dxf::MemorySource a(body), b(body);
        dxf::Tagger inLine(a);
        Trace expected = traceOf(inLine, stop);
        dxf::TaggerThread threaded(b);
        Trace got = traceOf(threaded, stop);
        EXPECT_EQ(got.groups, expected.groups) << stop;
        EXPECT_EQ(got.groups.size(), stop);
    }  // the worker, blocked on a full queue, is stopped and joined here
}

// Everything a store read holds, record by record, as text.
std::vector<std::string> storeDump(const db::ObjectStore& store) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const db::ObjectRecord& r = store.at(i);
        out.push_back(std::to_string(r.index) + " " + std::to_string(r.handle) + " " +
                      std::to_string(r.owner != nullptr ? long(r.owner->index) : -1L) + " " +
                      std::to_string(r.line) + " " + std::to_string(r.flags) + " " +
                      std::string(r.groups));
    }
    for (const db::Section& s : store.sections()) {
        std::string objects;
        for (const db::ObjectRecord* r : s.objects) objects += std::to_string(r->index) + ",";
        out.push_back(s.name + " " + std::string(s.head) + " " + objects);
    }
    out.push_back(store.version + (store.readFromBinary ? " binary" : " text") + " " +
                  std::to_string(store.handseed()));
    return out;
}

// Objects read through the worker's batches are kept where it wrote them: the store is the
// one read in line (runs, handles, owners, lines, sections), every run starts with a zero
// tag, and a tag set on each run changes no byte of any run. The long drawing runs over
// several of the worker's chunks, so some objects cross from one to the next; the old one
// converts its texts from a code page, so its runs are encoded anew.
TEST(TaggerThread, ADrawingReadThroughItIsTheStoreReadInLine) {
    std::string longDrawing =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n"
        "  0\nLAYER\n  5\n10\n330\n2\n  2\n0\n  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; longDrawing.size() < 20 * 1024 * 1024; ++i)
        longDrawing += "  0\nLINE\n  5\n" + std::to_string(i + 100) +
                       "\n330\n10\n100\nAcDbLine\n 10\n" + std::to_string(i) + ".5\n  1\n" +
                       std::string(i % 1000, 'x') + "\n";
    longDrawing += "  0\nENDSEC\n  0\nEOF\n";
    std::vector<std::pair<std::string, std::string>> drawings = {{"long", longDrawing}};
    for (const char* name :
         {"dxf/sample_2018.dxf", "dxf/example_r12.dxf", "dxf-binary/bin_dxf_r2000.dxf"}) {
        drawings.emplace_back(name,
                              readFileBytes(std::string(MDLX_SHARED_DIR) + "/corpus/" + name));
        ASSERT_FALSE(drawings.back().second.empty()) << name;
    }
    for (const auto& [name, bytes] : drawings) {
        SCOPED_TRACE(name);
        dxf::MemorySource a(bytes), b(bytes);
        db::FileError errorA, errorB;
        std::unique_ptr<db::ObjectStore> inLine =
            db::readDrawing(a, nullptr, errorA, dxf::Tagging::kInLine);
        std::unique_ptr<db::ObjectStore> threaded =
            db::readDrawing(b, nullptr, errorB, dxf::Tagging::kOwnThread);
        ASSERT_NE(inLine, nullptr) << errorA.reason;
        ASSERT_NE(threaded, nullptr) << errorB.reason;
        const std::vector<std::string> dump = storeDump(*threaded);
        EXPECT_EQ(dump, storeDump(*inLine));
        std::size_t tagged = 0;
        for (std::size_t i = 0; i < threaded->size(); ++i) {
            const std::string_view run = threaded->at(i).groups;
            if (run.empty()) continue;
            EXPECT_EQ(dxf::GroupArena::tag(run), 0) << i;
            dxf::GroupArena::setTag(run, static_cast<std::uint16_t>(0xA55A ^ i));
            ++tagged;
        }
        EXPECT_GT(tagged, 50u);
        EXPECT_EQ(storeDump(*threaded), dump);
        for (std::size_t i = 0; i < threaded->size(); ++i) {
            const std::string_view run = threaded->at(i).groups;
            if (!run.empty()) {
                EXPECT_EQ(dxf::GroupArena::tag(run), static_cast<std::uint16_t>(0xA55A ^ i)) << i;
            }
        }
    }
}

}  // namespace
}  // namespace mdlx::test

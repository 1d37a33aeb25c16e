// Drawings read ahead: a read that takes a store read ahead (or a kept copy of one) gets the
// database reading the file gives, object by object; a changed file, a failed read ahead, an
// armed fault and a plan the reads do not follow all leave the read to the file itself, with
// its own statuses and messages; the copies kept stay within their bound.
#include "arx/db/read_ahead.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/dxf/group_blob.h"
#include "core/fault.h"
#include "core/text.h"
#include "dbapi_support.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {
namespace {

std::wstring windowsPath(const std::string& native) {
    return win::toWindows(native);
}

// Everything a store holds, compared record by record; the records of each must belong to
// their own database.
void expectSameStore(const AcDbDatabase& a, const AcDbDatabase& b, const std::string& what) {
    const db::ObjectStore& x = a.store();
    const db::ObjectStore& y = b.store();
    ASSERT_EQ(x.size(), y.size()) << what;
    EXPECT_EQ(x.handseed(), y.handseed()) << what;
    EXPECT_EQ(x.edits(), y.edits()) << what;
    EXPECT_EQ(x.version, y.version) << what;
    EXPECT_EQ(x.readFromBinary, y.readFromBinary) << what;
    EXPECT_EQ(x.preamble(), y.preamble()) << what;
    EXPECT_EQ(x.database(), &a) << what;
    EXPECT_EQ(y.database(), &b) << what;
    EXPECT_EQ(x.hasRenameCandidates(), y.hasRenameCandidates()) << what;
    int differing = 0;
    for (std::size_t i = 0; i < x.size() && differing < 5; ++i) {
        const db::ObjectRecord& r = x.at(i);
        const db::ObjectRecord& s = y.at(i);
        const bool same =
            r.handle == s.handle && r.groups == s.groups && r.index == s.index &&
            r.line == s.line && r.flags == s.flags &&
            dxf::GroupArena::tag(r.groups) == dxf::GroupArena::tag(s.groups) &&
            (r.owner == nullptr) == (s.owner == nullptr) &&
            (r.owner == nullptr || r.owner->index == s.owner->index) && r.database == &a &&
            s.database == &b && (r.groups.empty() || r.groups.data() != s.groups.data());
        const db::ObjectRecord* fr = r.handle != 0 ? x.find(r.handle) : nullptr;
        const db::ObjectRecord* fs = s.handle != 0 ? y.find(s.handle) : nullptr;
        const bool sameLookup = (fr == nullptr) == (fs == nullptr) &&
                                (fr == nullptr || (fr->index == fs->index && fs == &s) ||
                                 fr->index == fs->index);
        if (!same || !sameLookup) {
            ++differing;
            ADD_FAILURE() << what << ": record " << i << " (" << r.type() << ") differs";
        }
    }
    ASSERT_EQ(x.sections().size(), y.sections().size()) << what;
    for (std::size_t i = 0; i < x.sections().size(); ++i) {
        const db::Section& p = x.sections()[i];
        const db::Section& q = y.sections()[i];
        EXPECT_EQ(p.name, q.name) << what;
        EXPECT_EQ(p.head, q.head) << what << " " << p.name;
        ASSERT_EQ(p.objects.size(), q.objects.size()) << what << " " << p.name;
        for (std::size_t k = 0; k < p.objects.size(); ++k)
            if (p.objects[k]->index != q.objects[k]->index ||
                &y.at(q.objects[k]->index) != q.objects[k]) {
                ADD_FAILURE() << what << ": section " << p.name << " object " << k;
                break;
            }
    }
}

std::unique_ptr<AcDbDatabase> read(const std::string& native, Acad::ErrorStatus expected = Acad::eOk) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(db->readDwgFile(windowsPath(native).c_str()), expected)
        << native << ": " << db->lastFileError().reason;
    return db;
}

// A difference drawing as the compare job makes one: a drawing with part of its entities
// erased, saved.
std::string differenceDrawing(const std::string& source, const std::string& target) {
    std::unique_ptr<AcDbDatabase> db = readDrawing(source);
    if (!db) return "";
    int n = 0;
    forEachEntity(*db, [&](AcDbEntity& e) {
        const std::string type = mdlx::utf8(e.isA()->name());
        if (type == "AcDb2dVertex" || type == "AcDb3dPolylineVertex" ||
            type == "AcDbAttribute" || type == "AcDbSequenceEnd" || type == "AcDbPolyFaceMeshVertex" ||
            type == "AcDbPolygonMeshVertex" || type == "AcDbFaceRecord")
            return;
        if (n++ % 2 == 0 && e.upgradeOpen() == Acad::eOk) e.erase();
    });
    EXPECT_EQ(db->saveAs(windowsPath(target).c_str()), Acad::eOk) << target;
    return target;
}

class ReadAheadTest : public DbApiTest {
protected:
    void TearDown() override {
        db::dropReadAhead();
        db::setReadAheadBound(std::size_t{1} << 30);
        DbApiTest::TearDown();
    }
    TempDir temp;
};

// Every corpus drawing and a difference drawing made of each: read three times after a plan
// that asks for it three times (the store read ahead, a copy of the kept one, the kept one
// itself), each against a plain read.
TEST_F(ReadAheadTest, TakenStoresAreWhatReadingTheFileGives) {
    std::vector<std::string> files = corpusDxf();
    const std::size_t corpus = files.size();
    for (std::size_t i = 0; i < corpus; ++i)
        if (i % 3 == 0) {
            std::string d = differenceDrawing(files[i], temp.file("diff" + std::to_string(i) + ".dxf"));
            if (!d.empty()) files.push_back(d);
        }
    ASSERT_GT(files.size(), corpus);
    for (const std::string& file : files) {
        std::unique_ptr<AcDbDatabase> plain = read(file);
        const db::ReadAheadCounts before = db::readAheadCounts();
        db::readAhead({file, file, file});
        std::unique_ptr<AcDbDatabase> first = read(file);
        std::unique_ptr<AcDbDatabase> second = read(file);
        std::unique_ptr<AcDbDatabase> third = read(file);
        const db::ReadAheadCounts after = db::readAheadCounts();
        db::dropReadAhead();
        EXPECT_EQ(after.taken - before.taken, 3) << file;
        EXPECT_EQ(after.copied - before.copied, 2) << file;
        expectSameStore(*plain, *first, file + " read ahead");
        expectSameStore(*plain, *second, file + " copy");
        expectSameStore(*plain, *third, file + " kept");
        const wchar_t* name = nullptr;
        third->getFilename(name);
        EXPECT_EQ(std::wstring(name), windowsPath(file));
        EXPECT_EQ(third->lastFileError().status, Acad::eOk);
    }
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file rewritten in place after it was read ahead, same size and same modification time,
// is read again; so is one read ahead that failed, with the read's own status and message.
TEST_F(ReadAheadTest, ChangedOrFailedFilesAreReadByTheCall) {
    const std::string source = corpusFile("dxf/example_2018.dxf");
    const std::string file = temp.file("plan.dxf");
    std::string text = readFile(source);
    writeText(file, text);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    const db::ReadAheadCounts before = db::readAheadCounts();
    db::readAhead({file});
    while (db::readAheadCounts().finished == before.finished) ::usleep(1000);
    // Same size, other bytes, times put back.
    std::size_t at = text.find("\n  8\r\n", text.find("ENTITIES"));
    ASSERT_NE(at, std::string::npos);
    std::string changed = text;
    changed[at + 6] = changed[at + 6] == 'Z' ? 'Y' : 'Z';
    const std::uint64_t digestBefore = db::fileDigest(file);
    writeText(file, changed);
    // The digest tells the bytes apart where the times cannot (a rewrite within one tick of
    // the file system's clock); the change time, which no one can set back, does here.
    EXPECT_NE(db::fileDigest(file), digestBefore);
    writeText(temp.file("same.dxf"), changed);
    EXPECT_EQ(db::fileDigest(temp.file("same.dxf")), db::fileDigest(file));
    timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    std::unique_ptr<AcDbDatabase> got = read(file);
    EXPECT_EQ(db::readAheadCounts().refused - before.refused, 1);
    EXPECT_EQ(db::readAheadCounts().taken, before.taken);
    expectSameStore(*read(file), *got, "changed file");

    // Malformed and missing files: the statuses and messages of plain reads, once each.
    const std::string bad = temp.file("bad.dxf");
    writeText(bad, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nZZ\n  0\nENDSEC\n  0\nEOF\n");
    const std::string missing = temp.file("missing.dxf");
    for (const std::string& f : {bad, missing}) {
        auto plain = std::make_unique<AcDbDatabase>(false, true);
        const Acad::ErrorStatus es = plain->readDwgFile(windowsPath(f).c_str());
        ASSERT_NE(es, Acad::eOk);
        const db::ReadAheadCounts was = db::readAheadCounts();
        db::readAhead({f});
        auto planned = std::make_unique<AcDbDatabase>(false, true);
        EXPECT_EQ(planned->readDwgFile(windowsPath(f).c_str()), es) << f;
        EXPECT_EQ(planned->lastFileError().reason, plain->lastFileError().reason);
        EXPECT_EQ(planned->lastFileError().line, plain->lastFileError().line);
        // (A file missing when the plan is made is not in it.)
        EXPECT_EQ(db::readAheadCounts().refused - was.refused, f == bad ? 1 : 0) << f;
        EXPECT_EQ(db::readAheadCounts().taken, was.taken) << f;
    }
}

// While a fault is armed nothing is read ahead and no read takes a store: the read's fault
// points are asked as before.
TEST_F(ReadAheadTest, ArmedFaultsLeaveEveryReadToTheFile) {
    const std::string file = corpusFile("dxf/example_2018.dxf");
    const db::ReadAheadCounts before = db::readAheadCounts();
    fault::arm("AcDbDatabase::readDwgFile", 2);
    db::readAhead({file, file});
    read(file);
    read(file, Acad::eFileAccessErr);
    EXPECT_EQ(fault::calls("AcDbDatabase::readDwgFile"), 2);
    EXPECT_EQ(db::readAheadCounts().taken, before.taken);
    fault::disarmAll();

    // Armed after the plan started: the reads go to the file all the same.
    db::readAhead({file, file});
    fault::arm("AcDbObject::close", 1000);
    read(file);
    read(file);
    EXPECT_EQ(db::readAheadCounts().taken, before.taken);
}

// Reads that do not follow the plan: a planned read passed over is dropped, an unplanned
// one reads the file; with no room for kept copies the worker reads a file again.
TEST_F(ReadAheadTest, PlansNotFollowedAndBoundsPassed) {
    const std::string a = corpusFile("dxf/example_2018.dxf");
    const std::string b = corpusFile("dxf/example_2000.dxf");
    const std::string c = corpusFile("dxf/example_r14.dxf");
    db::ReadAheadCounts was = db::readAheadCounts();
    db::readAhead({a, b, a});
    std::unique_ptr<AcDbDatabase> rb = read(b);  // passes over the first a
    std::unique_ptr<AcDbDatabase> rc = read(c);  // not planned
    std::unique_ptr<AcDbDatabase> ra = read(a);
    std::unique_ptr<AcDbDatabase> again = read(a);  // the plan is spent
    db::ReadAheadCounts now = db::readAheadCounts();
    EXPECT_EQ(now.taken - was.taken, 2);
    expectSameStore(*read(b), *rb, "b");
    expectSameStore(*read(a), *ra, "a");
    db::dropReadAhead();

    db::setReadAheadBound(0);
    was = db::readAheadCounts();
    db::readAhead({a, a});
    std::unique_ptr<AcDbDatabase> one = read(a);
    std::unique_ptr<AcDbDatabase> two = read(a);
    now = db::readAheadCounts();
    EXPECT_EQ(now.taken - was.taken, 2);
    EXPECT_EQ(now.copied - was.copied, 0);
    EXPECT_EQ(now.notKept - was.notKept, 1);
    EXPECT_EQ(now.keptBytes, 0u);
    expectSameStore(*one, *two, "read again");
}

}  // namespace
}  // namespace mdlx::test

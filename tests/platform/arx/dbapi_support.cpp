// Helpers of the database API tests.
#include "dbapi_support.h"

#include <algorithm>
#include <filesystem>

#include "arx/entities/block_reference.h"
#include "arx/documents/documents_internal.h"
#include "arx/entities/polylines.h"
#include "arx/tables/block_table.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test {

std::string corpusFile(const std::string& relative) {
    // The path is only composed here. It is not checked for existence.
    return std::string(MDLX_SHARED_DIR) + "/corpus/" + relative;
}

std::vector<std::string> corpusDxf() {
    std::vector<std::string> out;
    // directory_iterator does not descend into subfolders. The extension is widened and compared
    // without case, so ".DXF" also counts.
    for (const auto& e : std::filesystem::directory_iterator(corpusFile("dxf")))
        if (equalsNoCase(wide(e.path().extension().string()), L".dxf"))
            out.push_back(e.path().string());
    // Sorting gives every run the same order, whatever order the filesystem lists entries in.
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<AcDbDatabase> readDrawing(const std::string& nativePath) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    Acad::ErrorStatus es = db->readDwgFile(mdlx::win::toWindows(nativePath).c_str());
    // On failure, the path and lastFileError().reason are recorded before the null return.
    EXPECT_EQ(es, Acad::eOk) << nativePath << ": " << db->lastFileError().reason;
    if (es != Acad::eOk) return nullptr;
    return db;
}

// The ASSERT macros here return from this function only, not from the calling test.
void forEachEntity(AcDbDatabase& db, const std::function<void(AcDbEntity&)>& visit) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableIterator* tit = nullptr;
    ASSERT_EQ(table->newIterator(tit), Acad::eOk);
    for (; !tit->done(); tit->step()) {
        AcDbBlockTableRecord* btr = nullptr;
        ASSERT_EQ(tit->getRecord(btr, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(btr->newIterator(it), Acad::eOk);
        for (; !it->done(); it->step()) {
            AcDbEntity* ent = nullptr;
            ASSERT_EQ(it->getEntity(ent, AcDb::kForRead), Acad::eOk);
            visit(*ent);
            AcDbObjectIterator* subs = nullptr;
            // `subs` stays null for entities without sub-entities, so the inner loop is skipped
            // and delete acts on null.
            if (auto* ref = AcDbBlockReference::cast(ent)) subs = ref->attributeIterator();
            if (auto* p = AcDb2dPolyline::cast(ent)) subs = p->vertexIterator();
            if (auto* p = AcDb3dPolyline::cast(ent)) subs = p->vertexIterator();
            if (auto* p = AcDbPolyFaceMesh::cast(ent)) subs = p->vertexIterator();
            if (auto* p = AcDbPolygonMesh::cast(ent)) subs = p->vertexIterator();
            for (; subs != nullptr && !subs->done(); subs->step()) {
                // Each sub-entity comes back from entity() already open, and it is closed right
                // after its visit.
                AcDbEntity* sub = subs->entity();
                ASSERT_NE(sub, nullptr);
                visit(*sub);
                ASSERT_EQ(sub->close(), Acad::eOk);
            }
            delete subs;
            ASSERT_EQ(ent->close(), Acad::eOk);
        }
        delete it;
        ASSERT_EQ(btr->close(), Acad::eOk);
    }
    delete tit;
    ASSERT_EQ(table->close(), Acad::eOk);
}

std::string runEzdxf(const std::string& program, const std::vector<std::string>& args) {
    TempDir dir;
    std::string script = dir.file("probe.py");
    // The script lives in `dir`, which is removed when this function returns.
    writeFile(script, program);
    std::vector<std::string> all{script};
    all.insert(all.end(), args.begin(), args.end());
    // PYTHONDONTWRITEBYTECODE keeps the interpreter from writing compiled files. A non-zero exit
    // records a failure with stderr, and stdout is still returned.
    ProgramResult r = runProgram("/usr/bin/python3", all, {"PYTHONDONTWRITEBYTECODE=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

void DbApiTest::SetUp() {
    // The default Config gives each test a fresh host.
    mdlx::hoststate::resetHost(mdlx::hoststate::Config());
}

void DbApiTest::TearDown() {
    // Without this, a fault left armed by one test would fire in the next.
    mdlx::fault::disarmAll();
}

void DocumentTest::SetUp() {
    hoststate::Config cfg;
    // Drive C is mapped to the temporary folder before the reset, so "job" and the document are
    // created on the new host.
    cfg.drives[L'C'] = temp.path();
    hoststate::resetHost(cfg);
    temp.mkdir("job");
    doc = arx::docs::create(L"Drawing1.dwg");
}

void DocumentTest::TearDown() {
    fault::disarmAll();
    // The host is reset to an empty Config, so no drive keeps pointing at the temporary folder,
    // which is deleted with the fixture.
    hoststate::resetHost(hoststate::Config{});
}

}  // namespace mdlx::test

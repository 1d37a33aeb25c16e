// Helpers of the DWG tests.
#include "dwg/dwg_support.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "arx/db/object_record.h"
#include "arx/tables/block_table.h"
#include "support/entity_list.h"

namespace mdlx::test {

// Locates corpus files under MDLX_SHARED_DIR and pairs each DWG with its DXF twin by scanning the
// table rows of MANIFEST.md. It also collects a database's model-space entities keyed by handle,
// each with its type and data list, which countsByType then tallies per type.
std::string corpusPath(const std::string& relative) {
    return std::string(MDLX_SHARED_DIR) + "/corpus/" + relative;
}

std::vector<DwgTwin> corpusDwgTwins() {
    std::ifstream in(corpusPath("MANIFEST.md"));
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    // | dwg/NAME.dwg | ... | ... twin of dxf/TWIN.dxf |
    std::regex row(R"(\| (dwg/[^ |]+\.dwg) \|[^\n]*twin of (dxf/[^ |;]+) \|)");
    std::vector<DwgTwin> out;
    // Group 1 is the DWG path and group 2 the twin path, both made absolute; rows without "twin
    // of" do not match, and an unreadable MANIFEST gives an empty text and so an empty list.
    for (std::sregex_iterator it(all.begin(), all.end(), row), end; it != end; ++it)
        out.push_back({corpusPath((*it)[1]), corpusPath((*it)[2])});
    return out;
}

std::map<std::uint64_t, ModelEntity> modelSpace(AcDbDatabase& db) {
    std::map<std::uint64_t, ModelEntity> out;
    AcDbBlockTable* table = nullptr;
    if (db.getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecord* model = nullptr;
    Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
    // The block table is closed as soon as the model-space record is fetched, before its entities
    // are walked.
    table->close();
    if (es != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            // An entity whose id cannot be fetched is left out of the map.
            if (it->getEntityId(id) != Acad::eOk) continue;
            const mdlx::db::ObjectRecord* r = id.record();
            out[r->handle] = {std::string(r->type()), entityList(db, r->handle)};
        }
    }
    delete it;
    model->close();
    return out;
}

std::map<std::string, int> countsByType(const std::map<std::uint64_t, ModelEntity>& entities) {
    std::map<std::string, int> out;
    for (const auto& [h, e] : entities) ++out[e.type];
    return out;
}

}  // namespace mdlx::test

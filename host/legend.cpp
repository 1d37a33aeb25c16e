// Drawing the legends into the current document's model space.
#include "host/legend.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/entities/polylines.h"
#include "arx/entities/text.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "arx/view/extents.h"

namespace mdlx::hostapp {

const wchar_t* const kLegendLayer = L"MDLX_LEGEND";

namespace {

struct Kind {
    const wchar_t* block;
    const wchar_t* symbol;
    const wchar_t* label;
};

const Kind kDetailedKinds[] = {
    {L"MDLX_OUN", L"mdlx_clr_oun", L"Unchanged (old)"},
    {L"MDLX_OCH", L"mdlx_clr_och", L"Changed (old)"},
    {L"MDLX_ODL", L"mdlx_clr_odl", L"Erased"},
    {L"MDLX_NUN", L"mdlx_clr_nun", L"Unchanged (new)"},
    {L"MDLX_NCH", L"mdlx_clr_nch", L"Changed (new)"},
    {L"MDLX_NAD", L"mdlx_clr_nad", L"Added"},
};

const Kind kBasicKinds[] = {
    {L"MDLX_ODL", L"mdlx_clr_odl", L"Old drawing"},
    {L"MDLX_NAD", L"mdlx_clr_nad", L"New drawing"},
};

struct Row {
    std::wstring label;
    int color;
};

// The text of a symbol of the current document, or empty.
std::wstring symbolText(const wchar_t* name) {
    arx::lisp::Namespace* ns = arx::lisp::currentNamespace();
    const resbuf* value = ns ? ns->symbol(name) : nullptr;
    return value && value->restype == RTSTR && value->resval.rstring ? value->resval.rstring : L"";
}

// A colour number the UI module published; 7 (the drawing's foreground) when the symbol
// holds no palette colour.
int symbolColor(const wchar_t* name) {
    const std::wstring text = symbolText(name);
    wchar_t* end = nullptr;
    const long color = std::wcstol(text.c_str(), &end, 10);
    return !text.empty() && *end == L'\0' && color >= 1 && color <= 255 ? static_cast<int>(color)
                                                                        : 7;
}

bool fail(std::wstring* error, const wchar_t* what) {
    *error = std::wstring(L"the legend cannot be drawn: ") + what;
    return false;
}

// The rows of the kinds whose markup block the drawing holds.
bool legendRows(AcDbDatabase* db, const Kind* kinds, int count, std::vector<Row>* rows,
                std::wstring* error) {
    AcDbBlockTable* blocks = nullptr;
    if (db->getSymbolTable(blocks, AcDb::kForRead) != Acad::eOk)
        return fail(error, L"no block table");
    for (int i = 0; i < count; ++i)
        if (blocks->has(kinds[i].block))
            rows->push_back({kinds[i].label, symbolColor(kinds[i].symbol)});
    blocks->close();
    return true;
}

bool ensureLayer(AcDbDatabase* db, std::wstring* error) {
    AcDbLayerTable* layers = nullptr;
    if (db->getSymbolTable(layers, AcDb::kForWrite) != Acad::eOk)
        return fail(error, L"no layer table");
    bool ok = true;
    if (!layers->has(kLegendLayer)) {
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(kLegendLayer);
        if (layers->add(layer) != Acad::eOk) {
            delete layer;
            ok = fail(error, L"the layer cannot be added");
        } else {
            layer->close();
        }
    }
    layers->close();
    return ok;
}

// Adds `entity` (new) to model space on the legend layer in `color` (256: by layer).
bool addEntity(AcDbDatabase* db, AcDbEntity* entity, int color, std::wstring* error) {
    entity->setLayer(kLegendLayer);
    entity->setColorIndex(static_cast<std::uint16_t>(color));
    AcDbBlockTable* blocks = nullptr;
    AcDbBlockTableRecord* model = nullptr;
    if (db->getSymbolTable(blocks, AcDb::kForRead) != Acad::eOk) {
        delete entity;
        return fail(error, L"no block table");
    }
    const bool opened = blocks->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite) == Acad::eOk;
    blocks->close();
    if (!opened) {
        delete entity;
        return fail(error, L"model space cannot be opened");
    }
    const bool added = model->appendAcDbEntity(entity) == Acad::eOk;
    model->close();
    if (!added) {
        delete entity;
        return fail(error, L"an entity cannot be added");
    }
    entity->close();
    return true;
}

bool addText(AcDbDatabase* db, double x, double y, double height, const std::wstring& text,
             int color, std::wstring* error) {
    return addEntity(db, new AcDbText(AcGePoint3d(x, y, 0.0), text.c_str(), AcDbObjectId(), height),
                     color, error);
}

// A filled bar: a polyline segment as wide as the bar is high.
bool addSwatch(AcDbDatabase* db, double x, double y, double length, double height, int color,
               std::wstring* error) {
    auto* bar = new AcDbPolyline;
    bar->addVertexAt(0, AcGePoint2d(x, y + height / 2), 0.0, height, height);
    bar->addVertexAt(1, AcGePoint2d(x + length, y + height / 2), 0.0, height, height);
    return addEntity(db, bar, color, error);
}

bool draw(const Kind* kinds, int count, const std::wstring& jobDirectory, std::wstring* error) {
    AcApDocument* doc = acDocManager->curDocument();
    AcDbDatabase* db = doc ? doc->database() : nullptr;
    if (!db) return fail(error, L"no current drawing");
    std::vector<Row> rows;
    if (!legendRows(db, kinds, count, &rows, error)) return false;
    if (rows.empty()) return true;

    AcGePoint3d min(0, 0, 0), max(1, 1, 0);
    // The legend is appended to model space: the extents grow by it instead of being found
    // again by the zoom that follows.
    arx::view::ModelSpaceAppend append(*db);
    append.found(min, max);
    const double size = std::max({max.x - min.x, max.y - min.y, 1e-6});
    // About forty lines of text would fill the drawing's larger side.
    const double h = size / 40.0;
    const double x = max.x + size * 0.05;
    double y = max.y - 1.5 * h;

    // The document is written from the command line: it locks it as a command would.
    const bool locked =
        acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, false) == Acad::eOk;
    bool ok = ensureLayer(db, error) && addText(db, x, y, 1.5 * h, L"Legend", 256, error);
    y -= 1.5 * h;
    for (const Row& row : rows) {
        if (!ok) break;
        y -= 2.0 * h;
        ok = addSwatch(db, x, y, 4.0 * h, h, row.color, error) &&
             addText(db, x + 5.0 * h, y, h, row.label, 256, error);
    }
    if (ok && !jobDirectory.empty()) {
        y -= 2.5 * h;
        ok = addText(db, x, y, 0.7 * h, L"Job directory: " + jobDirectory, 256, error);
    }
    if (locked) acDocManager->unlockDocument(doc);
    if (ok) append.done();
    return ok;
}

}  // namespace

bool drawLegend(std::wstring* error) {
    return draw(kDetailedKinds, 6, symbolText(L"mdlx_dir"), error);
}

bool drawBasicLegend(std::wstring* error) {
    return draw(kBasicKinds, 2, L"", error);
}

}  // namespace mdlx::hostapp

// The results tests' host, jobs and readers.
#include "ui_results_fixture.h"

#include <filesystem>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents_internal.h"
#include "arx/entities/block_reference.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/tables/block_table.h"
#include "core/text.h"
#include "host/driver.h"
#include "host/lisp_text.h"
#include "mfc/document.h"
#include "support/temp_dir.h"

namespace mdlx::test {

// Titles of the three result drawings; document() matches them exactly against each open
// document's title.
const wchar_t* const kOldResult = L"Mirandolex - Old drawing.dwg";
const wchar_t* const kNewResult = L"Mirandolex - New drawing.dwg";
const wchar_t* const kCombinedResult = L"Mirandolex - Combined drawing.dwg";

// The base host is set up first, so the temporary drive and the settings store exist before
// anything below writes to them.
void UiResultsTest::SetUp() {
    UiHostTest::SetUp();
    temp.mkdir("c/dwg");
    // Skipped when a subclass answers false from withDriver().
    if (withDriver()) hostapp::installDriver();
    SH_WriteInt(L"OutputLocationType", 0);  // beside the old drawing
    // The reports open in the host's viewer, which finds them through the drive table.
    hostapp::configureViewers();
}

std::wstring UiResultsTest::sampleJob() {
    // Both fixture drawings are read from the source tree's examples and stored under the names
    // that runJob is then given.
    writeFile(temp.file("c/dwg/old.dxf"),
              readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-old.dxf"));
    writeFile(temp.file("c/dwg/new.dxf"),
              readFile(std::string(MDLX_SOURCE_DIR) + "/examples/plan-new.dxf"));
    return runJob("old.dxf", "new.dxf");
}

std::wstring UiResultsTest::runJob(const std::string& oldName, const std::string& newName) {
    // Backslashes are doubled twice: once for the C++ literal and once for the Lisp string. For
    // "old.dxf" and "new.dxf" the call reads (MDLX_CALC_NEW "C:\\dwg\\old.dxf"
    // "C:\\dwg\\new.dxf").
    const std::wstring result = lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\" + wide(oldName) +
                                     L"\" \"C:\\\\dwg\\\\" + wide(newName) + L"\")");
    // rfind at position 0 is a starts-with test. A result not starting with (T " is only recorded
    // as a failure, and the printed result shows what came back.
    EXPECT_EQ(result.rfind(L"(T \"", 0), 0u) << utf8(result);
    std::wstring dir;
    // The job directory comes from the LastDir setting, not from the Lisp result; if the read
    // fails, dir stays empty.
    SH_ReadString(L"LastDir", dir);
    return dir;
}

void UiResultsTest::atOpenDialog(std::function<void(win::DialogView&)> script) {
    // The handler is registered before the command opens the dialog. The script is captured by
    // value so it outlives this call, and an empty script falls back to pressing IDOK.
    win::user().onDialog(140, [script](win::DialogView& d) {
        if (script)
            script(d);
        else
            d.click(IDOK);
    });
}

void UiResultsTest::openNew(std::function<void(win::DialogView&)> script) {
    // The dialog handler has to be in place before command() runs, because the dialog opens inside
    // the command.
    atOpenDialog(std::move(script));
    EXPECT_TRUE(command(L"MDLX_UI_OPENNEW"));
}

void UiResultsTest::openOpen(std::function<void(win::DialogView&)> script) {
    atOpenDialog(std::move(script));
    EXPECT_TRUE(command(L"MDLX_UI_OPENOPEN"));
}

AcApDocument* UiResultsTest::document(const std::wstring& title) {
    // A linear scan over the open documents; the first matching title wins.
    for (int i = 0; i < arx::docs::count(); ++i)
        if (arx::docs::at(i)->cDoc()->GetTitle() == title.c_str()) return arx::docs::at(i);
    return nullptr;
}

std::vector<std::wstring> UiResultsTest::documentTitles() {
    std::vector<std::wstring> titles;
    for (int i = 0; i < arx::docs::count(); ++i)
        titles.push_back(arx::docs::at(i)->cDoc()->GetTitle().GetString());
    return titles;
}

std::map<std::wstring, BlockSeen> UiResultsTest::markupBlocks(AcApDocument* doc) {
    std::map<std::wstring, BlockSeen> blocks;
    AcDbBlockTable* table = nullptr;
    // A null document or an unreadable block table gives an empty map rather than a failure.
    if (!doc || doc->database()->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return blocks;
    AcDbObjectId modelSpace;
    // The model-space id is taken while the table is open; it is used below to tell which
    // references sit in model space.
    table->getAt(ACDB_MODEL_SPACE, modelSpace);
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    // The table is closed while its iterator is still in use; the iterator is deleted only after
    // the loop.
    table->close();
    for (; !it->done(); it->step()) {
        AcDbBlockTableRecord* record = nullptr;
        // Records that fail to open are skipped.
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
        const wchar_t* name = nullptr;
        record->getName(name);
        // Only names of eight characters starting with MDLX_ count: MDLX_OCH is 5 + 3 = 8
        // characters, while a bound name such as MDLX_OUN$0$... is longer.
        const std::wstring blockName = name;
        // The markup blocks themselves, not the blocks bound along with them (MDLX_OUN$0$...).
        if (blockName.rfind(L"MDLX_", 0) == 0 && blockName.size() == 8) {
            BlockSeen& seen = blocks[blockName];
            seen.xref = record->xrefStatus() != AcDb::kXrfNotAnXref;
            AcDbBlockTableRecordIterator* ents = nullptr;
            record->newIterator(ents);
            // A failed newIterator leaves ents null, and the guard then skips the entity loop.
            for (; ents && !ents->done(); ents->step()) {
                AcDbEntity* entity = nullptr;
                if (ents->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
                ++seen.entities;
                // A set, so entities sharing a colour index add it once.
                seen.colors.insert(entity->colorIndex());
                entity->close();
            }
            delete ents;
            AcDbObjectIdArray refs;
            // Every reference is listed wherever it sits; each one is opened to see which block
            // owns it.
            record->getBlockReferenceIds(refs);
            for (int i = 0; i < refs.length(); ++i) {
                AcDbEntity* ref = nullptr;
                if (acdbOpenAcDbEntity(ref, refs.at(i), AcDb::kForRead) != Acad::eOk) continue;
                ++seen.references;
                if (ref->blockId() == modelSpace) ++seen.inModelSpace;
                ref->close();
            }
        }
        // Every record that was opened is closed, whether or not it was a markup block.
        record->close();
    }
    delete it;
    return blocks;
}

std::wstring UiResultsTest::symbolOf(AcApDocument* doc, const wchar_t* name) {
    // A null document and an unbound symbol both come out as "nil".
    const resbuf* value = doc ? arx::docs::lispNamespace(doc).symbol(name) : nullptr;
    return value ? hostapp::printLisp(value) : L"nil";
}

std::string UiResultsTest::jobFile(const std::wstring& jobDir, const std::string& name) const {
    return native(jobDir) + "/" + name;
}

bool UiResultsTest::jobFileExists(const std::wstring& jobDir, const std::string& name) const {
    std::error_code ec;
    // The error_code overload makes an inaccessible path read as false instead of throwing.
    return std::filesystem::exists(jobFile(jobDir, name), ec);
}

int UiResultsTest::boxesStartingWith(const std::wstring& start) const {
    int n = 0;
    // Each match adds a bool as 0 or 1, counted over every message box the simulated user has seen
    // since its last reset.
    for (const auto& box : win::user().messageBoxes()) n += box.text.rfind(start, 0) == 0;
    return n;
}

}  // namespace mdlx::test

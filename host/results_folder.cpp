// Writing the results folder from the host's open documents and the job directory.
#include "host/results_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "arx/db/database.h"
#include "arx/db/drawing_writer.h"
#include "arx/documents/documents_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/objects/store_index.h"
#include "arx/tables/block_table.h"
#include "core/text.h"
#include "host/result_pictures.h"
#include "host/results_page.h"
#include "mfc/document.h"
#include "win/crt_string.h"
#include "win/paths.h"

namespace mdlx::hostapp {

const ResultFile kResultFiles[3] = {
    {L"Mirandolex - Old drawing.dwg", "old.dxf"},
    {L"Mirandolex - New drawing.dwg", "new.dxf"},
    {L"Mirandolex - Combined drawing.dwg", "combined.dxf"},
};

namespace {

namespace fs = std::filesystem;

// The open result document `title` of the job directory `jobDir`, or null.
AcApDocument* openResult(const wchar_t* title, const std::wstring& jobDir) {
    for (int i = 0; i < arx::docs::count(); ++i) {
        AcApDocument* doc = arx::docs::at(i);
        if (_wcsicmp(doc->cDoc()->GetTitle(), title) != 0) continue;
        const resbuf* dir = arx::docs::lispNamespace(doc).symbol(L"mdlx_dir");
        if (dir && dir->restype == RTSTR && jobDir == dir->resval.rstring) return doc;
    }
    return nullptr;
}

// Whether every markup block of the document is an ordinary block.
bool markupsBound(AcApDocument* doc) {
    AcDbBlockTable* table = nullptr;
    if (doc->database()->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return false;
    AcDbBlockTableIterator* it = nullptr;
    const bool made = table->newIterator(it) == Acad::eOk;
    table->close();
    if (!made) return false;
    bool bound = true;
    for (; bound && !it->done(); it->step()) {
        AcDbBlockTableRecord* record = nullptr;
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
        const wchar_t* name = nullptr;
        record->getName(name);
        if (name && _wcsnicmp(name, L"MDLX_", 5) == 0 &&
            record->xrefStatus() != AcDb::kXrfNotAnXref)
            bound = false;
        record->close();
    }
    delete it;
    return bound;
}

// The document of the last basic comparison: its colours are published, those only a
// detailed result has are not, and it belongs to no job.
AcApDocument* basicResult() {
    AcApDocument* found = nullptr;
    for (int i = 0; i < arx::docs::count(); ++i) {
        AcApDocument* doc = arx::docs::at(i);
        arx::lisp::Namespace& ns = arx::docs::lispNamespace(doc);
        const auto isSet = [&ns](const wchar_t* name) {
            const resbuf* value = ns.symbol(name);
            return value && value->restype != RTNIL;
        };
        if (isSet(L"mdlx_clr_odl") && isSet(L"mdlx_clr_nad") && !isSet(L"mdlx_clr_nch") &&
            !isSet(L"mdlx_dir"))
            found = doc;
    }
    return found;
}

bool makeFolder(const std::string& folder, std::string* error) {
    std::error_code ec;
    if (fs::exists(folder, ec) || fs::is_symlink(folder, ec)) {
        *error = "the results folder " + folder + " exists; it is never overwritten";
        return false;
    }
    if (!fs::create_directory(folder, ec)) {
        *error = "cannot make the results folder " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

// Saves a copy of the document's drawing: the document keeps its own name, as a person's
// "save a copy" leaves it.
bool saveCopy(const db::ObjectStore& store, const std::string& path, std::string* error) {
    db::FileError fileError;
    if (!db::saveDrawingFile(store, path, false, fileError)) {
        *error = "cannot write " + path + ": " + fileError.reason;
        return false;
    }
    return true;
}

bool copyReport(const std::wstring& jobDir, const wchar_t* report, const fs::path& to,
                std::vector<std::string>* written, std::string* error) {
    const std::string from = win::toNative(jobDir + report);
    std::error_code ec;
    if (from.empty() || !fs::exists(from, ec)) return true;
    if (!fs::copy_file(from, to, ec)) {
        *error = "cannot write " + to.string() + ": " + ec.message();
        return false;
    }
    written->push_back(to.filename().string());
    return true;
}

// The document to draw as the picture `name`, with the colours its colour symbols hold.
PictureSource pictureSourceOf(AcApDocument* doc, const std::string& name) {
    PictureSource source;
    source.name = name;
    source.db = doc->database();
    const arx::lisp::Namespace& ns = arx::docs::lispNamespace(doc);
    for (const char* block : kMarkupBlocks) {
        // MDLX_NAD's colour is in mdlx_clr_nad.
        std::wstring symbol = L"mdlx_clr_";
        for (const char* c = block + 5; *c; ++c)
            symbol += static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(*c)));
        const resbuf* value = ns.symbol(symbol);
        if (value && value->restype == RTSTR && value->resval.rstring)
            source.colours.emplace_back(block, static_cast<int>(wcstol(value->resval.rstring, nullptr, 10)));
    }
    return source;
}

// The page of the pictures `sources` that writeResultPictures drew into `folder`.
PageInput pageOf(const std::vector<PictureSource>& sources, Pictures pictures,
                 const std::string& oldName, const std::string& newName,
                 const std::string& warnings) {
    PageInput page;
    page.oldName = oldName;
    page.newName = newName;
    page.pictures = std::move(pictures);
    for (const PictureSource& source : sources)
        for (const auto& colour : source.colours)
            if (std::none_of(page.colours.begin(), page.colours.end(),
                             [&](const auto& c) { return c.first == colour.first; }))
                page.colours.push_back(colour);
    page.warnings = warnings;
    return page;
}

}  // namespace

std::string freshResultsFolder(const std::string& parent, const std::string& oldFile,
                               const std::string& newFile) {
    const std::string base =
        fs::path(oldFile).stem().string() + "_vs_" + fs::path(newFile).stem().string();
    std::error_code ec;
    fs::path candidate = fs::path(parent) / base;
    for (int n = 2; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n)
        candidate = fs::path(parent) / (base + "_" + std::to_string(n));
    return candidate.string();
}

bool writeResultsFolder(const std::string& folder, const std::wstring& jobDir,
                        std::vector<std::string>* written, std::vector<std::string>* unbound,
                        std::string* error, PictureFrames* frames) {
    if (!makeFolder(folder, error)) return false;
    // What the host is asked (documents, their blocks, their symbols) is asked here, before
    // anything runs beside this thread; the saves and the framing then only read the
    // drawings.
    struct Save {
        const db::ObjectStore* store;
        std::string path;
        const char* file;
    };
    std::vector<Save> saves;
    for (const ResultFile& result : kResultFiles) {
        AcApDocument* doc = openResult(result.title, jobDir);
        if (!doc || !doc->database()) continue;
        if (!markupsBound(doc)) {
            unbound->push_back(result.file);
            continue;
        }
        saves.push_back(
            {&doc->database()->store(), (fs::path(folder) / result.file).string(), result.file});
    }
    std::vector<PictureSource> sources;
    if (frames != nullptr) {
        sources = keptResults(jobDir);
        // Each drawing's index brought up to date here, not while a save reads the drawing.
        for (const PictureSource& source : sources) arx::StoreIndex::of(source.db->store());
    }
    // The drawings are saved one after another, stopping at the first that cannot be, on a
    // second thread while this one frames the pictures.
    std::size_t saved = 0;
    std::string saveError;
    auto saveAll = [&] {
        for (const Save& save : saves) {
            if (!saveCopy(*save.store, save.path, &saveError)) return;
            ++saved;
        }
    };
    std::thread saver;
    std::exception_ptr thrown;  // by the saves on their thread, thrown again here
    if (frames != nullptr) {
        try {
            saver = std::thread([&] {
                try {
                    saveAll();
                } catch (...) {
                    thrown = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: saved here first.
        }
    }
    if (!saver.joinable()) saveAll();
    if (frames != nullptr) {
        try {
            *frames = framePictures(sources);
        } catch (...) {
            if (saver.joinable()) saver.join();
            throw;
        }
    }
    if (saver.joinable()) saver.join();
    if (thrown) std::rethrow_exception(thrown);
    for (std::size_t i = 0; i < saved; ++i) written->push_back(saves[i].file);
    if (saved < saves.size()) {
        *error = saveError;
        if (frames != nullptr) *frames = PictureFrames();
        return false;
    }
    return copyReport(jobDir, L"MDLX_SUM.TXT", fs::path(folder) / "summary.txt", written, error) &&
           copyReport(jobDir, L"MDLX_TBL.TXT", fs::path(folder) / "tables.txt", written, error);
}

bool writeResultsPictures(const std::string& folder, const std::wstring& jobDir,
                          const std::string& oldName, const std::string& newName,
                          const std::string& warnings, const std::vector<std::string>& unbound,
                          std::vector<std::string>* written, std::vector<std::string>* failures,
                          std::string* error, const PictureFrames* frames) {
    const std::vector<PictureSource> sources = keptResults(jobDir);
    PageInput page =
        pageOf(sources, writeResultPictures(folder, sources, frames), oldName, newName, warnings);
    for (const std::string& file : unbound)
        page.notes.push_back(file + " is not kept: its markups could not be bound.");
    written->insert(written->end(), page.pictures.written.begin(), page.pictures.written.end());
    failures->insert(failures->end(), page.pictures.failures.begin(), page.pictures.failures.end());
    if (!writeResultsPage(folder, page, error)) return false;
    written->push_back("index.html");
    return true;
}

std::vector<PictureSource> keptResults(const std::wstring& jobDir) {
    std::vector<PictureSource> kept;
    for (const ResultFile& result : kResultFiles) {
        AcApDocument* doc = openResult(result.title, jobDir);
        if (!doc || !doc->database() || !markupsBound(doc)) continue;
        kept.push_back(pictureSourceOf(doc, fs::path(result.file).stem().string()));
    }
    return kept;
}

bool writeBasicResultsFolder(const std::string& folder, const std::string& oldName,
                             const std::string& newName, const std::string& warnings,
                             std::vector<std::string>* written, std::vector<std::string>* unbound,
                             std::vector<std::string>* failures, std::string* error) {
    AcApDocument* doc = basicResult();
    if (!doc || !doc->database()) return true;
    // Saved unbound, it would refer to the user's drawings by paths of the host's drives.
    if (!markupsBound(doc)) {
        unbound->push_back("basic.dxf");
        return true;
    }
    if (!makeFolder(folder, error) ||
        !saveCopy(doc->database()->store(), (fs::path(folder) / "basic.dxf").string(), error))
        return false;
    written->push_back("basic.dxf");
    // Its pictures and page, as the detailed comparison has them: the one drawing holds
    // both markup kinds, as a combined drawing does, and shows in its pane.
    const std::vector<PictureSource> sources{pictureSourceOf(doc, "basic")};
    Pictures pictures = writeResultPictures(folder, sources);
    pictures.differences = differencesOf(*doc->database(), "combined");
    PageInput page = pageOf(sources, std::move(pictures), oldName, newName, warnings);
    page.combinedPicture = "basic";
    page.combinedLabel = "Basic comparison";
    written->insert(written->end(), page.pictures.written.begin(), page.pictures.written.end());
    failures->insert(failures->end(), page.pictures.failures.begin(), page.pictures.failures.end());
    if (!writeResultsPage(folder, page, error)) return false;
    written->push_back("index.html");
    return true;
}

}  // namespace mdlx::hostapp

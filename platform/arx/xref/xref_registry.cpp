// Loading and keeping the databases of external drawings.
#include "arx/xref/xref_registry.h"

#include <unordered_map>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/object_id.h"
#include "arx/db/object_store.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/tables/block_table_internal.h"
#include "core/host_state.h"
#include "core/text.h"
#include "win/paths.h"

namespace mdlx::arx::xref {
namespace {

// Never destroyed: a database deleted at exit still asks it to forget what it hosts.
std::unordered_map<const db::ObjectRecord*, std::unique_ptr<AcDbDatabase>>& kept() {
    // Entries own the loaded databases, keyed by the block record each one was loaded for.
    static auto* map = new std::unordered_map<const db::ObjectRecord*, std::unique_ptr<AcDbDatabase>>;
    return *map;
}

// Gives up every kept database on a host reset, all at once rather than host by host through
// forgetHost.
void dropAll() {
    // Nested ones first would not matter: each is deleted with its map entry.
    auto all = std::move(kept());
    // A moved-from map is valid but unspecified, so it is cleared explicitly; any lookup made
    // while the databases in `all` are destroyed at the end of this function then finds it empty.
    kept().clear();
    for (auto& [block, db] : all)
        setXrefDatabase(AcDbObjectId(const_cast<db::ObjectRecord*>(block)), nullptr);
}

// Runs dropAll on each resetHost at order 41; the comma expression only makes the registration
// happen during static initialisation.
const bool registered = (hoststate::registerReset(41, [](const hoststate::Config&) { dropAll(); }), true);

bool isAbsolute(const std::wstring& p) {
    // A drive prefix ("C:...") or a leading separator (a root or UNC path) counts as absolute;
    // "sub\ref.dwg" does not.
    return (p.size() >= 2 && p[1] == L':') || (!p.empty() && (p[0] == L'\\' || p[0] == L'/'));
}

}  // namespace

std::wstring resolve(const std::wstring& path, const std::wstring& relativeTo) {
    if (isAbsolute(path) || relativeTo.empty()) return win::fullPath(path);
    std::size_t cut = relativeTo.find_last_of(L"\\/");
    // The folder keeps its trailing separator: "ref.dwg" relative to "C:\job\host.dwg" gives
    // "C:\job\" + "ref.dwg". A relativeTo with no separator leaves the folder empty, so the path
    // stays relative to the current directory.
    std::wstring folder = cut == std::wstring::npos ? L"" : relativeTo.substr(0, cut + 1);
    return win::fullPath(folder + path);
}

Acad::ErrorStatus read(const std::wstring& path, std::unique_ptr<AcDbDatabase>& out,
                       const std::wstring& chain) {
    auto db = std::make_unique<AcDbDatabase>(false, true);
    Acad::ErrorStatus es = db->readDwgFile(path.c_str());
    // On failure `out` is left as it was, and no nested drawing is read.
    if (es != Acad::eOk) return es;
    // Attached drawings come along; overlaid ones do not.
    StoreIndex& index = StoreIndex::of(db->store());
    // Each entry is "|" plus the upper-cased path, such as "|C:\A.DWG|C:\B.DWG", which is the form
    // the cycle check below searches for.
    std::wstring nextChain = chain + L"|" + upperAscii(path);
    std::vector<db::ObjectRecord*> nested;
    if (db::ObjectRecord* table = index.table("BLOCK_RECORD"))
        for (db::ObjectRecord* btr : index.childrenOf(*table)) {
            db::ObjectRecord* begin = btr->erased() ? nullptr : index.blockBegin(*btr);
            if (begin == nullptr) continue;
            GroupList g(db->store().groups(*begin));
            long long flags = g.integer(70);
            // Bit 4 marks an external reference and bit 8 an overlay (DXF block flags), so only
            // attached references pass.
            if ((flags & 4) == 0 || (flags & 8) != 0) continue;
            // Group 1 holds the reference's path, resolved against the drawing being read, not the
            // top host.
            std::wstring file = resolve(g.wtext(1), path);
            // Skips a file already in the chain: when A attaches B and B attaches A, B's reader
            // finds "|A" and stops there.
            if (file.empty() || nextChain.find(L"|" + upperAscii(file)) != std::wstring::npos)
                continue;
            std::unique_ptr<AcDbDatabase> child;
            // A nested drawing that fails to read is left out without failing its parent. One that
            // reads is kept for its block record, which belongs to db, so forgetHost(db) finds it
            // later.
            if (read(file, child, nextChain) == Acad::eOk) keep(btr, std::move(child));
        }
    out = std::move(db);
    return Acad::eOk;
}

void keep(db::ObjectRecord* block, std::unique_ptr<AcDbDatabase> db) {
    AcDbObjectId id(block);
    db->setXrefBlockId(id);
    setXrefDatabase(id, db.get());
    // A block already kept is replaced, and this assignment destroys the earlier database.
    kept()[block] = std::move(db);
}

AcDbDatabase* loaded(const db::ObjectRecord* block) {
    auto it = kept().find(block);
    return it == kept().end() ? nullptr : it->second.get();
}

void unload(db::ObjectRecord* block) {
    auto it = kept().find(block);
    if (it == kept().end()) return;
    // The entry is erased before forgetHost runs, so the recursion never meets this block again.
    // The nested databases are unloaded while db is still alive, and db itself is destroyed on
    // return.
    std::unique_ptr<AcDbDatabase> db = std::move(it->second);
    kept().erase(it);
    setXrefDatabase(AcDbObjectId(block), nullptr);
    forgetHost(db.get());
}

void forgetHost(const AcDbDatabase* host) {
    // Blocks are collected first because unload erases map entries, which would invalidate this
    // loop's iterator.
    std::vector<db::ObjectRecord*> blocks;
    for (auto& [block, db] : kept())
        if (block->database == host) blocks.push_back(const_cast<db::ObjectRecord*>(block));
    for (db::ObjectRecord* b : blocks) unload(b);
}

}  // namespace mdlx::arx::xref

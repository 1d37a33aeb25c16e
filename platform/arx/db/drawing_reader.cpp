// From a DXF file to a checked object store.
#include "arx/db/drawing_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "arx/db/complex_entities.h"
#include "arx/db/dwg_converter.h"
#include "arx/db/handle.h"
#include "arx/db/legacy_upgrade.h"
#include "arx/db/read_ahead.h"
#include "arx/dxf/group_text.h"
#include "arx/dxf/section_loader.h"
#include "core/large_memory.h"

namespace mdlx::db {
namespace {

bool isMainSection(std::string_view name) {
    return name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
}

// The group code that holds an object's own handle: DIMSTYLE records use 105 because their
// 5 once named the dimension block.
int handleCode(std::string_view type) {
    return type == "DIMSTYLE" ? 105 : 5;
}

bool fail(FileError& error, Acad::ErrorStatus status, long line, std::string reason) {
    error.status = status;
    error.line = line;
    error.reason = std::move(reason);
    return false;
}

// Builds the store while the loader streams objects; notes each object's owner handle for
// resolving once every object is known.
class StoreBuilder : public dxf::DrawingSink {
public:
    explicit StoreBuilder(ObjectStore& store) : store_(store) {}

    void fileKind(bool binary) override { binary_ = binary; }
    void preamble(std::string_view run) override { store_.setPreamble(run); }
    void beginSection(std::string_view name, long line) override {
        current_ = &store_.addSection(name);
        main_ = isMainSection(name);
        sectionFrom_ = store_.size();
    }
    void sectionHead(std::string_view run) override { current_->head = run; }
    // The section's objects are the records added since it began, in order: listed at its
    // end, in a list of their number (no growing and copying while they come) in fresh
    // memory taken in huge pages.
    void endSection() override {
        mem::reserveFresh(current_->objects, store_.size() - sectionFrom_);
        for (std::size_t i = sectionFrom_; i < store_.size(); ++i)
            current_->objects.push_back(&store_.at(i));
        current_ = nullptr;
    }
    bool object(std::string_view run, long line, FileError& error) override;

    std::string where(long line) const {
        return (binary_ ? "byte " : "line ") + std::to_string(line);
    }

    // Owner handle per record index, 0 for none; once long, its buffers take their pages
    // 2 MB at a time (a fault per 4 kB page cost more than copying it when it grows).
    std::vector<std::uint64_t, mem::LargeAllocator<std::uint64_t>> owners;
    std::vector<bool> inMain;  // per record: in a section of handled objects
    bool binary_ = false;

private:
    ObjectStore& store_;
    Section* current_ = nullptr;
    std::size_t sectionFrom_ = 0;  // the first record of the current section
    bool main_ = false;
};

bool StoreBuilder::object(std::string_view run, long line, FileError& error) {
    std::uint64_t handle = 0;
    std::uint64_t owner = 0;
    if (main_) {
        // The handle and the owner stand among the first groups, before any subclass.
        dxf::OwnGroupCursor cur(run);
        dxf::GroupView g;
        cur.next(g);
        const std::string_view type = dxf::trimmed(g.value);
        int hcode = handleCode(type);
        bool haveHandle = false;
        bool haveOwner = false;
        while (cur.next(g) && g.code != 100) {
            if (g.code == hcode && !haveHandle) {
                haveHandle = true;
                if (!AcDbHandle::parse(g.value, handle) || handle == 0) {
                    return fail(error, Acad::eBadDwgFile, line,
                                where(line) + ": " + std::string(type) +
                                    " has an invalid handle '" + dxf::shown(g.value) + "'");
                }
            } else if (g.code == 330 && !haveOwner) {
                haveOwner = true;
                if (!AcDbHandle::parse(g.value, owner)) {
                    return fail(error, Acad::eBadDwgFile, line,
                                where(line) + ": " + std::string(type) +
                                    " names an invalid owner handle '" + dxf::shown(g.value) + "'");
                }
            }
        }
    }
    // A new store holds no placeholders, so every object is a record of its own, numbered
    // in file order.
    store_.add(run, handle, static_cast<std::uint32_t>(line), true);
    owners.push_back(owner);
    inMain.push_back(main_);
    return true;
}

// The run of `record` with its handle group set to `handle`: the first group of `code` is
// given the new value, or one is put right after the 0 group.
std::string withHandle(std::string_view run, int code, std::uint64_t handle) {
    std::string out;
    std::string hex = AcDbHandle(handle).hex();
    dxf::GroupCursor cur(run);
    dxf::GroupView g;
    bool done = false;
    bool first = true;
    bool replace = false;
    {
        dxf::GroupCursor scan(run);
        while (scan.next(g)) {
            if (g.code == code) replace = true;
            if (g.code == code || g.code == 100 || g.code == 1001) break;
        }
    }
    while (cur.next(g)) {
        if (!done && replace && g.code == code) {
            dxf::appendGroup(out, code, hex);
            done = true;
            continue;
        }
        dxf::appendGroup(out, g.code, g.value);
        if (first && !replace) {
            dxf::appendGroup(out, code, hex);
            done = true;
        }
        first = false;
    }
    return out;
}

// Handles, owners and the owner tree of a freshly loaded store.
bool checkAndLink(ObjectStore& store, StoreBuilder& builder, FileError& error) {
    std::vector<dxf::Group> seed;
    if (store.headerVar("$HANDSEED", seed) && !seed.empty()) {
        std::uint64_t h = 0;
        if (AcDbHandle::parse(seed.front().value, h)) store.raiseHandseed(h);
    }
    // Releases before 2000 did not keep handles unique reliably; their files are renumbered
    // where they clash, as the host does when it brings them up to date. Later files are
    // malformed when they repeat a handle.
    const bool strict = store.version >= "AC1015";
    store.reserveHandles(store.size() + 64);
    std::vector<ObjectRecord*> unnamed;
    for (std::size_t i = 0; i < store.size(); ++i) {
        ObjectRecord& r = store.at(i);
        if (r.handle != 0 && !store.bindHandle(&r)) {
            ObjectRecord* other = store.find(r.handle);
            if (strict) {
                return fail(error, Acad::eBadDwgFile, r.line,
                            builder.where(r.line) + ": handle " + AcDbHandle(r.handle).hex() +
                                " of " + std::string(r.type()) + " is already used by " +
                                std::string(other->type()) + " at " + builder.where(other->line));
            }
            r.handle = 0;
        }
        if (r.handle == 0) unnamed.push_back(&r);
    }
    for (ObjectRecord* r : unnamed) {
        std::string_view type = r->type();
        if (type == "ENDTAB" || !r->groups.data()) continue;
        if (!builder.inMain[r->index]) continue;
        r->handle = store.takeHandle();
        r->groups = store.arena().store(withHandle(r->groups, handleCode(type), r->handle));
        store.bindHandle(r);
    }
    for (std::size_t i = 0; i < builder.owners.size(); ++i) {
        std::uint64_t oh = builder.owners[i];
        if (oh == 0) continue;
        ObjectRecord& r = store.at(i);
        ObjectRecord* owner = store.find(oh);
        if (owner == nullptr) {
            return fail(error, Acad::eBadDwgFile, r.line,
                        builder.where(r.line) + ": the owner " + AcDbHandle(oh).hex() + " of " +
                            std::string(r.type()) + " " + AcDbHandle(r.handle).hex() +
                            " does not exist");
        }
        r.owner = owner;
    }
    // No object may own itself through others: walk each chain once.
    // 0 new, 1 on the current path, 2 done
    std::vector<std::uint8_t, mem::LargeAllocator<std::uint8_t>> state(store.size(), 0);
    std::vector<ObjectRecord*> path;
    for (std::size_t i = 0; i < store.size(); ++i) {
        ObjectRecord* r = &store.at(i);
        path.clear();
        while (r != nullptr && state[r->index] == 0) {
            state[r->index] = 1;
            path.push_back(r);
            r = r->owner;
        }
        if (r != nullptr && state[r->index] == 1) {
            return fail(error, Acad::eBadDwgFile, r->line,
                        builder.where(r->line) + ": " + std::string(r->type()) + " " +
                            AcDbHandle(r->handle).hex() + " owns itself through its owners");
        }
        for (ObjectRecord* p : path) state[p->index] = 2;
    }
    return true;
}

}  // namespace

std::unique_ptr<ObjectStore> readDrawing(dxf::ByteSource& source, AcDbDatabase* database,
                                         FileError& error, dxf::Tagging tagging) {
    auto store = std::make_unique<ObjectStore>(database);
    StoreBuilder builder(*store);
    dxf::LoadResult loaded;
    if (!dxf::loadDrawing(source, store->arena(), builder, loaded, error, tagging)) return nullptr;
    store->version = loaded.version;
    store->readFromBinary = loaded.binary;
    if (!checkAndLink(*store, builder, error)) return nullptr;
    if (store->version < "AC1015" && !upgradeLegacyLayout(*store, error)) return nullptr;
    linkSubEntities(*store);
    error = FileError();
    return store;
}

std::unique_ptr<ObjectStore> readDrawingFile(const std::string& nativePath, AcDbDatabase* database,
                                             FileError& error) {
    // A store read ahead is what reading the file now gives; a read that cannot have one
    // reads the file itself (and finds any failure itself).
    if (std::unique_ptr<ObjectStore> ready = takeReadAhead(nativePath, database)) {
        error = FileError();
        return ready;
    }
    struct stat st {};
    if (nativePath.empty() || ::stat(nativePath.c_str(), &st) != 0) {
        int e = errno;
        if (nativePath.empty() || e == ENOENT || e == ENOTDIR) {
            fail(error, Acad::eFileNotFound, 0, "no such file: " + nativePath);
        } else {
            fail(error, Acad::eFileAccessErr, 0,
                 "cannot read " + nativePath + ": " + std::strerror(e));
        }
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        fail(error, Acad::eFileAccessErr, 0, nativePath + " is a folder, not a drawing file");
        return nullptr;
    }
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        fail(error, e == EACCES || e == EPERM ? Acad::eFileAccessErr : Acad::eFileSharingViolation,
             0, "cannot open " + nativePath + ": " + std::strerror(e));
        return nullptr;
    }
    // The kind of drawing follows from its first bytes, whatever its name.
    char head[6] = {};
    ssize_t got = ::pread(fd, head, sizeof head, 0);
    DrawingKind kind = got > 0
                           ? drawingKindOf(std::string_view(head, static_cast<std::size_t>(got)))
                           : DrawingKind::Dxf;
    std::string converted;
    if (kind == DrawingKind::OldDwg) {
        ::close(fd);
        fail(error, Acad::eInvalidDwgVersion, 0,
             nativePath + ": a DWG of a release before R13 (" + std::string(head, 6) +
                 "), which is not read");
        return nullptr;
    }
    if (kind == DrawingKind::Dwg) {
        ::close(fd);
        if (!convertDwgToDxf(nativePath, converted, error)) {
            error.reason = nativePath + ": " + error.reason;
            return nullptr;
        }
        fd = ::open(converted.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            int e = errno;
            ::unlink(converted.c_str());
            fail(error, Acad::eFileAccessErr, 0,
                 "cannot open the DXF converted from " + nativePath + ": " + std::strerror(e));
            return nullptr;
        }
    }
    dxf::FdSource source(fd);
    // Splitting a file into groups goes on beside the building of its store when the file
    // is large enough for a second core to pay; small ones (most tests) stay on this thread.
    constexpr off_t kThreadedFrom = 256 * 1024;
    const bool threaded = st.st_size >= kThreadedFrom && std::thread::hardware_concurrency() > 1;
    std::unique_ptr<ObjectStore> store = readDrawing(
        source, database, error, threaded ? dxf::Tagging::kOwnThread : dxf::Tagging::kInLine);
    ::close(fd);
    if (!converted.empty()) ::unlink(converted.c_str());
    if (!store) {
        // The stages name the place in the file; the file itself is named here, once.
        error.reason = (error.status == Acad::eFileAccessErr ? "cannot read " : "") + nativePath +
                       (converted.empty() ? ": " : " (as converted to DXF by LibreDWG): ") +
                       error.reason;
    }
    return store;
}

}  // namespace mdlx::db

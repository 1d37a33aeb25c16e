// The DXF writer of the object store, and the safe replacement of the target file.
#include "arx/db/drawing_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "arx/db/handle.h"
#include "arx/dxf/writer.h"

namespace mdlx::db {
namespace {

// Whether `r` is left out for what it is itself: a placeholder, or erased. The SEQEND of a
// complex entity goes with its parent whatever its own flag, since a parent written without
// it would make a broken file.
bool leftOutItself(const ObjectRecord* r) {
    if ((r->flags & ObjectRecord::kPlaceholder) != 0) return true;
    if (!r->erased()) return false;
    const bool closesParent = r->owner != nullptr && r->type() == "SEQEND" &&
                              (r->owner->type() == "POLYLINE" || r->owner->type() == "INSERT");
    return !closesParent;
}

// For each record whether it is written: not left out itself, and its owner chain is written
// too (sub-entities are owned by their parent, see complex_entities.h).
std::vector<bool> keptRecords(const ObjectStore& store) {
    const std::size_t n = store.size();
    std::vector<std::uint8_t> state(n, 0);  // 0 unknown, 1 kept, 2 left out, 3 being decided
    std::vector<const ObjectRecord*> path;
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectRecord* r = &store.at(i);
        path.clear();
        std::uint8_t verdict = 1;
        while (r != nullptr) {
            std::uint8_t s = state[r->index];
            if (s == 1 || s == 2) {
                verdict = s;
                break;
            }
            if (s == 3) break;  // a cycle cannot be read in; treat as kept
            if (leftOutItself(r)) {
                verdict = 2;
                path.push_back(r);
                break;
            }
            state[r->index] = 3;
            path.push_back(r);
            r = r->owner;
        }
        for (const ObjectRecord* p : path) state[p->index] = verdict;
    }
    std::vector<bool> kept(n);
    for (std::size_t i = 0; i < n; ++i) kept[i] = state[i] == 1;
    return kept;
}

// The header with $ACADVER and $HANDSEED brought up to date (and put first when the header
// lacks them); the rest as it was.
void writeHeader(dxf::DxfWriter& w, const ObjectStore& store, std::string_view head) {
    bool hasVersion = false;
    bool hasSeed = false;
    {
        dxf::GroupCursor scan(head);
        dxf::GroupView g;
        while (scan.next(g)) {
            if (g.code == 9 && g.value == "$ACADVER") hasVersion = true;
            if (g.code == 9 && g.value == "$HANDSEED") hasSeed = true;
        }
    }
    if (!hasVersion) {
        w.group(9, "$ACADVER");
        w.group(1, "AC1032");
    }
    if (!hasSeed) {
        w.group(9, "$HANDSEED");
        w.group(5, AcDbHandle(store.handseed()).hex());
    }
    dxf::GroupCursor cur(head);
    dxf::GroupView g;
    std::string_view var;
    while (cur.next(g)) {
        if (g.code == 9) {
            var = g.value;
            w.group(g.code, g.value);
            continue;
        }
        if (var == "$ACADVER" && g.code == 1) {
            w.group(1, "AC1032");
        } else if (var == "$HANDSEED" && g.code == 5) {
            w.group(5, AcDbHandle(store.handseed()).hex());
        } else {
            w.group(g.code, g.value);
        }
    }
}

// The temporary file a drawing is written to before it takes the target's name; removed
// on every way out (a failed write, a refused rename, an exception) unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!kept_) std::remove(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

}  // namespace

bool writeDrawing(const ObjectStore& store, std::FILE* out) {
    dxf::DxfWriter w(out);
    std::vector<bool> kept = keptRecords(store);
    w.run(store.preamble());
    if (store.section("HEADER") == nullptr) {
        w.group(0, "SECTION");
        w.group(2, "HEADER");
        writeHeader(w, store, std::string_view());
        w.group(0, "ENDSEC");
    }
    for (const Section& s : store.sections()) {
        w.group(0, "SECTION");
        w.group(2, s.name);
        if (s.name == "HEADER") {
            writeHeader(w, store, s.head);
        } else {
            w.run(s.head);
        }
        for (const ObjectRecord* r : s.objects) {
            if (kept[r->index]) w.run(r->groups);
        }
        w.group(0, "ENDSEC");
    }
    w.group(0, "EOF");
    return w.flush();
}

bool saveDrawingFile(const ObjectStore& store, const std::string& nativePath, bool backup,
                     FileError& error) {
    auto fail = [&](Acad::ErrorStatus status, const std::string& why) {
        error.status = status;
        error.line = 0;
        error.reason = why;
        return false;
    };
    if (nativePath.empty()) return fail(Acad::eFileAccessErr, "the path names no file");
    struct stat st {};
    bool exists = ::stat(nativePath.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return fail(Acad::eFileAccessErr, nativePath + " is a folder");
    const std::string tempPath = nativePath + ".saving-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tempPath.c_str(), "wb");
    if (f == nullptr)
        return fail(Acad::eFileAccessErr,
                    "cannot create " + tempPath + ": " + std::strerror(errno));
    TemporaryFile temp(tempPath);
    // A full disk (ENOSPC) and the file-size limit (EFBIG) alike: a write that fails.
    int writeError = 0;
    auto failed = [&writeError] {
        if (writeError == 0) writeError = errno != 0 ? errno : EIO;
    };
    errno = 0;
    if (!writeDrawing(store, f)) failed();
    if (std::fflush(f) != 0) failed();
    if (std::fclose(f) != 0) failed();
    if (writeError != 0)
        return fail(Acad::eOutOfDisk,
                    "cannot write " + nativePath + ": " + std::strerror(writeError));
    if (exists && backup) {
        std::string bak = nativePath;
        std::size_t slash = bak.find_last_of('/');
        std::size_t dot = bak.find_last_of('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            bak.erase(dot);
        }
        bak += ".bak";
        if (std::rename(nativePath.c_str(), bak.c_str()) != 0) {
            int e = errno;
            return fail(Acad::eBackupFailed,
                        "cannot make the backup " + bak + ": " + std::strerror(e));
        }
    }
    if (std::rename(temp.path().c_str(), nativePath.c_str()) != 0) {
        int e = errno;
        return fail(Acad::eRenameFailed, "cannot replace " + nativePath + ": " + std::strerror(e));
    }
    temp.keep();
    error = FileError();
    return true;
}

}  // namespace mdlx::db

// The DXF writer of the object store, and the safe replacement of the target file.
#include "arx/db/drawing_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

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

// Objects [begin, end) of a section's list.
struct Piece {
    const std::vector<ObjectRecord*>* objects;
    std::size_t begin, end;
};

// Sections are written in pieces of this many objects; every other piece of a large drawing
// is formatted by a second thread while the calling thread formats the one before.
constexpr std::size_t kPieceObjects = 2048;
constexpr std::size_t kThreadedFrom = 8 * kPieceObjects;

void writePiece(dxf::DxfWriter& w, const Piece& p, const std::vector<bool>& kept) {
    for (std::size_t i = p.begin; i < p.end; ++i) {
        const ObjectRecord* r = (*p.objects)[i];
        if (kept[r->index]) w.run(r->groups);
    }
}

// Formats the given pieces, in order, on a thread of its own, at most two ahead of the
// caller, who takes their text in the same order. Only the caller writes to the file, so a
// failed write is found and reported as when one thread writes all.
class PieceFormatter {
public:
    PieceFormatter(std::vector<Piece> pieces, const std::vector<bool>& kept)
        : pieces_(std::move(pieces)), kept_(kept), worker_([this] { work(); }) {}
    ~PieceFormatter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }
    PieceFormatter(const PieceFormatter&) = delete;
    PieceFormatter& operator=(const PieceFormatter&) = delete;

    // The text of the next piece; valid until the next call.
    const std::string& next() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!taken_.empty()) {
            spare_.push_back(std::move(taken_));
            taken_.clear();
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return !ready_.empty(); });
        taken_ = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return taken_;
    }

private:
    void work() {
        std::string text;
        dxf::DxfWriter w(text);
        for (const Piece& p : pieces_) {
            writePiece(w, p, kept_);
            w.flush();
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || ready_.size() < 2; });
            if (stop_) return;
            ready_.push_back(std::move(text));
            text.clear();
            if (!spare_.empty()) {
                text = std::move(spare_.back());
                spare_.pop_back();
                text.clear();
            }
            changed_.notify_all();
        }
    }

    const std::vector<Piece> pieces_;
    const std::vector<bool>& kept_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> ready_;
    std::vector<std::string> spare_;
    std::string taken_;
    bool stop_ = false;
    std::thread worker_;  // last: started once everything above is ready
};

}  // namespace

bool writeDrawing(const ObjectStore& store, std::FILE* out) {
    dxf::DxfWriter w(out);
    std::vector<bool> kept = keptRecords(store);
    // The odd pieces of every section go to the second thread.
    std::unique_ptr<PieceFormatter> formatter;
    if (store.size() >= kThreadedFrom && std::thread::hardware_concurrency() > 1) {
        std::vector<Piece> theirs;
        for (const Section& s : store.sections())
            for (std::size_t b = kPieceObjects; b < s.objects.size(); b += 2 * kPieceObjects)
                theirs.push_back({&s.objects, b, std::min(b + kPieceObjects, s.objects.size())});
        if (!theirs.empty()) formatter = std::make_unique<PieceFormatter>(std::move(theirs), kept);
    }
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
        for (std::size_t b = 0, piece = 0; b < s.objects.size(); b += kPieceObjects, ++piece) {
            const Piece p{&s.objects, b, std::min(b + kPieceObjects, s.objects.size())};
            if (formatter && piece % 2 == 1) {
                w.raw(formatter->next());
            } else {
                writePiece(w, p, kept);
            }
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

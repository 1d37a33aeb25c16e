// The worker that reads planned drawings ahead, and the reads that take what it read.
#include "arx/db/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "arx/db/drawing_reader.h"
#include "arx/db/dwg_converter.h"
#include "core/fault.h"
#include "core/host_state.h"

namespace mdlx::db {
namespace {

// What says that a file is still the one that was read: where it is, its size and times,
// and a digest of its bytes (modification times are too coarse for a file rewritten in
// place at once, so the bytes decide).
struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    std::uint64_t digest = 0;

    bool sameStat(const FileKey& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool statKey(int fd, FileKey& key) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    key.device = st.st_dev;
    key.inode = st.st_ino;
    key.size = st.st_size;
    key.modified = st.st_mtim;
    key.changed = st.st_ctim;
    return true;
}

// Four lanes of 8-byte words, so the multiplications overlap; the tail is padded with its
// length. The same bytes give the same digest however the file is read.
std::uint64_t digestOf(int fd) {
    constexpr std::size_t kBlock = 1 << 20;
    static thread_local std::unique_ptr<char[]> buffer(new char[kBlock]);
    char* buf = buffer.get();
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t lane[4] = {1, 2, 3, 4};
    std::uint64_t total = 0;
    off_t at = 0;
    for (;;) {
        std::size_t got = 0;
        while (got < kBlock) {
            const ssize_t n = ::pread(fd, buf + got, kBlock - got, at + static_cast<off_t>(got));
            if (n < 0) return 0;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        std::size_t i = 0;
        for (; i + 32 <= got; i += 32) {
            std::uint64_t w[4];
            std::memcpy(w, buf + i, 32);
            for (int k = 0; k < 4; ++k) lane[k] = ((lane[k] ^ w[k]) * kMul) ^ (lane[k] >> 29);
        }
        if (i < got) {  // only at the end of the file: a block is whole otherwise
            char tail[32] = {};
            std::memcpy(tail, buf + i, got - i);
            std::uint64_t w[4];
            std::memcpy(w, tail, 32);
            for (int k = 0; k < 4; ++k) lane[k] = ((lane[k] ^ w[k]) * kMul) ^ (lane[k] >> 29);
        }
        total += got;
        at += static_cast<off_t>(got);
        if (got < kBlock) break;
    }
    std::uint64_t h = total * kMul;
    for (std::uint64_t l : lane) h = ((h ^ l) * kMul) ^ (h >> 31);
    return h == 0 ? 1 : h;
}

// Reads a DXF file with nothing that asks a fault point; null for a DWG, a file that cannot
// be read or is malformed, or one that changed while it was read.
std::unique_ptr<ObjectStore> readPlanned(const std::string& path, FileKey& key, bool awaited) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<ObjectStore> store;
    char head[6] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    FileKey after;
    if (statKey(fd, key) && got > 0 &&
        drawingKindOf(std::string_view(head, static_cast<std::size_t>(got))) == DrawingKind::Dxf &&
        (key.digest = digestOf(fd)) != 0) {
        dxf::FdSource source(fd);
        FileError error;
        constexpr off_t kThreadedFrom = 256 * 1024;  // as a plain read of the file
        const bool threaded = awaited && key.size >= kThreadedFrom &&
                              std::thread::hardware_concurrency() > 1;
        store = readDrawing(source, nullptr, error,
                            threaded ? dxf::Tagging::kOwnThread : dxf::Tagging::kInLine);
        if (store && !(statKey(fd, after) && after.sameStat(key))) store.reset();
    }
    ::close(fd);
    return store;
}

// A file as the plan names it, whatever the spelling of its path.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

bool idOf(const std::string& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

struct Item {
    enum State { kWaiting, kReading, kReady, kFailed, kDone };
    std::string path;
    FileId id;
    State state = kWaiting;
    std::unique_ptr<ObjectStore> store;
    FileKey key;
    bool copied = false;
};

struct Kept {
    FileKey key;
    std::unique_ptr<ObjectStore> store;
    std::size_t bytes = 0;
};

std::size_t defaultBound() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    const std::size_t quarter =
        pages > 0 && size > 0 ? static_cast<std::size_t>(pages) * size / 4 : 256u << 20;
    return std::min<std::size_t>(quarter, std::size_t{1} << 30);
}

class ReadAhead {
public:
    ~ReadAhead() { stop(); }

    void start(const std::vector<std::string>& plan) {
        stop();
        std::lock_guard<std::mutex> lock(mutex_);
        items_.clear();
        for (const std::string& p : plan) {
            Item& item = items_.emplace_back();
            item.path = p;
            if (!idOf(p, item.id)) item.state = Item::kDone;
        }
        next_ = 0;
        stopping_ = false;
        thread_ = std::thread([this] { run(); });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        items_.clear();
        kept_.clear();
        counts_.keptBytes = 0;
        readyBytes_ = 0;
        next_ = 0;
    }

    std::unique_ptr<ObjectStore> take(const std::string& path, AcDbDatabase* database) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (next_ >= items_.size()) return nullptr;
        lock.unlock();
        FileId id;
        if (!idOf(path, id)) return nullptr;
        lock.lock();
        std::size_t k = next_;
        while (k < items_.size() && !(items_[k].id == id && items_[k].state != Item::kDone)) ++k;
        if (k == items_.size()) return nullptr;
        // Planned reads passed over did not come: what was read for them goes.
        for (std::size_t i = next_; i < k; ++i) finish(items_[i]);
        next_ = k + 1;
        changed_.notify_all();
        const auto ready = [&] {
            return items_[k].state != Item::kWaiting && items_[k].state != Item::kReading;
        };
        if (!ready()) {
            const auto from = std::chrono::steady_clock::now();
            changed_.wait(lock, ready);
            counts_.waited +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        }
        Item& item = items_[k];
        if (item.state != Item::kReady) {
            ++counts_.refused;
            finish(item);
            return nullptr;
        }
        std::unique_ptr<ObjectStore> store = std::move(item.store);
        const FileKey key = item.key;
        const bool copied = item.copied;
        finish(item);
        lock.unlock();
        // The file must still be what was read: checked now, at the read.
        FileKey now;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool same = fd >= 0 && statKey(fd, now) && now.sameStat(key) && digestOf(fd) == key.digest;
        if (fd >= 0) ::close(fd);
        lock.lock();
        if (!same) {
            ++counts_.refused;
            dropKept(id);
            return nullptr;
        }
        ++counts_.taken;
        if (copied) ++counts_.copied;
        lock.unlock();
        store->moveTo(database);
        return store;
    }

    void setBound(std::size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        bound_ = bytes;
    }

    ReadAheadCounts counts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_;
    }

private:
    void finish(Item& item) {
        if (item.store) readyBytes_ -= item.store->footprint();
        item.store.reset();
        item.state = Item::kDone;
    }

    void dropKept(const FileId& id) {
        auto it = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k.first == id; });
        if (it == kept_.end()) return;
        counts_.keptBytes -= it->second.bytes;
        kept_.erase(it);
    }

    void notePeak() {
        counts_.keptBytesPeak = std::max(counts_.keptBytesPeak, counts_.keptBytes + readyBytes_);
    }

    void run() {
        for (std::size_t i = 0;; ++i) {
            std::unique_lock<std::mutex> lock(mutex_);
            // At most two stores ahead of the reads: the next one asked for and the one after.
            changed_.wait(lock, [&] { return stopping_ || i <= next_ + 1; });
            if (stopping_ || i >= items_.size()) return;
            Item& item = items_[i];
            if (item.state == Item::kDone) continue;
            item.state = Item::kReading;
            const std::string path = item.path;
            const FileId id = item.id;
            // A file a read waits for (or will at once: the first) is split into groups on a
            // thread of its own, as its reader would; one read ahead stays on this thread,
            // beside the reader's work.
            const bool awaited = i == 0 || next_ > i;
            bool again = false;
            for (std::size_t j = i + 1; j < items_.size() && !again; ++j)
                again = items_[j].id == id;
            Kept master;
            if (auto it = std::find_if(kept_.begin(), kept_.end(),
                                       [&](const auto& k) { return k.first == id; });
                it != kept_.end()) {
                master = std::move(it->second);
                counts_.keptBytes -= master.bytes;
                kept_.erase(it);
            }
            lock.unlock();

            std::unique_ptr<ObjectStore> store;
            FileKey key;
            bool copied = false;
            if (master.store) {
                key = master.key;
                copied = true;
                if (again) {
                    store = master.store->copy(nullptr);
                } else {
                    store = std::move(master.store);
                }
            } else if ((store = readPlanned(path, key, awaited)) && again) {
                master.key = key;
                master.bytes = store->footprint();
                master.store = store->copy(nullptr);
            }

            lock.lock();
            if (master.store) {
                if (counts_.keptBytes + master.bytes <= bound_) {
                    counts_.keptBytes += master.bytes;
                    kept_.emplace_back(id, std::move(master));
                } else {
                    ++counts_.notKept;
                }
            }
            if (item.state == Item::kDone || stopping_) {
                // Passed over while it was read.
            } else if (store) {
                readyBytes_ += store->footprint();
                item.store = std::move(store);
                item.key = key;
                item.copied = copied;
                item.state = Item::kReady;
            } else {
                item.state = Item::kFailed;
            }
            ++counts_.finished;
            notePeak();
            lock.unlock();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Item> items_;
    std::size_t next_ = 0;  // the first planned read that has not come
    bool stopping_ = false;
    std::vector<std::pair<FileId, Kept>> kept_;
    std::size_t readyBytes_ = 0;
    std::size_t bound_ = defaultBound();
    ReadAheadCounts counts_;
    std::thread thread_;
};

ReadAhead& readAheadState() {
    static ReadAhead state;
    return state;
}

const bool registered =
    (hoststate::registerReset(42, [](const hoststate::Config&) { readAheadState().stop(); }), true);

}  // namespace

void readAhead(const std::vector<std::string>& plan) {
    if (fault::anyArmed()) return;
    readAheadState().start(plan);
}

std::unique_ptr<ObjectStore> takeReadAhead(const std::string& nativePath, AcDbDatabase* database) {
    if (fault::anyArmed()) return nullptr;
    return readAheadState().take(nativePath, database);
}

void dropReadAhead() {
    readAheadState().stop();
}

void setReadAheadBound(std::size_t bytes) {
    readAheadState().setBound(bytes);
}

ReadAheadCounts readAheadCounts() {
    return readAheadState().counts();
}

std::uint64_t fileDigest(const std::string& nativePath) {
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const std::uint64_t d = digestOf(fd);
    ::close(fd);
    return d;
}

}  // namespace mdlx::db

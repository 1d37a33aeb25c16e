// _wfopen: a file of a Windows path as a stdio stream whose text mode translates line ends.
//
// The stream is a glibc cookie stream over a file descriptor; the cookie sees the program's
// bytes on the way out and the file's on the way in. Binary streams are buffered by stdio
// and pass bytes unchanged. Text streams turn "\n" into CR LF when writing and CR LF into
// "\n" when reading, and must keep positions in file bytes, as Windows does (a position
// told by ftell can be given back to fseek). stdio cannot know how many file bytes its
// buffered program bytes stand for, and it seeks to block boundaries and skips program
// bytes from there; so a text stream is left unbuffered by stdio and buffers in the cookie
// instead: reads keep the file's raw bytes ahead (a CR at the end of a chunk is decided by
// the next byte), writes go through at once, so fflush needs nothing more.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/fault.h"
#include "win/crt_stdio.h"
#include "win/paths.h"

namespace {

constexpr size_t kReadAhead = 65536;

struct Cookie {
    int fd = -1;
    bool text = false;
    FILE* stream = nullptr;  // the stdio stream over this cookie
    // Text mode: raw file bytes read but not yet delivered, from `next` on.
    std::vector<char> ahead;
    size_t next = 0;

    size_t undelivered() const { return ahead.size() - next; }
    void dropAhead() {
        ahead.clear();
        next = 0;
    }
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

ssize_t readSome(int fd, char* data, size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

// Appends up to kReadAhead raw bytes to the read-ahead; the count read, 0 at the end.
ssize_t fillAhead(Cookie& cookie) {
    if (cookie.next > 0) {
        cookie.ahead.erase(cookie.ahead.begin(),
                           cookie.ahead.begin() + static_cast<std::ptrdiff_t>(cookie.next));
        cookie.next = 0;
    }
    const size_t had = cookie.ahead.size();
    cookie.ahead.resize(had + kReadAhead);
    ssize_t n = readSome(cookie.fd, cookie.ahead.data() + had, kReadAhead);
    cookie.ahead.resize(had + (n > 0 ? static_cast<size_t>(n) : 0));
    return n;
}

ssize_t cookieRead(void* c, char* buf, size_t size) {
    auto* cookie = static_cast<Cookie*>(c);
    // The file's bytes cannot be had, as when a network drive goes away.
    if (mdlx::fault::shouldFail("ReadFile")) {
        errno = EIO;
        return -1;
    }
    if (!cookie->text) return readSome(cookie->fd, buf, size);
    size_t out = 0;
    while (out < size) {
        if (cookie->undelivered() == 0) {
            ssize_t n = fillAhead(*cookie);
            if (n < 0) return out > 0 ? static_cast<ssize_t>(out) : -1;
            if (n == 0) break;
        }
        const char ch = cookie->ahead[cookie->next];
        if (ch == '\r' && cookie->undelivered() == 1) {
            ssize_t n = fillAhead(*cookie);  // what follows the CR decides
            if (n < 0) return out > 0 ? static_cast<ssize_t>(out) : -1;
            if (n > 0) continue;
        }
        if (ch == '\r' && cookie->undelivered() > 1 && cookie->ahead[cookie->next + 1] == '\n') {
            buf[out++] = '\n';
            cookie->next += 2;
        } else {
            buf[out++] = ch;
            cookie->next += 1;
        }
    }
    return static_cast<ssize_t>(out);
}

ssize_t cookieWrite(void* c, const char* buf, size_t size) {
    auto* cookie = static_cast<Cookie*>(c);
    // The disk is full: stdio marks the stream as failed, as the runtime does.
    if (mdlx::fault::shouldFail("WriteFile")) {
        errno = ENOSPC;
        return -1;
    }
    if (!cookie->text) return writeAll(cookie->fd, buf, size) ? static_cast<ssize_t>(size) : -1;
    if (cookie->undelivered() > 0) {
        ::lseek64(cookie->fd, -static_cast<off64_t>(cookie->undelivered()), SEEK_CUR);
        cookie->dropAhead();
    }
    std::string raw;
    raw.reserve(size + size / 16 + 1);
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n') raw += '\r';
        raw += buf[i];
    }
    return writeAll(cookie->fd, raw.data(), raw.size()) ? static_cast<ssize_t>(size) : -1;
}

// stdio adds the program bytes still in its own (one-byte) buffer of an unbuffered stream,
// such as a character given back with ungetc; a "\n" there stands for CR LF.
off64_t stdioBufferCorrection(const Cookie& cookie, int whence) {
    const FILE* f = cookie.stream;
    if (!cookie.text || !f || whence != SEEK_CUR) return 0;
    off64_t n = 0;
    for (const char* p = f->_IO_read_ptr; p && p < f->_IO_read_end; ++p) n -= *p == '\n';
    return n;
}

int cookieSeek(void* c, off64_t* position, int whence) {
    auto* cookie = static_cast<Cookie*>(c);
    off64_t offset = *position;
    if (whence == SEEK_CUR) offset -= static_cast<off64_t>(cookie->undelivered());
    cookie->dropAhead();
    off64_t result = ::lseek64(cookie->fd, offset, whence);
    if (result < 0) return -1;
    *position = result + stdioBufferCorrection(*cookie, whence);
    return 0;
}

int cookieClose(void* c) {
    auto* cookie = static_cast<Cookie*>(c);
    int result = ::close(cookie->fd);
    delete cookie;
    // fclose of our streams is failable: the file is closed all the same, as when the
    // last buffered write fails on a full disk.
    if (mdlx::fault::shouldFail("fclose")) {
        errno = ENOSPC;
        return EOF;
    }
    return result == 0 ? 0 : EOF;
}

FILE* failWith(int error) {
    errno = error;
    return nullptr;
}

}  // namespace

FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
    if (mdlx::fault::shouldFail("_wfopen")) return failWith(ENOENT);
    if (!path || !mode || !*path) return failWith(EINVAL);
    int access = 0;
    switch (mode[0]) {
        case L'r':
            access = O_RDONLY;
            break;
        case L'w':
            access = O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case L'a':
            access = O_WRONLY | O_CREAT | O_APPEND;
            break;
        default:
            return failWith(EINVAL);
    }
    bool plus = false, binary = false, exclusive = false;
    for (const wchar_t* m = mode + 1; *m && *m != L','; ++m) {
        if (*m == L'+') plus = true;
        if (*m == L'b') binary = true;
        if (*m == L't') binary = false;
        if (*m == L'x') exclusive = true;
    }
    if (plus) access = (access & ~(O_RDONLY | O_WRONLY)) | O_RDWR;
    if (exclusive && (access & O_CREAT)) access |= O_EXCL;

    const std::string native = mdlx::win::toNative(path);
    if (native.empty() || native.back() == '/') return failWith(native.empty() ? ENOENT : EINVAL);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return failWith(EACCES);
        // Windows refuses to write a read-only file to everyone, administrators included.
        if ((access & (O_WRONLY | O_RDWR)) && !(st.st_mode & S_IWUSR)) return failWith(EACCES);
    }
    int fd = ::open(native.c_str(), access | O_CLOEXEC, 0666);
    if (fd < 0) {
        int error = errno;
        return failWith(error == ENOTDIR || error == ENAMETOOLONG ? ENOENT
                        : error == EISDIR                         ? EACCES
                                                                  : error);
    }
    auto* cookie = new Cookie;
    cookie->fd = fd;
    cookie->text = !binary;
    const char* glibcMode = mode[0] == L'r'   ? (plus ? "r+" : "r")
                            : mode[0] == L'w' ? (plus ? "w+" : "w")
                                              : (plus ? "a+" : "a");
    cookie_io_functions_t functions{cookieRead, cookieWrite, cookieSeek, cookieClose};
    FILE* stream = fopencookie(cookie, glibcMode, functions);
    if (!stream) {
        ::close(fd);
        delete cookie;
        return failWith(ENOMEM);
    }
    cookie->stream = stream;
    if (!binary) std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

errno_t _wfopen_s(FILE** stream, const wchar_t* path, const wchar_t* mode) {
    if (!stream) return errno = EINVAL;
    *stream = _wfopen(path, mode);
    return *stream ? 0 : errno;
}

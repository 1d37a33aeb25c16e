// _wfopen: a file of a Windows path as a stdio stream whose text mode translates line ends.
//
// The stream is a glibc cookie stream over a file descriptor. stdio buffers on top of it;
// the cookie sees the program's bytes on the way out and the file's on the way in, and in
// text mode turns "\n" into CR LF when writing and CR LF into "\n" when reading. A CR at
// the end of a read chunk is decided by reading one byte ahead; that byte is held for the
// next read and dropped by a seek.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/fault.h"
#include "win/crt_stdio.h"
#include "win/paths.h"

namespace {

struct Cookie {
    int fd;
    bool text;
    int held = -1;  // a byte read ahead in text mode, not yet delivered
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

ssize_t cookieRead(void* c, char* buf, size_t size) {
    auto* cookie = static_cast<Cookie*>(c);
    if (!cookie->text) return readSome(cookie->fd, buf, size);
    if (size == 0) return 0;
    for (;;) {
        size_t have = 0;
        if (cookie->held >= 0) {
            buf[have++] = static_cast<char>(cookie->held);
            cookie->held = -1;
        }
        ssize_t n = readSome(cookie->fd, buf + have, size - have);
        if (n < 0) return -1;
        have += static_cast<size_t>(n);
        if (have == 0) return 0;
        size_t out = 0;
        for (size_t i = 0; i < have; ++i) {
            if (buf[i] != '\r') {
                buf[out++] = buf[i];
            } else if (i + 1 < have) {
                if (buf[i + 1] == '\n') ++i;
                buf[out++] = buf[i];
            } else {
                char next;
                ssize_t r = readSome(cookie->fd, &next, 1);
                if (r < 0) return -1;
                if (r == 1 && next == '\n') {
                    buf[out++] = '\n';
                } else {
                    buf[out++] = '\r';
                    if (r == 1) cookie->held = static_cast<unsigned char>(next);
                }
            }
        }
        if (out > 0) return static_cast<ssize_t>(out);
    }
}

ssize_t cookieWrite(void* c, const char* buf, size_t size) {
    auto* cookie = static_cast<Cookie*>(c);
    if (cookie->held >= 0) {
        ::lseek(cookie->fd, -1, SEEK_CUR);
        cookie->held = -1;
    }
    if (!cookie->text) return writeAll(cookie->fd, buf, size) ? static_cast<ssize_t>(size) : -1;
    std::string raw;
    raw.reserve(size + size / 16 + 1);
    for (size_t i = 0; i < size; ++i) {
        if (buf[i] == '\n') raw += '\r';
        raw += buf[i];
    }
    return writeAll(cookie->fd, raw.data(), raw.size()) ? static_cast<ssize_t>(size) : -1;
}

int cookieSeek(void* c, off64_t* position, int whence) {
    auto* cookie = static_cast<Cookie*>(c);
    off64_t offset = *position;
    if (whence == SEEK_CUR && cookie->held >= 0) --offset;
    cookie->held = -1;
    off64_t result = ::lseek64(cookie->fd, offset, whence);
    if (result < 0) return -1;
    *position = result;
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
    auto* cookie = new Cookie{fd, !binary};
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
    return stream;
}

errno_t _wfopen_s(FILE** stream, const wchar_t* path, const wchar_t* mode) {
    if (!stream) return errno = EINVAL;
    *stream = _wfopen(path, mode);
    return *stream ? 0 : errno;
}

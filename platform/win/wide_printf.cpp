// The wide printf family: streams, counted buffers and lengths over the one engine.
#include <cerrno>
#include <cwchar>

#include "core/fault.h"
#include "win/crt_stdio.h"
#include "win/wide_format.h"

namespace {

// Copies `text` into `buffer` of `count` characters the ISO way: the cut text is always
// terminated, and a text that does not fit with its terminator gives -1.
int copyTerminated(wchar_t* buffer, size_t count, const std::wstring& text) {
    // Example with count 4: "abc" is copied whole and gives 3; "hello" becomes "hel" plus
    // terminator and gives -1. A null buffer or count 0 gives -1 and writes nothing.
    if (!buffer || count == 0) return -1;
    const size_t n = text.size() < count ? text.size() : count - 1;
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
    return text.size() < count ? static_cast<int>(text.size()) : -1;
}

// The named fault point fails with errno set to EIO; a null stream or format, or a malformed
// format, writes nothing.
int streamPrint(const char* point, FILE* stream, const wchar_t* format, va_list args) {
    if (mdlx::fault::shouldFail(point)) {
        errno = EIO;
        return -1;
    }
    std::wstring text;
    if (!stream || !format || !mdlx::win::formatWide(text, format, args)) return -1;
    return mdlx::win::writeBytes(stream, text);
}

int bufferPrint(const char* point, wchar_t* buffer, size_t count, const wchar_t* format,
                va_list args) {
    std::wstring text;
    if (mdlx::fault::shouldFail(point) || !format || !mdlx::win::formatWide(text, format, args)) {
        // On any failure the buffer is left holding an empty string, when it has room for one.
        if (buffer && count) buffer[0] = L'\0';
        return -1;
    }
    return copyTerminated(buffer, count, text);
}

}  // namespace

int mdlx_fwprintf(FILE* stream, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = streamPrint("fwprintf", stream, format, args);
    va_end(args);
    return n;
}

int mdlx_vswprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
    return bufferPrint("vswprintf", buffer, count, format, args);
}

int mdlx_swprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = bufferPrint("swprintf", buffer, count, format, args);
    va_end(args);
    return n;
}

// Takes no size: the whole text and its terminator are copied, so the buffer must hold text.size()
// + 1 characters.
int mdlx_swprintf(wchar_t* buffer, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text;
    bool ok = !mdlx::fault::shouldFail("swprintf") && buffer && format &&
              mdlx::win::formatWide(text, format, args);
    va_end(args);
    if (!ok) return -1;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// The Windows counted form writes the terminator only when room remains. With count 5, "hello"
// fills all five without a terminator and gives 5; "hello!" is cut the same way and gives -1. A
// null buffer with count 0 only measures and returns the length.
int mdlx__vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
    std::wstring text;
    if (mdlx::fault::shouldFail("_snwprintf") || !format ||
        !mdlx::win::formatWide(text, format, args))
        return -1;
    if (!buffer) return count == 0 ? static_cast<int>(text.size()) : -1;
    const size_t n = text.size() < count ? text.size() : count;
    std::wmemcpy(buffer, text.data(), n);
    if (text.size() < count) buffer[n] = L'\0';
    return text.size() <= count ? static_cast<int>(text.size()) : -1;
}

int mdlx__snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = mdlx__vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

// Formats into a scratch string only to count the characters it would produce, terminator
// excluded.
int mdlx__vscwprintf(const wchar_t* format, va_list args) {
    std::wstring text;
    if (!format || !mdlx::win::formatWide(text, format, args)) return -1;
    return static_cast<int>(text.size());
}

int mdlx__scwprintf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = mdlx__vscwprintf(format, args);
    va_end(args);
    return n;
}

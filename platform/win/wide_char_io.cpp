// Wide character and line I/O on byte streams: one byte is one character.
#include <cerrno>

#include "core/fault.h"
#include "win/crt_stdio.h"
#include "win/wide_format.h"

// The byte read is returned as a character of the same value, going through unsigned char so bytes
// 128 to 255 stay positive; end of file, a null stream or the fault point gives WEOF.
wint_t mdlx_fgetwc(FILE* stream) {
    if (mdlx::fault::shouldFail("fgetwc") || !stream) return WEOF;
    int c = std::fgetc(stream);
    return c == EOF ? WEOF : static_cast<wint_t>(static_cast<unsigned char>(c));
}

// Characters outside 0 to 255 are written as '?', yet success returns the character passed in, not
// the byte written.
wint_t mdlx_fputwc(wchar_t c, FILE* stream) {
    if (mdlx::fault::shouldFail("fputwc") || !stream) return WEOF;
    const int byte = c > 255 || c < 0 ? '?' : static_cast<int>(c);
    return std::fputc(byte, stream) == EOF ? WEOF : static_cast<wint_t>(c);
}

int mdlx_fputws(const wchar_t* text, FILE* stream) {
    if (mdlx::fault::shouldFail("fputws") || !text || !stream) return WEOF;
    return mdlx::win::writeBytes(stream, text) < 0 ? WEOF : 0;
}

// Reads at most count - 1 bytes and stops after a newline, which is kept. Nothing read gives
// nullptr, so a count of 1 always does; a stream error gives nullptr even after some bytes were
// stored.
wchar_t* mdlx_fgetws(wchar_t* buffer, int count, FILE* stream) {
    if (mdlx::fault::shouldFail("fgetws") || !buffer || count <= 0 || !stream) return nullptr;
    int n = 0;
    while (n < count - 1) {
        int c = std::fgetc(stream);
        if (c == EOF) break;
        buffer[n++] = static_cast<wchar_t>(static_cast<unsigned char>(c));
        if (c == '\n') break;
    }
    if (n == 0 || std::ferror(stream)) return nullptr;
    buffer[n] = L'\0';
    return buffer;
}

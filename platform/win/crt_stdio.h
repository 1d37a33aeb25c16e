// Files, streams and wide formatted I/O of the C runtime, with the Windows rules.
//
// _wfopen opens a Windows path as a real FILE* (stdio's fread, fwrite, fgetc, fputc, fseek,
// ftell and fclose work on it). A stream opened in text mode (the default; "t") writes "\n"
// as CR LF and reads CR LF back as "\n"; binary mode ("b") passes bytes unchanged.
//
// The wide functions below follow the Windows runtime, whose rules differ from glibc's, so
// this header replaces them by macros: include it in place of <cstdio>/<cwchar> and after any
// other standard header that uses them (it includes <cstdio>, <cwchar>, <cstdarg>, <ctime>
// and <string> itself, before its macros). The rules:
//  - in a wide format, %s and %c take a wide string and character, %S, %hs, %C and %hc a
//    narrow one (%ls, %lc, %ws wide); l on an integer is 32 bits (a Windows long); I64 and ll
//    are 64 bits, I32 is 32, I and z are size_t; %p prints 16 upper-case hex digits;
//  - swprintf and vswprintf are the ISO forms with a count: when the text and its terminator
//    do not fit, the buffer holds the cut, terminated text and the result is -1; _snwprintf
//    is the older form (no terminator when the text fills the buffer, -1 when it is cut);
//  - on a stream every character is one byte: characters above 255 are written as '?', and
//    fgetwc and fwscanf read one byte as one character;
//  - wcsftime knows %#c, the long date and time ("Saturday, December 12, 2026, 21:15:13"),
//    %#x, the long date, and the '#' flag that drops leading zeros of numbers; %c, %x and %X
//    are "12/12/26 21:15:13", "12/12/26" and "21:15:13".
//
// Each function can be made to fail by fault injection under the name the modules write
// ("_wfopen", "fwprintf", "swprintf", "fwscanf", "fputws", "wcsftime", ...): it then returns
// its failure result (null, -1, EOF, WEOF or 0). "fclose" makes fclose of a stream opened
// here return EOF (the file is closed all the same). "ReadFile" and "WriteFile" make the
// file underneath a stream opened here fail a read or a write, as a lost drive or a full
// disk does: the stdio call fails and sets the stream's error indicator (ferror).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>

#include "win/crt_time.h"

// Opens a file of a Windows path. mode: "r", "w", "a", each optionally with "+", and "b"
// (binary) or "t" (text, the default); "x" refuses an existing file; the rest of the mode
// (",ccs=...") is ignored. Null with errno ENOENT (missing file or folder, unmapped drive),
// EACCES (a directory, a read-only file opened for writing), EEXIST or EINVAL.
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
errno_t _wfopen_s(FILE** stream, const wchar_t* path, const wchar_t* mode);

int mdlx_fwprintf(FILE* stream, const wchar_t* format, ...);
int mdlx_swprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
// The old form without a count: the caller guarantees the room.
int mdlx_swprintf(wchar_t* buffer, const wchar_t* format, ...);
int mdlx_vswprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
int mdlx__snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
int mdlx__vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
// The length of the formatted text, without writing it.
int mdlx__scwprintf(const wchar_t* format, ...);
int mdlx__vscwprintf(const wchar_t* format, va_list args);

// Scanning: the number of fields assigned, or EOF when the input ends before the first
// conversion. %s, %c and %[...] store wide text (narrow with h or %S/%C); %f stores a float,
// %lf and %Lf a double; l on an integer stores 32 bits.
int mdlx_fwscanf(FILE* stream, const wchar_t* format, ...);
int mdlx_swscanf(const wchar_t* input, const wchar_t* format, ...);

wint_t mdlx_fgetwc(FILE* stream);
wint_t mdlx_fputwc(wchar_t c, FILE* stream);
int mdlx_fputws(const wchar_t* text, FILE* stream);
wchar_t* mdlx_fgetws(wchar_t* buffer, int count, FILE* stream);

// The number of characters written without the terminator; 0 (and an empty buffer) when the
// text and its terminator do not fit or a field of *time is out of range.
size_t mdlx_wcsftime(wchar_t* buffer, size_t maxSize, const wchar_t* format, const struct tm* time);

#undef getwc
#undef putwc
#define fwprintf mdlx_fwprintf
#define swprintf mdlx_swprintf
#define vswprintf mdlx_vswprintf
#define _snwprintf mdlx__snwprintf
#define _vsnwprintf mdlx__vsnwprintf
#define _scwprintf mdlx__scwprintf
#define _vscwprintf mdlx__vscwprintf
#define fwscanf mdlx_fwscanf
#define swscanf mdlx_swscanf
#define fgetwc mdlx_fgetwc
#define getwc mdlx_fgetwc
#define fputwc mdlx_fputwc
#define putwc mdlx_fputwc
#define fputws mdlx_fputws
#define fgetws mdlx_fgetws
#define wcsftime mdlx_wcsftime

// Conversions between the modules' wide texts and the narrow UTF-8 texts of Linux.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mdlx {

// UTF-8 encoding of a wide text; characters that cannot be encoded become U+FFFD.
std::string utf8(const std::wstring& text);
std::string utf8(const wchar_t* text);
// Appends the UTF-8 encoding of the code point `c` to `out` (U+FFFD for a surrogate or a value
// beyond U+10FFFF).
void appendUtf8(std::string& out, unsigned long c);

// The value of the hexadecimal digit `c` (either case), or -1.
int hexDigit(wchar_t c);

// Wide text from UTF-8; invalid bytes are taken one by one as Latin-1 characters, so any
// byte string converts and converts back when it was valid.
std::wstring wide(const std::string& text);

// How many bytes at the start of `text` are ASCII (below 0x80): those widen byte for byte.
std::size_t asciiPrefix(std::string_view text);

// Case-insensitive equality of ASCII letters (the host's rule for names).
bool equalsNoCase(const std::wstring& a, const std::wstring& b);
// Upper case of the ASCII letters only (names are compared so; other characters keep as
// they are, whatever the locale).
std::wstring upperAscii(std::wstring text);
std::string upperAscii(std::string_view text);

// `text` in double quotes on one line, as a transcript shows what a person sees: line ends
// and tabs are written \n, \r and \t, nothing else is escaped (transcripts are read, never
// parsed back).
std::wstring quoted(const std::wstring& text);

}  // namespace mdlx

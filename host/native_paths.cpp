// Windows paths in terminal messages turned native, and the host's path length limit.
#include "host/native_paths.h"

#include <cwctype>
#include <filesystem>

#include "core/text.h"
#include "win/paths.h"

namespace mdlx::hostapp {
namespace {

// A path starts at a letter, colon and backslash that begins no longer word: the letter stands
// first or after a non-alphanumeric, so "AB:\" is not taken as a path at "B".
bool startsPath(const std::wstring& text, std::size_t i) {
    return i + 2 < text.size() && std::iswalpha(text[i]) && text[i + 1] == L':' &&
           text[i + 2] == L'\\' && (i == 0 || !std::iswalnum(text[i - 1]));
}

// Blanks do not end a path, so it runs to the end of the line or a quote, taking any text after it
// on that line.
bool endsPath(wchar_t c) {
    return c == L'\n' || c == L'\r' || c == L'"' || c == L'\'';
}

}  // namespace

std::string nativeInText(const std::wstring& text) {
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!startsPath(text, i)) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !endsPath(text[end])) ++end;
        // A sentence's full stop after the path is no part of it.
        std::size_t pathEnd = end;
        while (pathEnd > i + 3 && text[pathEnd - 1] == L'.') --pathEnd;
        // Trailing full stops are stripped, but never below four characters, so "C:\." keeps
        // "C:\".
        const std::wstring path = text.substr(i, pathEnd - i);
        const std::string native = win::toNative(path);
        // An empty result from toNative, a drive the table does not map, keeps the Windows form as
        // written.
        out += native.empty() ? path : wide(native);
        // Resuming at pathEnd copies the stripped full stops as ordinary text.
        i = pathEnd;
    }
    return utf8(out);
}

bool fitsHostPath(const std::string& file, std::string* message) {
    std::error_code ec;
    const std::wstring windows =
        win::toWindowsOrAsGiven(std::filesystem::absolute(file, ec).lexically_normal().string());
    // The length counted is that of the absolute, normalized path's Windows form in wide
    // characters.
    if (windows.size() <= kHostPathLimit) return true;
    *message = "the path is too long for the host, which takes at most " +
               std::to_string(kHostPathLimit) + " characters (this one has " +
               std::to_string(windows.size()) + " as the host sees it): " + file;
    return false;
}

}  // namespace mdlx::hostapp

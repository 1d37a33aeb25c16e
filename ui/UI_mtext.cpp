// Removing inline colour codes from MText contents.
#include "UI_mtext.h"

std::wstring StripMTextColors(const std::wstring& contents) {
    std::wstring text;
    text.reserve(contents.size());
    const std::size_t n = contents.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (contents[i] != L'\\' || i + 1 >= n) {
            text += contents[i];
            continue;
        }
        if (contents[i + 1] == L'C') {
            const std::size_t end = contents.find(L';', i + 2);
            // Without a semicolon only the two characters go.
            i = end == std::wstring::npos ? i + 1 : end;
            continue;
        }
        // Any other code, an escaped backslash included, is kept as it is.
        text += contents[i];
        text += contents[++i];
    }
    return text;
}

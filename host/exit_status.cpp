// Error boxes and registry failures turned into the exit status.
#include "host/exit_status.h"

#include <cstdio>

#include "Shared/SH_product.h"
#include "core/text.h"
#include "host/native_paths.h"
#include "win/registry_internal.h"
#include "win/user.h"

namespace mdlx::cli {

std::size_t boxesSeen() {
    return win::user().messageBoxes().size();
}

bool reportErrorBoxes(std::size_t boxesBefore, const char* command) {
    const auto& boxes = win::user().messageBoxes();
    bool any = false;
    // Scanning starts at index boxesBefore, so a count taken earlier with boxesSeen marks where a
    // command's boxes begin. When boxesBefore is at or past the end, nothing is printed and the
    // result is false.
    for (std::size_t b = boxesBefore; b < boxes.size(); ++b) {
        // Only boxes with the error caption count, and one flagged as corrected is skipped.
        if (boxes[b].caption != MDLX_ERROR_CAPTION || boxes[b].corrected) continue;
        // One line: the box's paragraphs joined.
        std::wstring text;
        // Each newline becomes one space, unless the text is still empty or already ends in a
        // space: "Bad path.\n\nTry again." gives "Bad path. Try again.".
        for (wchar_t c : boxes[b].text) {
            if (c != L'\n')
                text += c;
            else if (!text.empty() && text.back() != L' ')
                text += L' ';
        }
        std::fprintf(stderr, "mdlx %s: %s\n", command, hostapp::nativeInText(text).c_str());
        any = true;
    }
    return any;
}

bool reportRegistryFailure() {
    const std::string failure = win::takeRegistryFailure();
    // An empty string means there is nothing to tell.
    if (failure.empty()) return false;
    std::fprintf(stderr, "mdlx: registry: %s\n", failure.c_str());
    return true;
}

}  // namespace mdlx::cli

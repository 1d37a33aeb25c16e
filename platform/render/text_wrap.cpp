// Greedy word wrapping.
#include "render/text_wrap.h"

namespace mdlx::render {

std::vector<std::string> wrapLine(const std::string& line, double width,
                                  const std::function<double(const std::string&)>& measure) {
    // A width that is zero, negative or NaN, or a line that already fits, comes back unchanged
    // after a single measure.
    if (!(width > 0) || measure(line) <= width) return {line};
    std::vector<std::string> out;
    std::string current;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t space = line.find(' ', i);
        std::string word =
            line.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? line.size() : space + 1;
        // Runs of spaces give empty words, which are skipped, so the wrapped lines join their
        // words with single spaces.
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        // The first word of a line is taken whatever its width, which is how an overlong word ends
        // up alone on its line.
        if (!current.empty() && measure(candidate) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
    }
    // A line of nothing but spaces still yields one (empty) line.
    if (!current.empty() || out.empty()) out.push_back(current);
    return out;
}

}  // namespace mdlx::render

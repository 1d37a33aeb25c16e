// The plain characters of drawing text: the %% control codes of single-line text and the
// formatting codes of multiline text, reduced to what a plain line of text shows.
#pragma once

#include <string>
#include <vector>

namespace mdlx::render {

// %%d, %%p, %%c as their symbols, %%nnn as the character nnn, %%u / %%o (underline and
// overline switches) dropped, %%% as %.
std::string plainText(const std::string& text);
// The lines of a multiline text: paragraph breaks (\P) split lines; font, height, colour,
// width and similar switches are dropped; stacked fractions (\Sa^b;) become a/b; braces
// only group.
std::vector<std::string> plainMTextLines(const std::string& text);

}  // namespace mdlx::render

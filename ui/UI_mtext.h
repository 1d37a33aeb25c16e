// MText format codes the markup painting must remove: inline colours.
#pragma once

#include <string>

// `contents` (MText contents with format codes) without its inline colour codes: each
// backslash, upper-case C and what follows up to and including the next semicolon (or just
// the two characters when no semicolon follows). An escaped backslash ("\\") is text, not
// the start of a code; the true-colour code (backslash, lower-case c) is kept.
std::wstring StripMTextColors(const std::wstring& contents);

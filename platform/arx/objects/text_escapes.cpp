// Decoding \U+XXXX escapes in the texts of entity data.
#include "arx/objects/text_escapes.h"

#include "arx/dxf/group_types.h"
#include "arx/objects/canonical_entity.h"
#include "core/text.h"

namespace mdlx::arx {
namespace {

// The code point of the escape at `text[i]` ("\U+" and four hex digits), or 0.
unsigned escapeAt(std::string_view text, std::size_t i) {
    // An escape takes seven characters from `i`: the backslash, 'U' or 'u', '+', then four hex
    // digits. So "\U+00B0" at 0 needs a text of at least 7 characters.
    if (i + 7 > text.size() || text[i] != '\\' || (text[i + 1] != 'U' && text[i + 1] != 'u') ||
        text[i + 2] != '+')
        return 0;
    unsigned cp = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        int d = hexDigit(text[k]);
        if (d < 0) return 0;
        cp = cp * 16 + static_cast<unsigned>(d);
    }
    // Surrogates D800–DFFF name no character, so they answer 0, which callers take as no escape.
    // "\U+0000" also gives 0 and stays as written.
    return cp >= 0xD800 && cp <= 0xDFFF ? 0 : cp;
}

}  // namespace

bool holdsUnicodeEscape(std::string_view text) {
    // Jumps from one backslash straight to the next; text without a backslash costs one search.
    for (std::size_t i = text.find('\\'); i != std::string_view::npos; i = text.find('\\', i)) {
        // A doubled backslash is passed as a pair, so in "\\U+0041" the second backslash never
        // starts an escape.
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            i += 2;
            continue;
        }
        if (escapeAt(text, i) != 0) return true;
        // A lone backslash that starts no escape is passed by one.
        ++i;
    }
    return false;
}

std::string decodeUnicodeEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Pairs backslashes the same way as holdsUnicodeEscape, so both agree on which escapes
        // count.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        if (unsigned cp = escapeAt(text, i); cp != 0) {
            appendUtf8(out, cp);
            // Skips all seven characters: "a\U+00B0b" gives "a", the UTF-8 bytes of the degree
            // sign, then "b".
            i += 7;
            continue;
        }
        out += text[i++];
    }
    return out;
}

void decodeTextEscapes(std::vector<dxf::GroupView>& groups, CanonicalGroups& owner) {
    for (dxf::GroupView& g : groups) {
        // Only groups of positive code whose type is a string are decoded; code 0 and negative
        // codes are left alone.
        if (g.code <= 0 || dxf::groupType(g.code) != dxf::GroupType::kString) continue;
        // The check spares building and keeping a new string for the many groups without an
        // escape.
        if (!holdsUnicodeEscape(g.value)) continue;
        // `g.value` is a view, so the decoded text must outlive this call; the view is pointed at
        // what `owner` keeps.
        g.value = owner.keep(decodeUnicodeEscapes(g.value));
    }
}

}  // namespace mdlx::arx

// JSON string literals.
#include "host/json_text.h"

#include <cstdio>

namespace mdlx::hostapp {

// Iterating as unsigned char keeps bytes 0x80 and above positive, so the c < 0x20 test below lets
// UTF-8 multibyte sequences through unchanged.
std::string jsonString(const std::string& text, bool insideScript) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (c < 0x20 || (insideScript && (c == '<' || c == '>' || c == '&'))) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace mdlx::hostapp

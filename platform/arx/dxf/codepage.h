// Text of drawings before release 2007 is in the drawing's code page ($DWGCODEPAGE); we keep
// all text as UTF-8, as 2007 and later files do. This converts the older texts.
#pragma once

#include <string>
#include <string_view>

namespace mdlx::dxf {

class CodePageDecoder {
public:
    // `dwgCodePage` is the header's name for it ("ANSI_1252", "ANSI_936", ...); an unknown
    // name is taken as ANSI_1252.
    explicit CodePageDecoder(std::string_view dwgCodePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // UTF-8 of `text`; text of plain ASCII comes back as it is. A byte the code page does
    // not define becomes the character of the same number.
    std::string decode(std::string_view text) const;

    static bool isAscii(std::string_view text);

private:
    void* iconv_ = nullptr;  // iconv_t, or null for the built-in 1252 table
};

}  // namespace mdlx::dxf

// AcCmColor: an entity, layer or style colour as the host keeps it.
//
// A colour is by layer, by block, an index into the 255-colour palette (ACI) or a true
// colour (red, green, blue). Every colour also has an index: the palette index it was set
// with, or for a true colour the index the drawing stored beside it (or the nearest
// palette colour when none was stored). Two colours are equal when their method and value
// agree, so a true colour differs from the palette colour of the same index.
#pragma once

#include <cstdint>

class AcCmColor {
public:
    enum ColorMethod : std::uint8_t {
        kByLayer = 0xC0,
        kByBlock = 0xC1,
        kByColor = 0xC2,
        kByACI = 0xC3,
        kByPen = 0xC4,
        kForeground = 0xC5,
        kNone = 0xC8,
    };

    AcCmColor() = default;

    ColorMethod colorMethod() const { return method_; }
    bool isByLayer() const { return method_ == kByLayer; }
    bool isByBlock() const { return method_ == kByBlock; }
    bool isByACI() const { return method_ == kByACI; }
    bool isByColor() const { return method_ == kByColor; }

    // 256 by layer, 0 by block, 1..255 a palette colour.
    std::uint16_t colorIndex() const { return index_; }
    // 0 means by block, 256 by layer, 1..255 a palette colour; other values are refused.
    bool setColorIndex(std::uint16_t index);
    bool setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void setByLayer() { setColorIndex(256); }
    void setByBlock() { setColorIndex(0); }
    std::uint8_t red() const { return static_cast<std::uint8_t>(rgb_ >> 16); }
    std::uint8_t green() const { return static_cast<std::uint8_t>(rgb_ >> 8); }
    std::uint8_t blue() const { return static_cast<std::uint8_t>(rgb_); }

    bool operator==(const AcCmColor& o) const {
        return method_ == o.method_ && index_ == o.index_ && rgb_ == o.rgb_;
    }
    bool operator!=(const AcCmColor& o) const { return !(*this == o); }

    // Ours: the colour of DXF groups 62 (index; negative for a layer that is off) and
    // 420 (true colour 0xRRGGBB, or -1 when absent).
    static AcCmColor fromGroups(int index, long trueColor);
    // The true colour as group 420 holds it, or -1 for a palette colour.
    long trueColor() const { return method_ == kByColor ? static_cast<long>(rgb_) : -1; }

private:
    ColorMethod method_ = kByLayer;
    std::uint16_t index_ = 256;
    std::uint32_t rgb_ = 0;
};

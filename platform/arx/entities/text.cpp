// Text, attribute and MText entities.
#include "arx/entities/text.h"

#include "arx/dxf/number_text.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/class_factory.h"
#include "core/fault.h"
#include "core/text.h"

MDLX_RX_DEFINE_MEMBERS(AcDbText, AcDbEntity)
MDLX_RX_DEFINE_MEMBERS(AcDbAttribute, AcDbText)
MDLX_RX_DEFINE_MEMBERS(AcDbAttributeDefinition, AcDbText)
MDLX_RX_DEFINE_MEMBERS(AcDbMText, AcDbEntity)
MDLX_DB_REGISTER(AcDbText);
MDLX_DB_REGISTER(AcDbAttribute);
MDLX_DB_REGISTER(AcDbAttributeDefinition);
MDLX_DB_REGISTER(AcDbMText);

namespace {
constexpr const char* kText = "AcDbText";
constexpr const char* kMText = "AcDbMText";

// dupText makes a new buffer, which the caller releases as the header says.
wchar_t* copyOf(const std::wstring& s) {
    return mdlx::arx::dupText(s.c_str());
}
}  // namespace

AcDbText::AcDbText() {
    initEntity("TEXT", {kText});
    groups().setPoint(10, AcGePoint3d(), kText);
    groups().setReal(40, 0.2, kText);
    groups().set(1, "", kText);
}

AcDbText::AcDbText(const AcGePoint3d& position, const wchar_t* text, AcDbObjectId style,
                   double height, double rotation)
    : AcDbText() {
    groups().setPoint(10, position, kText);
    // A height of 0 or less keeps the default 0.2 from the delegated constructor.
    if (height > 0) groups().setReal(40, height, kText);
    groups().setWText(1, text, kText);
    // The rotation is taken in radians and stored in degrees, so pi/2 becomes 90. A zero rotation
    // writes no 50 group.
    if (rotation != 0.0) groups().setReal(50, rotation * 180.0 / 3.14159265358979323846, kText);
}

AcGePoint3d AcDbText::position() const {
    return groups().point(10, kText);
}

wchar_t* AcDbText::textString() const {
    return copyOf(groups().wtext(1, kText));
}

Acad::ErrorStatus AcDbText::setTextString(const wchar_t* text) {
    // Nothing is written unless the object is open for write.
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setWText(1, text, kText);
    return changed();
}

double AcDbText::height() const {
    return groups().real(40, kText);
}

AcDbAttribute::AcDbAttribute() {
    initEntity("ATTRIB", {kText});
    groups().setPoint(10, AcGePoint3d(), kText);
    groups().setReal(40, 0.2, kText);
    groups().set(1, "", kText);
    // The AcDbAttribute marker is pushed before the next two calls, which place the tag (2) and
    // flags (70) in that section rather than in the AcDbText one.
    groups().items().push_back({100, "AcDbAttribute"});
    groups().set(2, "TAG", "AcDbAttribute");
    groups().setInteger(70, 0, "AcDbAttribute");
}

AcDbAttribute::AcDbAttribute(const AcGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                             AcDbObjectId style)
    : AcDbAttribute() {
    // Position and text belong to the AcDbText section, while the tag belongs to the AcDbAttribute
    // section.
    groups().setPoint(10, position, kText);
    groups().setWText(1, text, kText);
    groups().setWText(2, tag, "AcDbAttribute");
}

AcDbMText::AcDbMText() {
    initEntity("MTEXT", {kMText});
    groups().setPoint(10, AcGePoint3d(), kMText);
    groups().setReal(40, 0.2, kMText);
    // Group 71 is the attachment point, and 1 is top left.
    groups().setInteger(71, 1, kMText);
    groups().set(1, "", kMText);
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setPoint(10, p, kMText);
    return changed();
}

wchar_t* AcDbMText::contents() const {
    // The text is the 3 groups (250-character pieces) followed by the 1 group.
    std::string all;
    // inOwn follows which subclass section the scan is in. When an AcDbMText marker exists, groups
    // from other sections (such as AcDbEntity) are skipped. Without the marker, every group
    // counts.
    bool inOwn = false;
    std::size_t end = groups().xdataStart();
    bool hasMarker = groups().hasMarker(kMText);
    // The scan stops before the xdata. The first 1 group ends the text, so 3 groups after it are
    // ignored.
    for (std::size_t i = 0; i < end; ++i) {
        const auto& g = groups().items()[i];
        if (g.code == 100) inOwn = mdlx::arx::trimmed(g.value) == kMText;
        if (hasMarker && !inOwn) continue;
        if (g.code == 3) all += g.value;
        if (g.code == 1) {
            all += g.value;
            break;
        }
    }
    return copyOf(mdlx::wide(all));
}

Acad::ErrorStatus AcDbMText::setContents(const wchar_t* text) {
    // The fault check comes before the write check, so it fires even on an object that is not open
    // for write.
    if (mdlx::fault::shouldFail("AcDbMText::setContents")) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    auto& items = groups().items();
    // Drop the old pieces, then put the new ones where the 1 group was.
    for (;;) {
        // find returns the first 3 group of the section, so the loop repeats until none is left.
        int i = groups().find(3, kMText);
        if (i < 0) break;
        items.erase(items.begin() + i);
    }
    std::string all = mdlx::utf8(text ? text : L"");
    // set ensures a 1 group exists. Its index is where the pieces go, and `at` moves forward with
    // each insert so that it always points at the 1 group.
    groups().set(1, "", kMText);
    int at = groups().find(1, kMText);
    std::size_t pos = 0;
    // The text is split into pieces of at most 250 bytes, and the remainder goes in the 1 group.
    // For example, 600 ASCII bytes give 3 groups of 250 and 250, then 100 bytes in the 1 group.
    while (all.size() - pos > 250) {
        // n moves back while the byte that would start the next piece is a UTF-8 continuation
        // byte, so no piece splits a character. For example, a 3-byte character starting at offset
        // 249 gives a piece of 249 bytes.
        std::size_t n = 250;
        while (n > 0 && (static_cast<unsigned char>(all[pos + n]) & 0xC0) == 0x80) --n;
        items.insert(items.begin() + at++, mdlx::dxf::Group{3, all.substr(pos, n)});
        pos += n;
    }
    items[at].value = all.substr(pos);
    return changed();
}

bool AcDbMText::backgroundFillOn() const {
    // 1: filled with the fill colour; 2: masked with the colour of the drawing window.
    return (groups().integer(90, kMText) & 3) != 0;
}

Acad::ErrorStatus AcDbMText::setBackgroundFill(bool enable) {
    if (mdlx::fault::shouldFail("AcDbMText::setBackgroundFill")) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // Scale (45) and colour (63) get defaults only when absent, which keeps earlier settings. When
    // disabling, every copy of each listed code in the section is removed.
    if (enable) {
        groups().setInteger(90, 1, kMText);
        if (!groups().has(45, kMText)) groups().setReal(45, 1.5, kMText);
        if (!groups().has(63, kMText)) groups().setInteger(63, 256, kMText);
        groups().setInteger(441, 0, kMText);
    } else {
        // Without a fill the host keeps none of its groups: setting, colour, scale and
        // transparency go.
        for (int code : {90, 63, 421, 431, 45, 441}) {
            while (groups().has(code, kMText)) groups().remove(code, kMText);
        }
    }
    return changed();
}

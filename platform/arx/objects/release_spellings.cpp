// The rewrites of release-only spellings: proxy graphics, modeller data, MText columns, a
// multileader's version and an attribute's lock flag.
#include "arx/objects/release_spellings.h"

#include <cstdio>
#include <string>

#include "arx/db/handle.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/dxf/number_text.h"
#include "arx/objects/canonical_entity.h"
#include "arx/objects/group_list.h"

namespace mdlx::arx {
namespace {

using dxf::GroupView;
using Groups = std::vector<GroupView>;

// Index of the first extended-data group: the data groups (codes of 1000 and more) end the
// list, so the walk back stops at the last group of the entity's own.
std::size_t xdataStart(const Groups& g) {
    std::size_t start = g.size();
    for (std::size_t i = g.size(); i-- > 1 && g[i].code >= 1000;)
        if (g[i].code == 1001) start = i;
    return start;
}

// [begin, end) of the first subclass section `marker`; false when the entity has none.
bool findSection(const Groups& g, std::string_view marker, std::size_t& begin, std::size_t& end) {
    for (std::size_t i = 1; i < g.size() && g[i].code != 1001; ++i) {
        if (g[i].code != 100 || trimmed(g[i].value) != marker) continue;
        begin = i + 1;
        end = begin;
        while (end < g.size() && g[end].code != 100 && g[end].code != 1001) ++end;
        return true;
    }
    return false;
}

// [begin, end) of the extended data of application `app` (from its 1001 group).
bool findApp(const Groups& g, std::string_view app, std::size_t& begin, std::size_t& end) {
    for (std::size_t i = xdataStart(g); i < g.size(); ++i) {
        if (g[i].code != 1001 || trimmed(g[i].value) != app) continue;
        begin = i;
        end = i + 1;
        while (end < g.size() && g[end].code != 1001) ++end;
        return true;
    }
    return false;
}

long long integerOf(const GroupView& g) {
    long long v = 0;
    dxf::parseInteger(g.value, v);
    return v;
}

// Takes from the application data [begin, end) the part bracketed by the 1000 groups
// `first` and `last` (both included); false when there is none. `end` moves back.
bool takeChunk(Groups& g, std::size_t begin, std::size_t& end, std::string_view first,
               std::string_view last, Groups& chunk) {
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (g[i].code != 1000 || trimmed(g[i].value) != first) continue;
        std::size_t j = i + 1;
        while (j < end && !(g[j].code == 1000 && trimmed(g[j].value) == last)) ++j;
        if (j == end) return false;
        chunk.assign(g.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     g.begin() + static_cast<std::ptrdiff_t>(j));
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(i),
                g.begin() + static_cast<std::ptrdiff_t>(j + 1));
        end -= j + 1 - i;
        return true;
    }
    return false;
}

// Removes an application's 1001 group when no data of it is left.
void dropEmptyApp(Groups& g, std::size_t begin, std::size_t end) {
    if (end == begin + 1) g.erase(g.begin() + static_cast<std::ptrdiff_t>(begin));
}

bool hasCode(const Groups& g, std::size_t begin, std::size_t end, int code) {
    for (std::size_t i = begin; i < end; ++i)
        if (g[i].code == code) return true;
    return false;
}

// Proxy graphics: the size (92, or 160 from release 2013) and the 310 chunks after it.
void dropProxyGraphics(Groups& g) {
    std::size_t begin = 0, end = 0;
    if (!findSection(g, "AcDbEntity", begin, end)) return;
    for (std::size_t i = begin; i < end; ++i) {
        if (g[i].code != 92 && g[i].code != 160) continue;
        std::size_t j = i + 1;
        while (j < end && g[j].code == 310) ++j;
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(i),
                g.begin() + static_cast<std::ptrdiff_t>(j));
        return;
    }
}

// The change identifier of ACAD_OBJECT_CHANGE_GUID extended data as the 2 group spells it:
// a version, the first part as a 32-bit value, two 16-bit parts and eight bytes.
bool changeGuid(const Groups& g, std::size_t begin, std::size_t end, std::string& guid) {
    std::vector<long long> v;
    for (std::size_t i = begin + 1; i < end; ++i) v.push_back(integerOf(g[i]));
    if (v.size() != 12) return false;
    auto part = [&](std::size_t k, unsigned long long mask) {
        return static_cast<unsigned long long>(v[k]) & mask;
    };
    char text[48];
    std::snprintf(text, sizeof text,
                  "{%08llx-%04llx-%04llx-%02llx%02llx-%02llx%02llx%02llx%02llx%02llx%02llx}",
                  part(1, 0xFFFFFFFF), part(2, 0xFFFF), part(3, 0xFFFF), part(4, 0xFF),
                  part(5, 0xFF), part(6, 0xFF), part(7, 0xFF), part(8, 0xFF), part(9, 0xFF),
                  part(10, 0xFF), part(11, 0xFF));
    guid = text;
    return true;
}

// Modeller data: the encoded text joined into one 1 group, then the change identifier.
void unifyModellerData(Groups& g, CanonicalGroups& owner) {
    std::size_t begin = 0, end = 0;
    if (!findSection(g, "AcDbModelerGeometry", begin, end)) return;
    std::string data;
    std::string_view guid;
    Groups kept;
    for (std::size_t i = begin; i < end; ++i) {
        const GroupView& x = g[i];
        if (x.code == 1 || x.code == 3) {
            if (x.code == 1 && !data.empty()) data += '\n';
            data += x.value;
        } else if (x.code == 2) {
            guid = trimmed(x.value);
        } else if (x.code != 290) {  // 290: the data lies in a binary stream elsewhere
            kept.push_back(x);
        }
    }
    std::size_t appBegin = 0, appEnd = 0;
    std::string fromXdata;
    if (findApp(g, "ACAD_OBJECT_CHANGE_GUID", appBegin, appEnd)) {
        if (guid.empty() && changeGuid(g, appBegin, appEnd, fromXdata))
            guid = owner.keep(fromXdata);
        if (!guid.empty())
            g.erase(g.begin() + static_cast<std::ptrdiff_t>(appBegin),
                    g.begin() + static_cast<std::ptrdiff_t>(appEnd));
    }
    kept.push_back({1, owner.keep(std::move(data))});
    // A null identifier is no identifier: releases that keep none write it so.
    if (!guid.empty() && guid != "{00000000-0000-0000-0000-000000000000}")
        kept.push_back({2, guid});
    g.erase(g.begin() + static_cast<std::ptrdiff_t>(begin),
            g.begin() + static_cast<std::ptrdiff_t>(end));
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(begin), kept.begin(), kept.end());
}

// The column settings of an MText, whichever release kept them.
struct Columns {
    bool present = false;
    std::string_view type = "0", autoHeight = "0", count = "0", reversed = "0";
    std::string_view width = "0.0", gutter = "0.0";
    std::vector<std::string_view> heights;
};

// From the groups of an ACAD_MTEXT_COLUMN_INFO chunk: pairs of a 1070 code and its value;
// the code 50 is followed by a count and that many heights.
void readColumnInfo(const Groups& chunk, Columns& c) {
    c.present = true;
    for (std::size_t i = 0; i + 1 < chunk.size(); i += 2) {
        const long long code = integerOf(chunk[i]);
        std::string_view value = trimmed(chunk[i + 1].value);
        switch (code) {
            case 75:
                c.type = value;
                break;
            case 79:
                c.autoHeight = value;
                break;
            case 76:
                c.count = value;
                break;
            case 78:
                c.reversed = value;
                break;
            case 48:
                c.width = value;
                break;
            case 49:
                c.gutter = value;
                break;
            case 50: {
                long long n = integerOf(chunk[i + 1]);
                for (; n > 0 && i + 2 < chunk.size(); --n, ++i)
                    c.heights.push_back(trimmed(chunk[i + 2].value));
                break;
            }
            default:
                break;
        }
    }
}

// From an embedded object (101 up to the end of the text section).
void readEmbeddedColumns(const Groups& g, std::size_t begin, std::size_t end, Columns& c,
                         std::string_view& definedHeight) {
    c.present = true;
    for (std::size_t i = begin + 1; i < end; ++i) {
        std::string_view value = trimmed(g[i].value);
        switch (g[i].code) {
            case 71:
                c.type = value;
                break;
            case 72:
                c.count = value;
                break;
            case 73:
                c.autoHeight = value;
                break;
            case 74:
                c.reversed = value;
                break;
            case 44:
                c.width = value;
                break;
            case 45:
                c.gutter = value;
                break;
            case 46:
                c.heights.push_back(value);
                break;
            case 41:
                definedHeight = value;
                break;
            default:
                break;
        }
    }
}

// The text of an MText's own groups (3 chunks, then 1), appended to `text`.
void appendText(const Groups& g, std::size_t begin, std::size_t end, std::string& text) {
    for (std::size_t i = begin; i < end; ++i)
        if (g[i].code == 3) text += g[i].value;
    for (std::size_t i = begin; i < end; ++i)
        if (g[i].code == 1) text += g[i].value;
}

// The texts of the MText entities that release 2007 to 2013 made of a text's further
// columns (handles in the ACAD_MTEXT_COLUMNS chunk), appended to `text`.
void appendLinkedColumns(const Groups& chunk, const db::ObjectStore* store, std::string& text) {
    if (store == nullptr) return;
    for (const GroupView& x : chunk) {
        std::uint64_t h = 0;
        if (x.code != 1005 || !AcDbHandle::parse(trimmed(x.value), h)) continue;
        const db::ObjectRecord* column = store->find(h);
        if (column == nullptr || column->type() != "MTEXT") continue;
        Groups cg = groupViews(column->groups);
        std::size_t begin = 0, end = 0;
        if (findSection(cg, "AcDbMText", begin, end)) appendText(cg, begin, end, text);
    }
}

// The text as the host lists it: chunks of 250 bytes (not splitting a character) as 3
// groups, the rest as the 1 group, in place of the file's chunks.
void rechunkText(Groups& g, std::size_t begin, std::size_t& end, std::string_view text) {
    std::size_t at = end;
    for (std::size_t i = end; i-- > begin;) {
        if (g[i].code != 1 && g[i].code != 3) continue;
        at = i;
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(i));
        --end;
    }
    Groups chunks;
    while (text.size() > 250) {
        std::size_t n = 250;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        chunks.push_back({3, text.substr(0, n)});
        text.remove_prefix(n);
    }
    chunks.push_back({1, text});
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), chunks.begin(), chunks.end());
    end += chunks.size();
}

void unifyMTextColumns(Groups& g, const db::ObjectStore* store, CanonicalGroups& owner) {
    std::size_t begin = 0, end = 0;
    if (!findSection(g, "AcDbMText", begin, end)) return;
    Columns columns;
    std::string_view definedHeight;
    std::vector<GroupView> lineSpacing;  // release 2000's copy of 73 and 44
    std::string linkedText;
    for (std::size_t i = begin; i < end; ++i) {
        if (g[i].code != 101) continue;
        readEmbeddedColumns(g, i, end, columns, definedHeight);
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(i),
                g.begin() + static_cast<std::ptrdiff_t>(end));
        end = i;
        break;
    }
    std::size_t appBegin = 0, appEnd = 0;
    if (findApp(g, "ACAD", appBegin, appEnd)) {
        Groups chunk;
        if (takeChunk(g, appBegin, appEnd, "ACAD_MTEXT_COLUMN_INFO_BEGIN",
                      "ACAD_MTEXT_COLUMN_INFO_END", chunk))
            readColumnInfo(chunk, columns);
        if (takeChunk(g, appBegin, appEnd, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN",
                      "ACAD_MTEXT_DEFINED_HEIGHT_END", chunk) &&
            chunk.size() == 2)
            definedHeight = trimmed(chunk[1].value);
        // The further columns: entities of their own in release 2007 to 2013, whose text
        // the host holds in the one MText since.
        if (takeChunk(g, appBegin, appEnd, "ACAD_MTEXT_COLUMNS_BEGIN", "ACAD_MTEXT_COLUMNS_END",
                      chunk))
            appendLinkedColumns(chunk, store, linkedText);
        if (takeChunk(g, appBegin, appEnd, "MTEXTBEGIN", "MTEXTEND", chunk)) {
            for (std::size_t i = 0; i + 1 < chunk.size(); i += 2) {
                int code = static_cast<int>(integerOf(chunk[i]));
                if ((code == 73 || code == 44) && !hasCode(g, begin, end, code))
                    lineSpacing.push_back({code, trimmed(chunk[i + 1].value)});
            }
        }
        dropEmptyApp(g, appBegin, appEnd);
    }
    std::size_t chunks = 0, size = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (g[i].code == 3) ++chunks;
        if (g[i].code == 1) size = g[i].value.size();
    }
    if (chunks > 0 || size > 250 || !linkedText.empty()) {
        std::string text;
        appendText(g, begin, end, text);
        rechunkText(g, begin, end, owner.keep(text + linkedText));
    }
    Groups added = lineSpacing;
    if (!definedHeight.empty() && !hasCode(g, begin, end, 46)) added.push_back({46, definedHeight});
    if (columns.present) {
        // Dynamic columns of automatic height: the host counts them when it lays the text out.
        std::string_view count = columns.count;
        if (trimmed(columns.type) == "2" && trimmed(columns.autoHeight) == "1") count = "0";
        added.push_back({75, columns.type});
        added.push_back({79, columns.autoHeight});
        added.push_back({76, count});
        added.push_back({78, columns.reversed});
        added.push_back({48, columns.width});
        added.push_back({49, columns.gutter});
        for (std::string_view h : columns.heights) added.push_back({50, h});
    }
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(end), added.begin(), added.end());
}

// A multileader's version from ACAD_MLEADERVER, as the 270 after the marker.
void unifyMLeaderVersion(Groups& g) {
    std::size_t appBegin = 0, appEnd = 0;
    if (!findApp(g, "ACAD_MLEADERVER", appBegin, appEnd)) return;
    GroupView version{270, appEnd > appBegin + 1 ? trimmed(g[appBegin + 1].value) : "2"};
    g.erase(g.begin() + static_cast<std::ptrdiff_t>(appBegin),
            g.begin() + static_cast<std::ptrdiff_t>(appEnd));
    std::size_t begin = 0, end = 0;
    if (!findSection(g, "AcDbMLeader", begin, end)) return;
    if (begin < end && g[begin].code == 270) return;
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(begin), version);
}

// An attribute's lock flag from AcDbAttr (a 0, then the flag), as the 280 after its flags.
void unifyAttributeLock(Groups& g, std::string_view marker) {
    std::size_t appBegin = 0, appEnd = 0;
    if (!findApp(g, "AcDbAttr", appBegin, appEnd)) return;
    if (appEnd != appBegin + 3 || integerOf(g[appBegin + 1]) != 0) return;
    GroupView lock{280, trimmed(g[appBegin + 2].value)};
    g.erase(g.begin() + static_cast<std::ptrdiff_t>(appBegin),
            g.begin() + static_cast<std::ptrdiff_t>(appEnd));
    std::size_t begin = 0, end = 0;
    if (!findSection(g, marker, begin, end)) return;
    std::size_t flags = end;
    for (std::size_t i = begin; i < end; ++i)
        if (g[i].code == 70) flags = i;
    for (std::size_t i = flags; i < end; ++i)
        if (g[i].code == 280) return;  // the file has the flag as a group as well
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(end), lock);
}

// Whether `code` belongs to a hatch's gradient settings (from its 450 group to its name, 470).
bool gradientCode(int code) {
    return (code >= 450 && code <= 453) || (code >= 460 && code <= 463) || code == 63 ||
           code == 421 || code == 470;
}

// The gradient settings of a hatch that is no gradient fill (450 is 0): releases before 2004
// cannot write them, later ones write them for solid fills.
void dropPlainGradient(Groups& g) {
    std::size_t begin = 0, end = 0;
    if (!findSection(g, "AcDbHatch", begin, end)) return;
    for (std::size_t i = begin; i < end; ++i) {
        if (g[i].code != 450) continue;
        if (integerOf(g[i]) != 0) return;
        std::size_t j = i + 1;
        while (j < end && gradientCode(g[j].code) && g[j].code != 450) ++j;
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(i),
                g.begin() + static_cast<std::ptrdiff_t>(j));
        return;
    }
}

// The mark a release leaves on an object it saved for an older one (ACAD extended data
// "AcDbSavedByObjectVersion" and the object's version).
void dropSavedByVersion(Groups& g) {
    std::size_t appBegin = 0, appEnd = 0;
    if (!findApp(g, "ACAD", appBegin, appEnd)) return;
    for (std::size_t i = appBegin + 1; i < appEnd; ++i) {
        if (g[i].code != 1000 || trimmed(g[i].value) != "AcDbSavedByObjectVersion") continue;
        std::size_t end = i + 1 < appEnd && g[i + 1].code == 1070 ? i + 2 : i + 1;
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(i),
                g.begin() + static_cast<std::ptrdiff_t>(end));
        dropEmptyApp(g, appBegin, appEnd - (end - i));
        return;
    }
}

}  // namespace

bool mayNeedRespelling(std::string_view dxfType, bool extendedData, bool chunkedText,
                       bool plainGradient) {
    const std::string_view surface = "SURFACE";  // EXTRUDEDSURFACE, LOFTEDSURFACE, ...
    if (dxfType == "3DSOLID" || dxfType == "REGION" || dxfType == "BODY" ||
        (dxfType.size() >= surface.size() &&
         dxfType.substr(dxfType.size() - surface.size()) == surface) ||
        dxfType == "MULTILEADER" || dxfType == "MLEADER")
        return true;
    if (dxfType == "MTEXT") return extendedData || chunkedText;
    if (dxfType == "ATTRIB" || dxfType == "ATTDEF") return extendedData;
    if (dxfType == "HATCH") return plainGradient;
    return false;
}

void unifyReleaseSpellings(std::string_view dxfType, Groups& groups, const db::ObjectStore* store,
                           CanonicalGroups& owner) {
    dropProxyGraphics(groups);
    dropSavedByVersion(groups);
    const std::string_view surface = "SURFACE";  // EXTRUDEDSURFACE, LOFTEDSURFACE, ...
    if (dxfType == "3DSOLID" || dxfType == "REGION" || dxfType == "BODY" ||
        (dxfType.size() >= surface.size() &&
         dxfType.substr(dxfType.size() - surface.size()) == surface))
        unifyModellerData(groups, owner);
    else if (dxfType == "MTEXT")
        unifyMTextColumns(groups, store, owner);
    else if (dxfType == "MULTILEADER" || dxfType == "MLEADER")
        unifyMLeaderVersion(groups);
    else if (dxfType == "ATTRIB")
        unifyAttributeLock(groups, "AcDbAttribute");
    else if (dxfType == "ATTDEF")
        unifyAttributeLock(groups, "AcDbAttributeDefinition");
    else if (dxfType == "HATCH")
        dropPlainGradient(groups);
}

}  // namespace mdlx::arx

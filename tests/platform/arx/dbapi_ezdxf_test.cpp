// Table records, header variables and entity data lists read from corpus drawings agree
// with what ezdxf reads from the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "arx/dxf/group_types.h"
#include "arx/dxf/number_text.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/entget.h"
#include "arx/objects/entity_layouts.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "core/text.h"
#include "dbapi_support.h"

namespace mdlx::test {
namespace {

// Compares our reading of corpus drawings with ezdxf reading the same files. Python probes run
// through runEzdxf and print pipe-separated lines, and ours and ourTags print our database in the
// same form. Layers and text styles are keyed by kind and name and compared field by field, with
// numbers compared by value. Header variables come from the probe's V| lines and are checked one
// by one. Entity data lists are walked in step against ezdxf's compiled tags after hostOrder moves
// the owner. hostDefault and inHostUnits, both driven by the layouts in entity_layouts.h, settle
// groups where the host and the file differ on defaults or angle units.
class DbEzdxf : public DbApiTest {};

// The drawings used by the table and header tests; the header test requires every probed variable
// to be present in each of them.
const char* const kDrawings[] = {"dxf/gh109_1.dxf", "dxf/sample_AC1032_ascii.dxf",
                                 "dxf/example_2018.dxf", "dxf/floorplan.dxf"};

// One line per layer: name|color|linetype|lineweight|locked; per style:
// name|font|bigfont|shape|vertical|height|width.
const char* const kTablesProbe = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for l in doc.layers:
    print('L|%s|%d|%s|%d|%d' % (l.dxf.name, abs(l.dxf.color), l.dxf.linetype,
          l.dxf.get('lineweight', -3), 1 if l.is_locked() else 0))
for s in doc.styles:
    f = s.dxf.flags
    print('S|%s|%s|%s|%d|%d|%r|%r' % (s.dxf.name, s.dxf.get('font', ''), s.dxf.get('bigfont', ''),
          f & 1, 1 if f & 4 else 0, s.dxf.get('height', 0.0), s.dxf.get('width', 1.0)))
for v in ('$LTSCALE', '$TEXTSIZE', '$DIMSCALE', '$LUNITS', '$LUPREC', '$INSUNITS',
          '$TDUPDATE', '$EXTMIN', '$EXTMAX', '$HANDSEED', '$CLAYER'):
    if v in doc.header:
        val = doc.header[v]
        if isinstance(val, tuple) or hasattr(val, 'x'):
            val = ','.join(repr(float(c)) for c in val)
        print('V|%s|%s' % (v, val))
)";

// Prints our layers as L|name|color index|linetype name|lineweight|locked and our styles as S|
// lines in the probe's field order. Each opened record is closed, and each iterator deleted,
// before its table is closed.
std::string ours(AcDbDatabase& db) {
    std::ostringstream out;
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableIterator* lit = nullptr;
    EXPECT_EQ(layers->newIterator(lit), Acad::eOk);
    for (; !lit->done(); lit->step()) {
        AcDbLayerTableRecord* l = nullptr;
        EXPECT_EQ(lit->getRecord(l, AcDb::kForRead), Acad::eOk);
        const wchar_t* name = nullptr;
        l->getName(name);
        std::string linetype;
        AcDbObjectId lt = l->linetypeObjectId();
        // A null linetype id leaves the linetype field empty.
        if (!lt.isNull()) {
            AcDbLinetypeTableRecord* r = nullptr;
            EXPECT_EQ(acdbOpenObject(r, lt, AcDb::kForRead), Acad::eOk);
            const wchar_t* n = nullptr;
            r->getName(n);
            linetype = utf8(n);
            r->close();
        }
        out << "L|" << utf8(name) << "|" << l->color().colorIndex() << "|" << linetype << "|"
            << static_cast<int>(l->lineWeight()) << "|" << (l->isLocked() ? 1 : 0) << "\n";
        l->close();
    }
    delete lit;
    layers->close();
    AcDbTextStyleTable* styles = nullptr;
    EXPECT_EQ(db.getSymbolTable(styles, AcDb::kForRead), Acad::eOk);
    AcDbTextStyleTableIterator* sit = nullptr;
    EXPECT_EQ(styles->newIterator(sit), Acad::eOk);
    for (; !sit->done(); sit->step()) {
        AcDbTextStyleTableRecord* s = nullptr;
        EXPECT_EQ(sit->getRecord(s, AcDb::kForRead), Acad::eOk);
        const wchar_t *name = nullptr, *font = nullptr, *big = nullptr;
        s->getName(name);
        s->fileName(font);
        s->bigFontFileName(big);
        // %.17g prints enough digits for the double to read back unchanged; sameLine then compares
        // it with ezdxf's repr by value, e.g. "2.5" against "2.5" or "0.2" against
        // "0.20000000000000001".
        char h[64], w[64];
        std::snprintf(h, sizeof h, "%.17g", s->textSize());
        std::snprintf(w, sizeof w, "%.17g", s->xScale());
        out << "S|" << utf8(name) << "|" << utf8(font) << "|" << utf8(big) << "|"
            << (s->isShapeFile() ? 1 : 0) << "|" << (s->isVertical() ? 1 : 0) << "|" << h << "|"
            << w << "\n";
        s->close();
    }
    delete sit;
    styles->close();
    return out.str();
}

// ezdxf prints reals with repr; ours with %.17g: compare numbers by value.
bool sameLine(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::istringstream sa(a), sb(b);
    std::string x, y;
    while (std::getline(sa, x, '|') && std::getline(sb, y, '|')) {
        if (x == y) continue;
        char* ex = nullptr;
        char* ey = nullptr;
        // strtod must consume the whole field on both sides. An empty field converts nothing and
        // leaves the end pointer on the terminator, so it reads as 0 and equals a field "0".
        double dx = std::strtod(x.c_str(), &ex), dy = std::strtod(y.c_str(), &ey);
        if (*ex || *ey || dx != dy) return false;
    }
    return sa.eof() == sb.eof();
}

TEST_F(DbEzdxf, LayersAndTextStylesAgree) {
    for (const char* rel : kDrawings) {
        SCOPED_TRACE(rel);
        std::string file = corpusFile(rel);
        auto db = readDrawing(file);
        ASSERT_NE(db, nullptr);
        std::string mine = ours(*db);
        std::string theirs = runEzdxf(kTablesProbe, {file});
        // Keyed by kind and name: ezdxf keeps one record per name (the last), so do we here.
        auto keyed = [](const std::string& text) {
            std::map<std::string, std::string> out;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("V|", 0) == 0) continue;
                out[line.substr(0, line.find('|', 2))] = line;
            }
            return out;
        };
        std::map<std::string, std::string> a = keyed(mine), b = keyed(theirs);
        // Equal sizes plus every key of ours being found in ezdxf's make the two key sets equal.
        EXPECT_EQ(a.size(), b.size());
        int lines = 0;
        for (auto& [key, line] : a) {
            ASSERT_TRUE(b.count(key)) << "ezdxf lacks " << line;
            EXPECT_TRUE(sameLine(line, b[key])) << "ours:  " << line << "\nezdxf: " << b[key];
            ++lines;
        }
        // More than one line must have been compared, so a drawing whose tables read empty cannot
        // pass.
        EXPECT_GT(lines, 1);
    }
}

// The header variables kTablesProbe prints.
const char* const kProbedVariables[] = {"$LTSCALE", "$TEXTSIZE", "$DIMSCALE", "$LUNITS",
                                        "$LUPREC",  "$INSUNITS", "$TDUPDATE", "$EXTMIN",
                                        "$EXTMAX",  "$HANDSEED", "$CLAYER"};

TEST_F(DbEzdxf, HeaderVariablesAgree) {
    for (const char* rel : kDrawings) {
        SCOPED_TRACE(rel);
        std::string file = corpusFile(rel);
        auto db = readDrawing(file);
        ASSERT_NE(db, nullptr);
        std::map<std::string, std::string> theirs;
        std::istringstream in(runEzdxf(kTablesProbe, {file}));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("V|", 0) != 0) continue;
            std::size_t bar = line.find('|', 2);
            // "V|$LTSCALE|1.0" becomes theirs["$LTSCALE"] = "1.0": the name runs from index 2 to
            // the second bar, and the value is the rest.
            theirs[line.substr(2, bar - 2)] = line.substr(bar + 1);
        }
        // Every variable the probe asks for is in these drawings: none may go unchecked.
        for (const char* v : kProbedVariables) ASSERT_EQ(theirs.count(v), 1u) << v;
        // Integer variables such as $LUNITS are compared exactly against this double, and the
        // reals with EXPECT_DOUBLE_EQ.
        auto num = [&](const char* v) { return std::strtod(theirs[v].c_str(), nullptr); };
        EXPECT_DOUBLE_EQ(db->ltscale(), num("$LTSCALE"));
        EXPECT_DOUBLE_EQ(db->textsize(), num("$TEXTSIZE"));
        EXPECT_DOUBLE_EQ(db->dimscale(), num("$DIMSCALE"));
        EXPECT_EQ(db->lunits(), num("$LUNITS"));
        EXPECT_EQ(db->luprec(), num("$LUPREC"));
        EXPECT_EQ(db->insunits(), num("$INSUNITS"));
        EXPECT_DOUBLE_EQ(db->tdupdate().julian(), num("$TDUPDATE"));
        // $HANDSEED is hex text read in base 16, e.g. "20000" gives 131072.
        EXPECT_EQ(db->handseed().value(), std::stoull(theirs["$HANDSEED"], nullptr, 16));
        // Splits the probe's comma-joined repr coordinates. The sscanf count must be 3, and the
        // extents are then compared with zero tolerance.
        auto point = [&](const char* v) {
            double x = 0, y = 0, z = 0;
            EXPECT_EQ(std::sscanf(theirs[v].c_str(), "%lf,%lf,%lf", &x, &y, &z), 3) << v;
            return AcGePoint3d(x, y, z);
        };
        EXPECT_TRUE(db->extmin().isEqualTo(point("$EXTMIN"), 0.0));
        EXPECT_TRUE(db->extmax().isEqualTo(point("$EXTMAX"), 0.0));
        AcDbLayerTableRecord* l = nullptr;
        ASSERT_EQ(acdbOpenObject(l, db->clayer(), AcDb::kForRead), Acad::eOk);
        const wchar_t* name = nullptr;
        l->getName(name);
        // The current layer's name is compared without regard to case.
        EXPECT_TRUE(equalsNoCase(name, wide(theirs["$CLAYER"])));
        l->close();
    }
}

// The compiled tags (points joined) of the entity with a handle, as ezdxf reads them.
const char* const kTagsProbe = R"(
import sys
from ezdxf.lldxf.tagger import ascii_tags_loader, tag_compiler
want = sys.argv[2].upper()
with open(sys.argv[1], encoding='utf-8', errors='surrogateescape') as f:
    tags = list(tag_compiler(iter(ascii_tags_loader(f))))
start = None
for i, t in enumerate(tags):
    if t.code == 0 and i + 1 < len(tags) and tags[i + 1].code == 5 and tags[i + 1].value.upper() == want:
        start = i
        break
i = start
print('%d|%s' % (tags[i].code, tags[i].value))
i += 1
while tags[i].code != 0:
    t = tags[i]
    if t.code == 1001:
        break
    v = t.value
    if isinstance(v, tuple) or hasattr(v, 'x'):
        v = ','.join(repr(float(c)) for c in v)
    print('%d|%s' % (t.code, v))
    i += 1
)";

// Our list in the same form, with entity names turned back into handles and the owner put
// back where the file has it.
std::vector<std::string> ourTags(AcDbDatabase& db, const char* handle) {
    // Prints each group of our acdbEntGet list as "code|value", dropping the -1 entity name. Text
    // is given as UTF-8, point codes as x,y,z with %.17g, and names as the referenced object's
    // handle in hex ("0" when it does not resolve). Shorts and longs are given as integers, and
    // any other kind as a real.
    AcDbObjectId id;
    EXPECT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(handle)), Acad::eOk);
    ads_name n;
    EXPECT_EQ(acdbGetAdsName(n, id), Acad::eOk);
    resbuf* list = acdbEntGet(n);
    std::vector<std::string> out;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
        int c = rb->restype;
        if (c == -1) continue;
        std::string v;
        if (mdlx::arx::groupValueOf(c) == mdlx::arx::GroupValue::Text) {
            v = utf8(rb->resval.rstring);
        } else if (mdlx::dxf::isPointCode(c)) {
            char b[128];
            std::snprintf(b, sizeof b, "%.17g,%.17g,%.17g", rb->resval.rpoint[0],
                          rb->resval.rpoint[1], rb->resval.rpoint[2]);
            v = b;
        } else if (mdlx::arx::groupValueOf(c) == mdlx::arx::GroupValue::Name) {
            AcDbObjectId ref;
            if (acdbGetObjectId(ref, rb->resval.rlname) == Acad::eOk)
                v = ref.handle().hex();
            else
                v = "0";
        } else if (mdlx::arx::groupValueOf(c) == mdlx::arx::GroupValue::Short) {
            v = std::to_string(rb->resval.rint);
        } else if (mdlx::arx::groupValueOf(c) == mdlx::arx::GroupValue::Long) {
            v = std::to_string(rb->resval.rlong);
        } else {
            char b[64];
            std::snprintf(b, sizeof b, "%.17g", rb->resval.rreal);
            v = b;
        }
        out.push_back(std::to_string(c) + "|" + v);
    }
    acutRelRb(list);
    return out;
}

// ezdxf's tags in the order the host gives them: the owner ahead of the handle when the
// object has no 102 groups.
std::vector<std::string> hostOrder(std::vector<std::string> tags) {
    // Moves the first 330 tag just ahead of the first 5 tag, unless some 102 group is present.
    // E.g. ["0|LINE", "5|8B", "330|1F", "100|AcDbEntity"] becomes ["0|LINE", "330|1F", "5|8B",
    // "100|AcDbEntity"]. If no 5 tag remains after the erase, the 330 tag is not put back.
    bool has102 = false;
    for (const std::string& t : tags) has102 = has102 || t.rfind("102|", 0) == 0;
    if (has102) return tags;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].rfind("330|", 0) == 0) {
            std::string owner = tags[i];
            tags.erase(tags.begin() + i);
            for (std::size_t k = 0; k < tags.size(); ++k) {
                if (tags[k].rfind("5|", 0) == 0) {
                    tags.insert(tags.begin() + k, owner);
                    break;
                }
            }
            break;
        }
    }
    return tags;
}

// Same code, and the same text or the same numbers (a 2D point equals ours with z 0).
bool sameTag(const std::string& ours, const std::string& theirs) {
    if (ours == theirs) return true;
    std::size_t a = ours.find('|'), b = theirs.find('|');
    // The codes must match before values are looked at; values then match by case-blind text or,
    // failing that, as comma-separated numbers.
    if (ours.substr(0, a) != theirs.substr(0, b)) return false;
    std::string x = ours.substr(a + 1), y = theirs.substr(b + 1);
    if (equalsNoCase(wide(x), wide(y))) return true;  // handles in either case
    std::vector<double> vx, vy;
    // One body parses both values; any part that is not entirely a number returns false at once,
    // so differing text never reaches the numeric compare. "1" and "1.0" match as numbers.
    for (auto [s, v] : {std::pair<std::string*, std::vector<double>*>{&x, &vx}, {&y, &vy}}) {
        std::istringstream in(*s);
        for (std::string part; std::getline(in, part, ',');) {
            char* end = nullptr;
            double d = std::strtod(part.c_str(), &end);
            if (*end) return false;
            v->push_back(d);
        }
    }
    if (vy.size() == 2 && vx.size() == 3 && vx[2] == 0.0) vx.pop_back();
    return vx == vy;
}

// Whether `tag`, of section `marker` (its `nth`) of an entity of `dxfType`, is a group the
// host treats by `rule` and holding the default: one it lists where the file leaves it out
// (kDefault), or one of the file that it leaves out (kOmit); see entity_layouts.h.
bool hostDefault(const std::string& dxfType, const std::string& marker, int nth,
                 const std::string& tag, mdlx::arx::SlotRule rule) {
    // Checks the slots of the section's layout with this code and rule; code 347 never counts as a
    // default. A slot value "0 0 1" is rewritten as "0,0,1" and compared through sameTag, so
    // "c|0,0,1.0" also matches.
    const mdlx::arx::EntityLayout* layout = mdlx::arx::findLayout(dxfType, marker, nth);
    if (layout == nullptr) return false;
    const int code = std::stoi(tag.substr(0, tag.find('|')));
    for (std::size_t s = 0; s < layout->count; ++s) {
        const mdlx::arx::LayoutSlot& slot = layout->slots[s];
        if (slot.code != code || slot.rule != rule || code == 347) continue;
        std::string value = slot.value;  // "x y z" for a point
        for (char& c : value)
            if (c == ' ') c = ',';
        if (sameTag(tag, std::to_string(code) + "|" + value)) return true;
    }
    return false;
}

// `tag` (a file's group) in the host's units: an angle that section `marker` (its `nth`) of an
// entity of `dxfType` gives in degrees is listed in radians within one turn.
std::string inHostUnits(const std::string& dxfType, const std::string& marker, int nth,
                        const std::string& tag) {
    // The tag comes back unchanged without a layout, without a slot for the code, for a slot not
    // marked as degrees, or when the value does not parse as a real. sameTag compares numbers by
    // value, so formatReal's digits need not match ourTags' %.17g.
    const mdlx::arx::EntityLayout* layout = mdlx::arx::findLayout(dxfType, marker, nth);
    if (layout == nullptr) return tag;
    const std::size_t bar = tag.find('|');
    const int code = std::stoi(tag.substr(0, bar));
    const int s = mdlx::arx::slotOfCode(*layout, code);
    if (s < 0 || !layout->slots[s].degrees) return tag;
    double degrees = 0;
    if (!mdlx::dxf::parseReal(tag.substr(bar + 1), degrees)) return tag;
    return tag.substr(0, bar + 1) + mdlx::dxf::formatReal(mdlx::arx::listedAngle(degrees));
}

// One entity to compare: the drawing, its handle in hex (the probe upper-cases it, so either case
// finds it), and a description for the trace.
struct EntityCase {
    const char* file;
    const char* handle;
    const char* what;
};

TEST_F(DbEzdxf, EntityDataListsAgreeGroupByGroup) {
    const EntityCase cases[] = {
        {"dxf/example_2018.dxf", "8B", "line with extended data"},
        {"dxf/example_2018.dxf", "8D", "lightweight polyline"},
        {"dxf/example_2018.dxf", "190", "block reference with attributes"},
        {"dxf/example_2018.dxf", "37E", "dimension"},
        {"dxf/example_2018.dxf", "24F", "hatch"},
        {"dxf/sample_AC1032_ascii.dxf", "28E", "point with extended data"},
        {"dxf/sample_AC1032_ascii.dxf", "704", "block reference with attributes"},
        {"dxf/sample_AC1032_ascii.dxf", "514", "dimension"},
    };
    for (const EntityCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.handle + " in " + c.file);
        std::string file = corpusFile(c.file);
        auto db = readDrawing(file);
        ASSERT_NE(db, nullptr);
        std::vector<std::string> mine = ourTags(*db, c.handle);
        std::vector<std::string> theirs;
        std::istringstream in(runEzdxf(kTagsProbe, {file, c.handle}));
        for (std::string line; std::getline(in, line);) theirs.push_back(line);
        theirs = hostOrder(theirs);
        // The host adds the space and layout of layout entities the file may leave out.
        std::vector<std::string> filtered;
        for (const std::string& t : mine) {
            // Our 67 and 410 groups are dropped only when no ezdxf tag has the same code anywhere
            // in the list.
            bool added = (t.rfind("67|", 0) == 0 || t.rfind("410|", 0) == 0);
            bool inFile = false;
            for (const std::string& u : theirs)
                inFile = inFile || u.substr(0, u.find('|')) == t.substr(0, t.find('|'));
            if (added && !inFile) continue;
            filtered.push_back(t);
        }
        // Walked in step; where the file and the host differ on a default (the host fills it
        // in, or leaves it out), that group is passed over on its side.
        std::string type, marker;
        // type comes from the 0 group and marker from the latest matched 100 group. sections
        // counts each marker, so nth is the index of the current occurrence (0 for the first), and
        // findLayout needs all three.
        std::map<std::string, int> sections;
        int nth = 0;
        std::size_t i = 0, j = 0;
        while (i < filtered.size() && j < theirs.size()) {
            const std::string& t = filtered[i];
            if (t.rfind("0|", 0) == 0) type = t.substr(2);
            // ezdxf's tag is first put in host units so a file angle in degrees can meet ours in
            // radians. Failing a match, our extra default is skipped, then ezdxf's omitted
            // default, and otherwise the walk stops with a failure.
            if (sameTag(t, inHostUnits(type, marker, nth, theirs[j]))) {
                // nth takes the count before the increment, e.g. the first "100|AcDbEntity" gives
                // nth 0 and a second one would give 1.
                if (t.rfind("100|", 0) == 0) nth = sections[marker = t.substr(4)]++;
                ++i, ++j;
            } else if (hostDefault(type, marker, nth, t, mdlx::arx::SlotRule::kDefault)) {
                ++i;
            } else if (hostDefault(type, marker, nth, theirs[j], mdlx::arx::SlotRule::kOmit)) {
                ++j;
            } else {
                ADD_FAILURE() << "#" << i << " ours " << t << " ezdxf " << theirs[j];
                break;
            }
        }
        // Groups left on either side after the walk pass only if they are defaults of their kind
        // under the last section seen.
        for (; i < filtered.size(); ++i)
            EXPECT_TRUE(hostDefault(type, marker, nth, filtered[i], mdlx::arx::SlotRule::kDefault))
                << "ours " << filtered[i];
        for (; j < theirs.size(); ++j)
            EXPECT_TRUE(hostDefault(type, marker, nth, theirs[j], mdlx::arx::SlotRule::kOmit))
                << "ezdxf " << theirs[j];
        // Extended data comes only on request, all applications or one.
        AcDbObjectId id;
        ASSERT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(c.handle)), Acad::eOk);
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
        // With no argument xData returns every application's data, headed by a 1001 application
        // name. Asking for that first name alone must give a list headed by the same name. Both
        // lists are released with acutRelRb, the full one even when null.
        resbuf* all = obj->xData();
        if (all != nullptr) {
            EXPECT_EQ(all->restype, 1001);
            resbuf* one = obj->xData(all->resval.rstring);
            ASSERT_NE(one, nullptr);
            EXPECT_EQ(std::wstring(one->resval.rstring), std::wstring(all->resval.rstring));
            acutRelRb(one);
        }
        acutRelRb(all);
        obj->close();
    }
}

}  // namespace
}  // namespace mdlx::test

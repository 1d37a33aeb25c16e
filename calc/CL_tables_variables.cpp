// The header variable comparison: the variable selection file (its header, comments and
// names), the aliases users may write for some names, and the 173 known variables, each
// read from both drawings with the database accessor of its name and compared by its kind.
//
// Problems with the file (no file chosen, missing, wrong header, unknown names) are
// warnings and never stop the job; failing host calls are internal errors.
#include <cwchar>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/entities/entity.h"
#include "calc/CL_tables.h"
#include "win/crt_stdio.h"

namespace {

// Internal errors raised through CL_TABLES_ERROR in this file are numbered from this base, apart
// from the symbol table comparisons, which count from their own base.
constexpr int kCheckBase = 2000;

// The first token of the selection file must equal this text, with letters folded by SameText. It
// stays within kMaxToken characters, because a longer header would be cut by ReadToken and could
// never match.
const wchar_t* const kHeader = L"OstelMirandolexVarfile2.0";

// Tokens longer than this are cut; the rest is read as the next token.
constexpr int kMaxToken = 30;

// Unknown names reported one by one before a single "maximum reached" message.
constexpr int kReportedUnknown = 3;

// Compares one variable of the two drawings; false after an internal error.
using VariableCompare = bool (*)(AcDbDatabase* o, AcDbDatabase* n, bool& same);

// The name is the accessor's own name, turned into text by the KV_ macros. Lookup folds letters,
// so a file may write it in any case.
struct KnownVariable {
    const wchar_t* name;
    VariableCompare compare;
};

// The token is a word a user may write in the file. The name must match an entry of
// kKnownVariables under SameText folding, or the aliased word would still be reported as unknown.
struct Alias {
    const wchar_t* token;
    const wchar_t* name;
};

// An alias is applied before lookup, and the replaced text is what the report lists: a file line
// "time" yields a CHANGED or UNCHANGED line for "usrtimer". A token matching no alias passes
// unchanged.
const Alias kAliases[] = {
    {L"cmlstyle", L"cmlstyleid"},
    {L"delobj", L"delusedobj"},
    {L"hyperlinkbase", L"getHyperlinkBase"},
    {L"intersectioncolor", L"intersectcolor"},
    {L"intersectiondisplay", L"intersectdisplay"},
    {L"lwdisplay", L"lineWeightDisplay"},
    {L"obscuredltype", L"obscuredLineType"},
    {L"pellipse", L"plineellipse"},
    {L"projectname", L"getProjectName"},
    {L"proxygraphics", L"saveproxygraphics"},
    {L"time", L"usrtimer"},
};

// Both parts are compared with ==, not SameReal, so dates equal only to the exact fraction of a
// day.
bool SameDate(const AcDbDate& a, const AcDbDate& b) {
    return a.julianDay() == b.julianDay() && a.julianFraction() == b.julianFraction();
}

// A text the database hands over as a new copy: absent (null) equals only absent.
bool SameAllocatedText(AcDbDatabase* o, AcDbDatabase* n,
                       Acad::ErrorStatus (AcDbDatabase::*read)(wchar_t*&) const, bool& same) {
    // Each buffer returned by the read belongs to this function and is freed on every path after
    // it was filled.
    wchar_t* oldText = nullptr;
    wchar_t* newText = nullptr;
    // When the old read fails, nothing has been allocated yet, so there is nothing to free.
    if ((o->*read)(oldText) != Acad::eOk) return CL_TABLES_ERROR();
    if ((n->*read)(newText) != Acad::eOk) {
        if (oldText) acutDelBuffer(oldText);
        return CL_TABLES_ERROR();
    }
    // SameText treats null as the empty text, so the null test is what makes an absent text differ
    // from an empty one.
    same = (!oldText) == (!newText) && SameText(oldText, newText);
    if (oldText) acutDelBuffer(oldText);
    if (newText) acutDelBuffer(newText);
    return true;
}

// One entry of the known-variable table per comparison kind.
#define KV_EQUAL(acc)                                             \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = o->acc() == n->acc(), true;                \
        }                                                         \
    }
// As in KV_EQUAL, L"" #acc turns the accessor name into the wide entry name. The comma expression
// stores the result in s and answers true, since these reads report no failure.
#define KV_REAL(acc)                                              \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = SameReal(o->acc(), n->acc()), true;        \
        }                                                         \
    }
#define KV_COLOR(acc)                                             \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = SameColorIndex(o->acc(), n->acc()), true;  \
        }                                                         \
    }
#define KV_POINT2(acc)                                            \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = SamePoint2d(o->acc(), n->acc()), true;     \
        }                                                         \
    }
#define KV_POINT3(acc)                                            \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = SamePoint3d(o->acc(), n->acc()), true;     \
        }                                                         \
    }
#define KV_DATE(acc)                                              \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = SameDate(o->acc(), n->acc()), true;        \
        }                                                         \
    }
// Unlike the other kinds, this passes on SameRecordName's answer, so a record that cannot be
// opened, named or closed stops the listed comparison as an internal error.
#define KV_RECORD(acc)                                            \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return SameRecordName(o->acc(), n->acc(), s);         \
        }                                                         \
    }
#define KV_TEXT(acc)                                              \
    {                                                             \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) { \
            return s = SameText(o->acc(), n->acc()), true;        \
        }                                                         \
    }
// The entry name keeps the accessor's "get" prefix, so a file must write getHyperlinkBase or
// getProjectName, or the aliases hyperlinkbase and projectname.
#define KV_ALLOCATED(acc)                                          \
    {                                                              \
        L"" #acc, [](AcDbDatabase* o, AcDbDatabase* n, bool& s) {  \
            return SameAllocatedText(o, n, &AcDbDatabase::acc, s); \
        }                                                          \
    }

// clang-format off
const KnownVariable kKnownVariables[] = {
    // On/off values.
    KV_EQUAL(angdir), KV_EQUAL(attreq), KV_EQUAL(blipmode), KV_EQUAL(dimalt), KV_EQUAL(dimaso), KV_EQUAL(dimlim),
    KV_EQUAL(dimsah), KV_EQUAL(dimsd1), KV_EQUAL(dimsd2), KV_EQUAL(dimse1), KV_EQUAL(dimse2), KV_EQUAL(dimsho),
    KV_EQUAL(dimsoxd), KV_EQUAL(dimtih), KV_EQUAL(dimtix), KV_EQUAL(dimtofl), KV_EQUAL(dimtoh), KV_EQUAL(dimtol),
    KV_EQUAL(dimupt), KV_EQUAL(dispSilh), KV_EQUAL(fillmode), KV_EQUAL(limcheck), KV_EQUAL(lineWeightDisplay),
    KV_EQUAL(mirrtext), KV_EQUAL(oleStartUp), KV_EQUAL(orthomode), KV_EQUAL(plineEllipse), KV_EQUAL(plinegen),
    KV_EQUAL(psltscale), KV_EQUAL(qtextmode), KV_EQUAL(regenmode), KV_EQUAL(skpoly), KV_EQUAL(splframe),
    KV_EQUAL(tilemode), KV_EQUAL(usrtimer), KV_EQUAL(visretain), KV_EQUAL(xrefEditEnabled), KV_EQUAL(worldview),
    // 16-bit integers.
    KV_EQUAL(attmode), KV_EQUAL(aunits), KV_EQUAL(auprec), KV_EQUAL(cmljust), KV_EQUAL(delUsedObj), KV_EQUAL(dragmode),
    KV_EQUAL(isolines), KV_EQUAL(lunits), KV_EQUAL(luprec), KV_EQUAL(maxactvp), KV_EQUAL(pdmode),
    KV_EQUAL(saveproxygraphics), KV_EQUAL(shadedge), KV_EQUAL(shadedif), KV_EQUAL(splinesegs), KV_EQUAL(splinetype),
    KV_EQUAL(surftab1), KV_EQUAL(surftab2), KV_EQUAL(surftype), KV_EQUAL(surfu), KV_EQUAL(surfv), KV_EQUAL(treedepth),
    KV_EQUAL(unitmode), KV_EQUAL(useri1), KV_EQUAL(useri2), KV_EQUAL(useri3), KV_EQUAL(useri4), KV_EQUAL(useri5),
    // 8-bit values and colour numbers.
    KV_EQUAL(haloGap), KV_EQUAL(hideText), KV_EQUAL(intersectDisplay), KV_EQUAL(obscuredLineType), KV_EQUAL(sortEnts),
    KV_EQUAL(intersectColor), KV_EQUAL(obscuredColor),
    // Integer dimension variables.
    KV_EQUAL(dimadec), KV_EQUAL(dimaltd), KV_EQUAL(dimalttd), KV_EQUAL(dimalttz), KV_EQUAL(dimaltu), KV_EQUAL(dimaltz),
    KV_EQUAL(dimatfit), KV_EQUAL(dimaunit), KV_EQUAL(dimazin), KV_EQUAL(dimdec), KV_EQUAL(dimfrac), KV_EQUAL(dimjust),
    KV_EQUAL(dimlunit), KV_EQUAL(dimlwd), KV_EQUAL(dimlwe), KV_EQUAL(dimtad), KV_EQUAL(dimtdec), KV_EQUAL(dimtmove),
    KV_EQUAL(dimtolj), KV_EQUAL(dimtzin), KV_EQUAL(dimzin),
    // Enumerations and the decimal separator.
    KV_EQUAL(insunits), KV_EQUAL(measurement), KV_EQUAL(celweight), KV_EQUAL(dimdsep),
    // Reals.
    KV_REAL(angbase), KV_REAL(celtscale), KV_REAL(chamfera), KV_REAL(chamferb), KV_REAL(chamferc), KV_REAL(chamferd),
    KV_REAL(cmlscale), KV_REAL(dimaltf), KV_REAL(dimaltrnd), KV_REAL(dimasz), KV_REAL(dimcen), KV_REAL(dimdle),
    KV_REAL(dimdli), KV_REAL(dimexe), KV_REAL(dimexo), KV_REAL(dimgap), KV_REAL(dimlfac), KV_REAL(dimrnd),
    KV_REAL(dimscale), KV_REAL(dimtfac), KV_REAL(dimtm), KV_REAL(dimtp), KV_REAL(dimtsz), KV_REAL(dimtvp), KV_REAL(dimtxt),
    KV_REAL(elevation), KV_REAL(facetres), KV_REAL(filletrad), KV_REAL(ltscale), KV_REAL(pdsize), KV_REAL(plinewid),
    KV_REAL(sketchinc), KV_REAL(textsize), KV_REAL(thickness), KV_REAL(tracewid), KV_REAL(userr1), KV_REAL(userr2),
    KV_REAL(userr3), KV_REAL(userr4), KV_REAL(userr5),
    // Colours.
    KV_COLOR(cecolor), KV_COLOR(dimclrd), KV_COLOR(dimclre), KV_COLOR(dimclrt),
    // Points and vectors.
    KV_POINT2(limmax), KV_POINT2(limmin),
    KV_POINT3(extmax), KV_POINT3(extmin), KV_POINT3(insbase), KV_POINT3(ucsorg), KV_POINT3(ucsxdir), KV_POINT3(ucsydir),
    // Dates, compared exactly.
    KV_DATE(tdcreate), KV_DATE(tducreate), KV_DATE(tdindwg), KV_DATE(tdupdate), KV_DATE(tduupdate), KV_DATE(tdusrtimer),
    // References, by the name of what they refer to.
    KV_RECORD(celtype), KV_RECORD(clayer), KV_RECORD(dimstyle), KV_RECORD(dimtxsty), KV_RECORD(textstyle),
    KV_RECORD(ucsBase), KV_RECORD(ucsname), KV_RECORD(dimldrblk), KV_RECORD(dimblk), KV_RECORD(dimblk1), KV_RECORD(dimblk2),
    {L"cmlstyleID", [](AcDbDatabase* o, AcDbDatabase* n, bool& s) {
         // The current multiline style lives in a dictionary, not a symbol table, so it goes
         // through SameMlineStyleName instead of KV_RECORD.
         return SameMlineStyleName(o->cmlstyleID(), n->cmlstyleID(), s);
     }},
    // The handle seed.
    KV_EQUAL(handseed),
    // Texts.
    KV_TEXT(dimapost), KV_TEXT(dimpost), KV_ALLOCATED(getHyperlinkBase), KV_ALLOCATED(getProjectName),
};
// clang-format on

#undef KV_EQUAL
#undef KV_REAL
#undef KV_COLOR
#undef KV_POINT2
#undef KV_POINT3
#undef KV_DATE
#undef KV_RECORD
#undef KV_TEXT
#undef KV_ALLOCATED

// Adding or removing an entry must update this count along with the file's own description.
static_assert(sizeof kKnownVariables / sizeof kKnownVariables[0] == 173, "the known variables");

// The search is linear and the first match wins, so a later entry with a name equal under folding
// could never be reached.
const KnownVariable* FindVariable(const wchar_t* name) {
    for (const KnownVariable& v : kKnownVariables)
        if (SameText(v.name, name)) return &v;
    return nullptr;
}

// Replaces an alias token by the name it stands for.
void ApplyAlias(wchar_t* token) {
    for (const Alias& a : kAliases) {
        if (SameText(a.token, token)) {
            // The alias name overwrites the token in place, bounded by the token buffer including
            // its terminator. The longest alias name, "lineWeightDisplay", fits well within that
            // bound.
            swprintf(token, kMaxToken + 1, L"%s", a.name);
            return;
        }
    }
}

// The next whitespace-delimited token (at most kMaxToken characters); false at the end.
bool ReadToken(FILE* file, wchar_t (&token)[kMaxToken + 1]) {
    // The width 30 in the format must equal kMaxToken. A 35-character word comes back as a
    // 30-character token and then a 5-character token, each looked up on its own.
    return fwscanf(file, L"%30s", token) == 1;
}

// Skips the rest of a comment line, its line break included.
void SkipLine(FILE* file) {
    // Reading stops at the line break, which is consumed, or at the end of the file.
    for (wint_t c = fgetwc(file); c != WEOF && c != L'\n'; c = fgetwc(file)) {
    }
}

// Reports an unknown name; after the third, one last message and then silence.
void ReportUnknown(const wchar_t* token, const wchar_t* varFile, int& unknownCount) {
    // The count is kept per comparison run. Calls 1 to 3 each write a full message, call 4 writes
    // the "Maximum reached" notice, and calls from 5 on write nothing.
    ++unknownCount;
    if (unknownCount <= kReportedUnknown) {
        // The 64 extra characters leave room for the fixed wording. swprintf stops at the buffer
        // size rather than writing past it.
        std::wstring text(64 + std::wcslen(token) + std::wcslen(varFile), L'\0');
        swprintf(&text[0], text.size(),
                 L"Skipped unknown variable %s \nin variable selection file %s.\n\n", token,
                 varFile);
        AppendMessage(text.c_str());
    } else if (unknownCount == kReportedUnknown + 1) {
        AppendMessage(L"Maximum reached. Additional unknown variables will not be reported.\n\n");
    }
}

// The names of the file after its header, compared in file order.
bool CompareListedVariables(FILE* file, const wchar_t* varFile, TableCounts& counts) {
    int unknownCount = 0;
    wchar_t token[kMaxToken + 1];
    while (ReadToken(file, token)) {
        // Only a token that begins with ';' starts a comment; the rest of its line, this token's
        // remainder included, is skipped. A ';' inside a word, as in "angdir;x", is part of an
        // unknown name.
        if (token[0] == L';') {
            SkipLine(file);
            continue;
        }
        ApplyAlias(token);
        const KnownVariable* variable = FindVariable(token);
        // An unknown name is only a warning, and the walk carries on with the next token.
        if (!variable) {
            ReportUnknown(token, varFile, unknownCount);
            continue;
        }
        bool same = false;
        // An internal error stops the list at once. The counts gathered so far are dropped, and no
        // Tables row is written.
        if (!variable->compare(pOldDatabase, pNewDatabase, same)) return false;
        // A name listed twice, directly or through an alias, is compared and counted twice.
        ReportCompared(token, same, counts);
    }
    return true;
}

}  // namespace

bool CompareVariables() {
    WriteSectionHeading(L"VARIABLES");
    std::wstring varFile;
    // Failing to read the setting is an internal error. An empty value means no file was chosen,
    // so the section only says it was not checked and no Tables row is written.
    if (!SH_ReadString(L"VarFile", varFile)) return CL_TABLES_ERROR();
    if (varFile.empty()) {
        fwprintf(pTableReport, L";Not checked\n");
        return true;
    }
    // A file that cannot be opened is a warning, and the job goes on without a Variables row.
    FILE* file = _wfopen(varFile.c_str(), L"r");
    if (!file) {
        AppendMessage(
            L"Cannot open variable file. Check your preferences.\nVariables are not checked.\n\n");
        return true;
    }
    wchar_t header[kMaxToken + 1];
    // The header must be the very first token, so a comment line before it also fails this test.
    if (!ReadToken(file, header) || !SameText(header, kHeader)) {
        AppendMessage(
            L"Variable file does not start with required header.\nVariables are not checked.\n\n");
        // A bad header is only a warning, but failing to close the stream is still an internal
        // error.
        if (!CloseStream(file)) return CL_TABLES_ERROR();
        return true;
    }
    TableCounts counts;
    bool ok = CompareListedVariables(file, varFile.c_str(), counts);
    // A close failure is reported only when the comparison succeeded, so a failure already
    // reported is not reported twice.
    if (!CloseStream(file) && ok) return CL_TABLES_ERROR();
    if (!ok) return false;
    // Every listed variable exists in both drawings, so added and deleted are always written as
    // zero.
    WriteTablesRow(L"Variables", 0, counts.changed, 0, counts.unchanged);
    return true;
}

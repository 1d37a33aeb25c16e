// The system variable table and the acedGetVar / acedSetVar calls over it.
#include "arx/editor/sysvars_internal.h"

#include <map>

#include "arx/documents/documents.h"
#include "arx/lisp/resbuf_internal.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"

namespace mdlx::arx::sysvars {
namespace {

// One table entry. Only the member that matches `type` is used; the others keep their zero or
// empty defaults.
struct Var {
    Var() = default;
    Var(short t, bool ro) : type(t), readOnly(ro) {}
    short type = RTSHORT;  // RTSHORT, RTSTR, RTREAL, RT3DPOINT
    bool readOnly = false;
    short intValue = 0;
    double realValue = 0.0;
    double point[3] = {0, 0, 0};
    std::wstring text;
};

Var shortVar(short v, bool ro = false) {
    Var x(RTSHORT, ro);
    x.intValue = v;
    return x;
}
Var textVar(const wchar_t* v, bool ro = false) {
    Var x(RTSTR, ro);
    x.text = v;
    return x;
}
Var realVar(double v, bool ro = false) {
    Var x(RTREAL, ro);
    x.realValue = v;
    return x;
}
Var pointVar(double x0, double y0, double z0, bool ro = false) {
    Var x(RT3DPOINT, ro);
    x.point[0] = x0;
    x.point[1] = y0;
    x.point[2] = z0;
    return x;
}

// A fresh table is built for each reset. TEMPPREFIX is the only entry taken from the
// configuration; the rest are fixed.
std::map<std::wstring, Var> defaults(const hoststate::Config& cfg) {
    return {
        {L"ACADVER", textVar(L"22.0", true)},
        {L"ATTREQ", shortVar(1)},
        {L"BACKZ", realVar(0.0, true)},
        {L"CLAYER", textVar(L"0")},
        {L"CMDACTIVE", shortVar(0, true)},
        {L"CMDECHO", shortVar(1)},
        {L"CVPORT", shortVar(2)},
        {L"DBMOD", shortVar(0, true)},
        {L"DWGNAME", textVar(L"", true)},
        {L"DWGPREFIX", textVar(L"", true)},
        {L"EXPERT", shortVar(0)},
        {L"FILEDIA", shortVar(1)},
        {L"FRONTZ", realVar(0.0, true)},
        {L"HIGHLIGHT", shortVar(1)},
        {L"LENSLENGTH", realVar(50.0, true)},
        {L"LTSCALE", realVar(1.0)},
        {L"MENUECHO", shortVar(0)},
        {L"NOMUTT", shortVar(0)},
        {L"OSMODE", shortVar(4133)},
        {L"PROXYNOTICE", shortVar(1)},
        {L"REGENMODE", shortVar(1)},
        {L"SDI", shortVar(0)},
        {L"SORTENTS", shortVar(127)},
        {L"TARGET", pointVar(0, 0, 0, true)},
        {L"TEMPPREFIX", textVar(cfg.tempPrefix.c_str(), true)},
        {L"TILEMODE", shortVar(1)},
        {L"VIEWCTR", pointVar(0, 0, 0, true)},
        {L"VIEWDIR", pointVar(0, 0, 1, true)},
        {L"VIEWMODE", shortVar(0, true)},
        {L"VIEWSIZE", realVar(10.0, true)},
        {L"VIEWTWIST", realVar(0.0, true)},
        {L"XLOADCTL", shortVar(2)},
    };
}

std::map<std::wstring, Var>& table() {
    // Built from a default Config on first use, so lookups work before any reset has run.
    static std::map<std::wstring, Var> vars = defaults(hoststate::Config{});
    return vars;
}

const bool registered =
    (hoststate::registerReset(20, [](const hoststate::Config& cfg) { table() = defaults(cfg); }), true);

// Keys are stored upper-case and the name is upper-cased, so "clayer" finds CLAYER. A null name
// yields null.
Var* find(const wchar_t* name) {
    if (!name) return nullptr;
    auto it = table().find(upperAscii(name));
    return it == table().end() ? nullptr : &it->second;
}

std::vector<DocumentProvider>& providers() {
    static std::vector<DocumentProvider> list;
    return list;
}

// Variables that follow the current document.
void refreshDocumentVars(const wchar_t* name) {
    // Providers run only for a named lookup, each receiving the upper-case name. The drawing name
    // variables below are recomputed on every call.
    if (name != nullptr) {
        std::wstring upper = upperAscii(name);
        for (DocumentProvider p : providers()) p(upper);
    }
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    std::wstring file = doc ? doc->fileName() : L"";
    // The cut is at the last backslash or slash. "C:\work\a.dwg" gives DWGPREFIX "C:\work\" and
    // DWGNAME "a.dwg". A name without a folder leaves DWGPREFIX empty, and no document leaves both
    // empty.
    size_t cut = file.find_last_of(L"\\/");
    table()[L"DWGPREFIX"].text = cut == std::wstring::npos ? L"" : file.substr(0, cut + 1);
    table()[L"DWGNAME"].text = cut == std::wstring::npos ? file : file.substr(cut + 1);
}

}  // namespace

// Host access ignores readOnly. The value is cast to short here with no range check, unlike
// acedSetVar.
bool setInt(const std::wstring& name, int value) {
    Var* v = find(name.c_str());
    if (!v || v->type != RTSHORT) return false;
    v->intValue = static_cast<short>(value);
    return true;
}

bool setText(const std::wstring& name, const std::wstring& value) {
    Var* v = find(name.c_str());
    if (!v || v->type != RTSTR) return false;
    v->text = value;
    return true;
}

// Document-following values are refreshed first. An unknown name or a non-short variable reads as
// 0.
int getInt(const std::wstring& name) {
    refreshDocumentVars(name.c_str());
    Var* v = find(name.c_str());
    return v && v->type == RTSHORT ? v->intValue : 0;
}

// Same refresh as getInt. An unknown name or a non-text variable reads as "".
std::wstring getText(const std::wstring& name) {
    refreshDocumentVars(name.c_str());
    Var* v = find(name.c_str());
    return v && v->type == RTSTR ? v->text : L"";
}

bool setReal(const std::wstring& name, double value) {
    Var* v = find(name.c_str());
    if (!v || v->type != RTREAL) return false;
    v->realValue = value;
    return true;
}

bool setPoint(const std::wstring& name, const double value[3]) {
    Var* v = find(name.c_str());
    if (!v || v->type != RT3DPOINT) return false;
    for (int i = 0; i < 3; ++i) v->point[i] = value[i];
    return true;
}

// Providers accumulate and are called in the order added. A reset does not clear this list.
void addDocumentProvider(DocumentProvider provider) {
    providers().push_back(provider);
}

std::vector<std::wstring> names() {
    std::vector<std::wstring> out;
    for (auto& entry : table()) out.push_back(entry.first);
    return out;
}

}  // namespace mdlx::arx::sysvars

int acedGetVar(const wchar_t* name, resbuf* result) {
    using namespace mdlx::arx::sysvars;
    if (mdlx::fault::shouldFail("acedGetVar")) return RTERROR;
    // The refresh runs even before the name is known to exist, so providers are called for unknown
    // names too.
    refreshDocumentVars(name);
    Var* v = find(name);
    if (!v || !result) return RTERROR;
    result->restype = v->type;
    switch (v->type) {
        case RTSHORT:
            result->resval.rint = v->intValue;
            break;
        case RTREAL:
            result->resval.rreal = v->realValue;
            break;
        case RT3DPOINT:
            for (int i = 0; i < 3; ++i) result->resval.rpoint[i] = v->point[i];
            break;
        case RTSTR:
            // The caller receives a new copy of the text, not the table's own storage.
            result->resval.rstring = mdlx::arx::dupText(v->text.c_str());
            break;
    }
    return RTNORM;
}

int acedSetVar(const wchar_t* name, const resbuf* value) {
    using namespace mdlx::arx::sysvars;
    if (mdlx::fault::shouldFail("acedSetVar")) return RTERROR;
    Var* v = find(name);
    // Module access honours readOnly, unlike the host's set* calls.
    if (!v || !value || v->readOnly) return RTERROR;
    switch (v->type) {
        case RTSHORT:
            if (value->restype == RTSHORT) {
                v->intValue = value->resval.rint;
            } else if (value->restype == RTLONG && value->resval.rlong >= -32768 &&
                       value->resval.rlong <= 32767) {
                v->intValue = static_cast<short>(value->resval.rlong);
            } else {
                return RTERROR;
            }
            return RTNORM;
        case RTREAL:
            if (value->restype == RTREAL)
                v->realValue = value->resval.rreal;
            else if (value->restype == RTSHORT)
                v->realValue = value->resval.rint;
            else
                return RTERROR;
            return RTNORM;
        case RT3DPOINT:
            // An RTPOINT value is accepted as well; all three coordinates are read from rpoint
            // either way.
            if (value->restype != RT3DPOINT && value->restype != RTPOINT) return RTERROR;
            for (int i = 0; i < 3; ++i) v->point[i] = value->resval.rpoint[i];
            return RTNORM;
        case RTSTR:
            // A null text is refused, so the table never copies from a null pointer.
            if (value->restype != RTSTR || !value->resval.rstring) return RTERROR;
            v->text = value->resval.rstring;
            return RTNORM;
    }
    // Reached only for a table entry whose type is none of the four handled above.
    return RTERROR;
}

// Building result drawings: the new document, its empty save into the job directory, its
// view, the overlaid and bound markups, and what the driver's legend reads.
//
// Every change after the empty save lies between pushDbmod and popDbmod, so the document's
// modification flag stays as the save left it; every lock, pushed flag and disabled undo
// recording is undone on the way out, also after a failure.
#include "UI_result.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Shared/SH_registry.h"
#include "UI_open.h"
#include "UI_overlay.h"
#include "UI_status.h"
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/lisp/lisp.h"
#include "arx/editor/sysvars.h"
#include "arx/tables/records.h"
#include "arx/editor/ui_services.h"
#include "arx/view/view.h"
#include "arx/xref/xref.h"
#include "mfc/document.h"
#include "mfc/extension_module.h"
#include "win/crt_dir.h"
#include "win/crt_stdio.h"
#include "win/crt_string.h"

namespace {

const int kCheckBase = 3000;

struct Markup {
    const wchar_t* code;
    const wchar_t* file;     // the difference drawing in the job directory
    const wchar_t* block;    // the markup block after the bind
    const wchar_t* setting;  // its colour
};

// In the order the binds are done.
const Markup kMarkups[] = {
    {L"OUN", L"MDLX_OUN.DWG", L"MDLX_OUN", L"ViewUnoColor"},
    {L"OCH", L"MDLX_OCH.DWG", L"MDLX_OCH", L"ViewChoColor"},
    {L"ODL", L"MDLX_ODL.DWG", L"MDLX_ODL", L"ViewDelColor"},
    {L"NUN", L"MDLX_NUN.DWG", L"MDLX_NUN", L"ViewUnnColor"},
    {L"NCH", L"MDLX_NCH.DWG", L"MDLX_NCH", L"ViewChnColor"},
    {L"NAD", L"MDLX_NAD.DWG", L"MDLX_NAD", L"ViewAddColor"},
};

// The colour symbols the driver's legend reads, in the order they are set.
const struct {
    const wchar_t* setting;
    const wchar_t* symbol;
} kColorSymbols[] = {
    {L"ViewDelColor", L"mdlx_clr_odl"}, {L"ViewChoColor", L"mdlx_clr_och"},
    {L"ViewUnoColor", L"mdlx_clr_oun"}, {L"ViewAddColor", L"mdlx_clr_nad"},
    {L"ViewChnColor", L"mdlx_clr_nch"}, {L"ViewUnnColor", L"mdlx_clr_nun"},
};

const wchar_t* const kCustomEntitiesText =
    L"Bind command failed due to problems with Custom Entities\n(also known as proxies or "
    L"zombies). Possible solutions:\n1) Make sure the ARX for the Custom Entities can be "
    L"found.\n2) Make a copy of your drawings without the Custom Entities\n   and compare "
    L"these.\n3) Inspect the Temporary Drawings and Reports (these are okay) instead\n   of "
    L"the Result drawings shown in Acad (these are probably corrupted).";

const Markup* FindMarkup(const std::wstring& code) {
    for (const Markup& m : kMarkups)
        if (code == m.code) return &m;
    return nullptr;
}

// The codes of a list, three letters each with one separator after each.
template <class Visit>
void ForEachCode(const std::wstring& codes, Visit visit) {
    for (std::size_t i = 0; i + 3 <= codes.size(); i += 4) visit(codes.substr(i, 3));
}

bool Exists(const std::wstring& path) {
    return _waccess(path.c_str(), 0) == 0;
}

// The codes of `codes`, in their order, whose difference drawing the job directory holds.
std::wstring KeptCodes(const wchar_t* codes) {
    std::wstring kept;
    ForEachCode(codes, [&kept](const std::wstring& code) {
        if (Exists(currentJobDirectory + L"MDLX_" + code + L".DWG")) kept += code + L" ";
    });
    return kept;
}

bool ReadShortVar(const wchar_t* name, short* value) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return UI_OPEN_ERROR();
    *value = rb.resval.rint;
    return true;
}

bool ReadRealVar(const wchar_t* name, double* value) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return UI_OPEN_ERROR();
    *value = rb.resval.rreal;
    return true;
}

bool ReadPointVar(const wchar_t* name, ads_point value) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) return UI_OPEN_ERROR();
    for (int i = 0; i < 3; ++i) value[i] = rb.resval.rpoint[i];
    return true;
}

// From one coordinate system (0 WCS, 1 UCS, 2 DCS) to another, as a point.
bool Trans(const ads_point in, short from, short to, ads_point out) {
    resbuf rbFrom{}, rbTo{};
    rbFrom.restype = RTSHORT;
    rbFrom.resval.rint = from;
    rbTo.restype = RTSHORT;
    rbTo.resval.rint = to;
    if (acedTrans(in, &rbFrom, &rbTo, 0, out) != RTNORM) return UI_OPEN_ERROR();
    return true;
}

const short kWcs = 0, kUcs = 1, kDcs = 2;

// A point of the extents file: three little-endian doubles.
AcGePoint3d PointOf(const unsigned char* bytes) {
    double xyz[3];
    for (int i = 0; i < 3; ++i) {
        std::uint64_t bits = 0;
        for (int b = 7; b >= 0; --b) bits = (bits << 8) | bytes[i * 8 + b];
        std::memcpy(&xyz[i], &bits, sizeof bits);
    }
    return AcGePoint3d(xyz[0], xyz[1], xyz[2]);
}

// The host's marker of a drawing without extents: its stored extents run from 1e20 down to
// -1e20. A record of such drawings frames nothing.
bool HoldsExtents(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    for (double v : {p1.x, p1.y, p2.x, p2.y})
        if (!(std::fabs(v) < 1e20)) return false;
    return true;
}

// The view of the extents the compare job stored; a missing or short file is told and the
// view stays as it is. *zoomLater is set when the record frames nothing (drawings whose
// extents were never stored): the view is then fitted to the markups once they are bound.
// False only after an internal error.
bool ViewJobExtents(bool* zoomLater) {
    const std::wstring path = currentJobDirectory + L"MDLX_EXT.DAT";
    unsigned char records[2][24];
    FILE* file = _wfopen(path.c_str(), L"rb");
    bool read = file != nullptr;
    if (file) {
        read = fread(records[0], 24, 1, file) == 1 && fread(records[1], 24, 1, file) == 1;
        read = fclose(file) == 0 && read;
    }
    if (!read) {
        ErrorBox(
            L"Cannot open or read file with EXTENTS information.\nIf needed use ZOOM "
            L"EXTENTS.");
        return true;
    }
    const AcGePoint3d p1 = PointOf(records[0]), p2 = PointOf(records[1]);
    *zoomLater = !HoldsExtents(p1, p2);
    return *zoomLater || SetViewToBox(p1, p2);
}

// Names the new document by saving it empty into the job directory; a save that fails is
// told, and the document keeps its default name.
bool NameByEmptySave(AcApDocument* doc) {
    if (acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk)
        return UI_OPEN_ERROR();
    doc->pushDbmod();
    const std::wstring path = currentJobDirectory + currentResultTitle;
    if (doc->database()->saveAs(path.c_str(), true, AcDb::kDHL_1032, nullptr) != Acad::eOk)
        ErrorBox(
            L"The new document could not be named and saved as\n%s\nIf you want to keep "
            L"it, save it to another directory.",
            path.c_str());
    const bool popped = doc->popDbmod() == Acad::eOk;
    const bool unlocked = acDocManager->unlockDocument(doc) == Acad::eOk;
    if (!popped || !unlocked) return UI_OPEN_ERROR();
    return true;
}

bool PutJobDirectory() {
    resbuf* value = acutBuildList(RTSTR, currentJobDirectory.c_str(), 0);
    if (!value) return UI_OPEN_ERROR();
    const bool put = acedPutSym(L"mdlx_dir", value) == RTNORM;
    if (acutRelRb(value) != RTNORM || !put) return UI_OPEN_ERROR();
    return true;
}

// The colours and the legend request, for a document that was not cancelled; with
// `zoom`, the view is fitted to what the drawing then holds, the legend included.
bool PublishForLegend(AcApDocument* doc, bool zoom) {
    for (const auto& c : kColorSymbols)
        if (!PublishColor(c.setting, c.symbol)) return false;
    if (acDocManager->sendStringToExecute(doc, L"(mdlx_define_legend)\n", false, true, false) !=
        Acad::eOk)
        return UI_OPEN_ERROR();
    if (zoom && acDocManager->sendStringToExecute(doc, L"_zoom _extents\n", false, true, false) !=
                    Acad::eOk)
        return UI_OPEN_ERROR();
    return true;
}

// Everything after the empty save: view, markups, colours, legend, job directory.
bool BuildMarkups(AcApDocument* doc, const std::wstring& kept) {
    SetStatus(L"Creating new document");
    doc->pushDbmod();
    bool zoom = false;
    bool ok = ViewJobExtents(&zoom);
    if (ok) {
        doc->database()->disableUndoRecording(true);
        if (acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
            ok = UI_OPEN_ERROR();
        } else {
            ok = OverlayAndBind(kept.c_str());
            if (acDocManager->unlockDocument(doc) != Acad::eOk && ok) ok = UI_OPEN_ERROR();
        }
    }
    if (ok && !cancelFlag) ok = PublishForLegend(doc, zoom);
    currentResultTitle.clear();
    if (doc->popDbmod() != Acad::eOk && ok) ok = UI_OPEN_ERROR();
    doc->database()->disableUndoRecording(false);
    return ok && PutJobDirectory();
}

}  // namespace

bool BuildResultDrawing(const wchar_t* codes) {
    bool found = false;
    if (!FindOpenResult(&found)) return UI_OPEN_ERROR();
    if (found) return true;
    // Documents are made with the host's resources selected, never inside an override.
    if (AfxGetResourceHandle() != acedGetAcadResourceInstance()) return UI_OPEN_ERROR();
    const std::wstring kept = KeptCodes(codes);
    if (kept.empty()) return true;
    if (!acDocManager->isApplicationContext()) return UI_OPEN_ERROR();

    SetStatus(L"Creating new document");
    if (acDocManager->appContextNewDocument(L".") != Acad::eOk) return UI_OPEN_ERROR();
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc) return UI_OPEN_ERROR();
    if (!NameByEmptySave(doc)) return false;
    if (!BuildMarkups(doc, kept)) return false;
    if (cancelFlag) {
        InfoBox(L"Command canceled.");
        if (acDocManager->closeDocument(doc) != Acad::eOk) return UI_OPEN_ERROR();
    }
    return true;
}

bool FindOpenResult(bool* found) {
    *found = false;
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    if (!it) return UI_OPEN_ERROR();
    const std::wstring fullTitle = currentJobDirectory + currentResultTitle;
    bool ok = true;
    for (; ok && !it->done() && !*found; it->step()) {
        AcApDocument* doc = it->document();
        const CString title = doc->cDoc()->GetTitle();
        if (_wcsicmp(title, currentResultTitle.c_str()) != 0 &&
            _wcsicmp(title, fullTitle.c_str()) != 0)
            continue;
        if (acDocManager->setCurDocument(doc, AcAp::kNone, false) != Acad::eOk) {
            ok = UI_OPEN_ERROR();
            break;
        }
        resbuf* dir = nullptr;
        if (acedGetSym(L"MDLX_Dir", &dir) != RTNORM) {
            ok = UI_OPEN_ERROR();
            break;
        }
        // Another job's result of the same name stays where it is.
        if (dir && dir->restype == RTSTR && currentJobDirectory == dir->resval.rstring) {
            *found = true;
            if (doc != acDocManager->mdiActiveDocument() &&
                acDocManager->activateDocument(doc, false) != Acad::eOk)
                ok = UI_OPEN_ERROR();
        }
        if (acutRelRb(dir) != RTNORM && ok) ok = UI_OPEN_ERROR();
    }
    delete it;
    return ok;
}

bool OverlayAndBind(const wchar_t* codes) {
    std::vector<const Markup*> listed;
    ForEachCode(codes, [&](const std::wstring& code) { listed.push_back(FindMarkup(code)); });
    for (const Markup* markup : listed) {
        if (cancelFlag) return true;
        if (!markup) return UI_OPEN_ERROR();
        int color = 0;
        if (!SH_ReadInt(markup->setting, &color)) return UI_OPEN_ERROR();
        const std::wstring path = currentJobDirectory + markup->file;
        // The path names the reference; its block takes the file's base name, MDLX_<code>.
        if (Exists(path) && !OverlayMarkup(path.c_str(), path.c_str(), color)) cancelFlag = true;
    }
    if (cancelFlag) return true;

    SetStatus(L"Binding");
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc) return UI_OPEN_ERROR();
    int status = Acad::eOk;
    for (const Markup& markup : kMarkups) {
        if (std::find(listed.begin(), listed.end(), &markup) == listed.end()) continue;
        status = acedXrefBind(markup.block, false, true, doc->database());
        if (status != Acad::eOk) break;
    }
    if (status == Acad::eXrefBindCustomEntities)
        ErrorBox(L"%s", kCustomEntitiesText);
    else if (status != Acad::eOk)
        ErrorBox(L"Bind command failed due to unknown reasons.");
    return true;
}

bool SetViewToBox(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    const ads_point lower = {std::min(p1.x, p2.x), std::min(p1.y, p2.y), 0.0};
    const ads_point upper = {std::max(p1.x, p2.x), std::max(p1.y, p2.y), 0.0};
    ads_point viewDir, direction, lowerDcs, upperDcs, target, targetWcs;
    if (!ReadPointVar(L"VIEWDIR", viewDir) || !Trans(viewDir, kUcs, kWcs, direction)) return false;
    if (!Trans(upper, kUcs, kDcs, upperDcs) || !Trans(lower, kUcs, kDcs, lowerDcs)) return false;
    double lens = 0.0, twist = 0.0, front = 0.0, back = 0.0;
    short viewMode = 0, tileMode = 1, cvport = 2;
    if (!ReadRealVar(L"LENSLENGTH", &lens) || !ReadRealVar(L"VIEWTWIST", &twist) ||
        !ReadShortVar(L"VIEWMODE", &viewMode) || !ReadShortVar(L"TILEMODE", &tileMode) ||
        !ReadShortVar(L"CVPORT", &cvport) || !ReadRealVar(L"FRONTZ", &front) ||
        !ReadRealVar(L"BACKZ", &back) || !ReadPointVar(L"TARGET", target) ||
        !Trans(target, kUcs, kWcs, targetWcs))
        return false;
    const bool paperSpace = tileMode == 0 && cvport == 1;

    AcDbViewTableRecord view;
    const Acad::ErrorStatus set[] = {
        view.setCenterPoint(AcGePoint2d((upperDcs[0] - lowerDcs[0]) * 0.5 + lowerDcs[0],
                                        (upperDcs[1] - lowerDcs[1]) * 0.5 + lowerDcs[1])),
        view.setHeight(std::fabs(upperDcs[1] - lowerDcs[1])),
        view.setWidth(std::fabs(upperDcs[0] - lowerDcs[0])),
        view.setViewDirection(AcGeVector3d(direction[0], direction[1], direction[2])),
        view.setLensLength(lens),
        view.setViewTwist(twist),
        view.setPerspectiveEnabled((viewMode & 1) != 0),
        view.setFrontClipEnabled((viewMode & 2) != 0),
        view.setBackClipEnabled((viewMode & 4) != 0),
        view.setFrontClipAtEye((viewMode & 16) == 0),
        view.setIsPaperspaceView(paperSpace),
        view.setFrontClipDistance(paperSpace ? 0.0 : front),
        view.setBackClipDistance(paperSpace ? 0.0 : back),
        view.setTarget(AcGePoint3d(targetWcs[0], targetWcs[1], targetWcs[2])),
    };
    for (Acad::ErrorStatus es : set)
        if (es != Acad::eOk) return UI_OPEN_ERROR();
    if (acedSetCurrentView(&view, nullptr) != Acad::eOk) return UI_OPEN_ERROR();
    return true;
}

bool PublishColor(const wchar_t* setting, const wchar_t* symbol) {
    int color = 0;
    if (!SH_ReadInt(setting, &color)) return UI_OPEN_ERROR();
    wchar_t text[16];
    swprintf(text, 16, L"%d", color);
    resbuf* value = acutBuildList(RTSTR, text, 0);
    if (!value) return UI_OPEN_ERROR();
    const bool put = acedPutSym(symbol, value) == RTNORM;
    if (acutRelRb(value) != RTNORM || !put) return UI_OPEN_ERROR();
    return true;
}

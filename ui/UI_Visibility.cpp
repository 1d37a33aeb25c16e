// The visibility command, the block operations under it, what its two dialogs share and
// their Apply.
//
// Every check reports its own fixed number of the unit UI_Visibility. A failure inside
// ApplyVisibility for one block is reported and the other blocks are still applied.
#include "UI_Visibility.h"

#include <cwchar>

#include "CTemporaryResourceOverride.h"
#include "Shared/SH_registry.h"
#include "UI_status.h"
#include "UI_util.h"
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/editor/ui_services.h"
#include "arx/entities/block_reference.h"
#include "arx/lisp/lisp.h"
#include "arx/objects/open_object.h"
#include "arx/tables/block_table.h"
#include "clsDialogStatus.h"
#include "clsDialogVisBasic.h"
#include "clsDialogVisComb.h"
#include "mfc/gdi_objects.h"
#include "resource.h"

// The entries follow the order of the fields ApplyVisibility reads from the detailed dialog: first
// the three new-drawing kinds, then the three old-drawing kinds.
const MarkupKind kDetailedKinds[6] = {
    {L"MDLX_NAD", L"mdlx_clr_nad", L"ViewAddColor", IDC_VIS_ADDED, IDC_SWATCH_ADDED},
    {L"MDLX_NCH", L"mdlx_clr_nch", L"ViewChnColor", IDC_VIS_CHANGED_NEW, IDC_SWATCH_CHANGED_NEW},
    {L"MDLX_NUN", L"mdlx_clr_nun", L"ViewUnnColor", IDC_VIS_UNCHANGED_NEW,
     IDC_SWATCH_UNCHANGED_NEW},
    {L"MDLX_ODL", L"mdlx_clr_odl", L"ViewDelColor", IDC_VIS_ERASED, IDC_SWATCH_ERASED},
    {L"MDLX_OCH", L"mdlx_clr_och", L"ViewChoColor", IDC_VIS_CHANGED_OLD, IDC_SWATCH_CHANGED_OLD},
    {L"MDLX_OUN", L"mdlx_clr_oun", L"ViewUnoColor", IDC_VIS_UNCHANGED_OLD,
     IDC_SWATCH_UNCHANGED_OLD},
};

// In the basic dialog, the added block stands for the new drawing and the erased block for the old
// one; these are the two blocks its ApplyVisibility sets.
const MarkupKind kBasicKinds[2] = {
    {L"MDLX_NAD", L"mdlx_clr_nad", L"ViewAddColor", IDC_VIS_NEW_DRAWING, IDC_SWATCH_ADDED},
    {L"MDLX_ODL", L"mdlx_clr_odl", L"ViewDelColor", IDC_VIS_OLD_DRAWING, IDC_SWATCH_ERASED},
};

namespace {

// A dialog that cannot be built.
const int kDialogNotBuilt = 124;

AcDbDatabase* CurrentDatabase() {
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    return doc ? doc->database() : nullptr;
}

// Opens the current drawing's block table for read; null when it cannot be had.
AcDbBlockTable* OpenBlockTable() {
    AcDbDatabase* db = CurrentDatabase();
    AcDbBlockTable* table = nullptr;
    if (!db || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
    return table;
}

// Whether an AutoLISP symbol holds a value (acedGetSym gives a single nil for none).
bool HasValue(const resbuf* value) {
    return value && value->restype != RTNIL;
}

// Runs a visibility dialog with the module's resources, owned by the host's main window.
template <class Dialog>
bool RunDialog() {
    // The override must last through both the construction and DoModal so that the dialog template
    // is found in the module; DoModal returns -1 only when the dialog could not be created.
    CTemporaryResourceOverride resources;
    Dialog dialog(CWnd::FromHandle(hAcadMainWindow));
    if (dialog.DoModal() == -1) return UI_VISIBILITY_ERROR(kDialogNotBuilt);
    return true;
}

// The status window of an apply, with its text shown at once.
bool OpenApplyStatus(bool toFront) {
    if (!CreateStatusWindow(L"UI_Visibility")) return false;
    CTemporaryResourceOverride resources;
    pStatusDialog->m_status = L"Changing visibilities";
    // UpdateData(FALSE) puts the text into the control, and the redraw paints it now, before the
    // block work starts.
    pStatusDialog->UpdateData(FALSE);
    if (toFront) pStatusDialog->SetForegroundWindow();
    pStatusDialog->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return true;
}

// The visibility dialog is disabled and CMDECHO off while blocks change; EndApply undoes
// both. A failed push has been reported and only what was pushed is popped.
bool BeginApply(CDialog* dialog) {
    dialog->EnableWindow(FALSE);
    // The depth is compared instead of using PushSysVar's result, because a push whose set fails
    // still leaves its entry on the stack: a depth of 0 before and 1 after gives true even though
    // the push returned false.
    const int depth = SysVarStackDepth();
    PushSysVar(L"CMDECHO", 0);
    return SysVarStackDepth() > depth;
}

void EndApply(CDialog* dialog, bool pushed) {
    // Only what was pushed is popped; popping a name other than the top one is an internal error
    // that leaves the stack as it was.
    if (pushed) PopSysVar(L"CMDECHO");
    dialog->EnableWindow(TRUE);
}

void DisableApply(CDialog* dialog) {
    if (CWnd* apply = dialog->GetDlgItem(IDC_VIS_APPLY)) apply->EnableWindow(FALSE);
}

}  // namespace

void VisibilityCommand() {
    errorShown = false;
    AcApDocument* doc = acDocManager->curDocument();
    // The document stays locked for write for the whole command. Every path after a successful
    // lock unlocks it; the missing-colour path does so itself before its message.
    if (acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
        UI_VISIBILITY_ERROR(96);
        return;
    }
    resbuf* added = nullptr;
    if (acedGetSym(L"mdlx_clr_nad", &added) != RTNORM) {
        UI_VISIBILITY_ERROR(100);
    } else if (!HasValue(added)) {
        acutRelRb(added);
        if (acDocManager->unlockDocument(doc) != Acad::eOk) {
            UI_VISIBILITY_ERROR(102);
            return;
        }
        ShowFailureOnce(
            L"Color information is missing.\nPossibly this drawing was not created by "
            L"Mirandolex.");
        return;
    } else if (acutRelRb(added) != RTNORM) {
        UI_VISIBILITY_ERROR(106);
    } else {
        // The changed-new colour is set only in the result of a detailed comparison.
        resbuf* changed = nullptr;
        if (acedGetSym(L"mdlx_clr_nch", &changed) != RTNORM) {
            UI_VISIBILITY_ERROR(109);
        } else {
            // A value for the changed-new colour picks the six-kind dialog; no value picks the
            // two-kind one.
            if (HasValue(changed))
                RunDialog<clsDialogVisComb>();
            else
                RunDialog<clsDialogVisBasic>();
            if (acutRelRb(changed) != RTNORM) UI_VISIBILITY_ERROR(115);
        }
    }
    if (acDocManager->unlockDocument(doc) != Acad::eOk) UI_VISIBILITY_ERROR(122);
}

// Both outputs are cleared first, so they hold defined values on every return, failures included.
bool QueryMarkupBlock(const wchar_t* name, bool* exists, bool* visible) {
    *exists = false;
    *visible = false;
    AcDbBlockTable* table = OpenBlockTable();
    if (!table) return UI_VISIBILITY_ERROR(59);
    AcDbObjectId id;
    bool ok = true;
    // Passing false leaves erased block records out, so an erased block reads as absent; an absent
    // block is not an error here, it only leaves exists false.
    if (table->getIdAt(name, id, false) == Acad::eOk) {
        *exists = true;
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) {
            ok = UI_VISIBILITY_ERROR(64);
        } else {
            AcDbObjectIdArray references;
            // Only direct references are counted, so the block is visible when at least one of
            // them exists.
            if (record->getBlockReferenceIds(references, true, false) != Acad::eOk)
                ok = UI_VISIBILITY_ERROR(66);
            else
                *visible = !references.isEmpty();
            // Every close is still run, but a close failure is reported only when nothing failed
            // before it, so the first failure's number is the one raised.
            if (record->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(68);
        }
    }
    if (table->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(71);
    return ok;
}

bool ShowMarkupBlock(const wchar_t* name) {
    AcDbBlockTable* table = OpenBlockTable();
    if (!table) return UI_VISIBILITY_ERROR(12);
    AcDbObjectId block;
    bool ok = true;
    // Unlike the query and the hide, an absent block is a failure here, because there is nothing
    // to insert.
    if (table->getIdAt(name, block, false) != Acad::eOk) {
        ok = UI_VISIBILITY_ERROR(13);
    } else {
        auto* reference = new AcDbBlockReference;
        AcDbBlockTableRecord* model = nullptr;
        if (reference->setBlockTableRecord(block) != Acad::eOk) {
            ok = UI_VISIBILITY_ERROR(16);
        } else if (table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForWrite) != Acad::eOk) {
            ok = UI_VISIBILITY_ERROR(18);
        } else if (model->appendAcDbEntity(reference) != Acad::eOk) {
            ok = UI_VISIBILITY_ERROR(20);
            model->close();
        } else {
            // The reference is drawn while it is still open: once closed, the pointer is
            // the host's.
            if (model->close() != Acad::eOk) ok = UI_VISIBILITY_ERROR(21);
            if (reference->draw() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(23);
            if (reference->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(22);
            // Once appended, the reference belongs to the database, so the pointer is cleared and
            // the delete below does nothing; after any earlier failure the delete frees the unused
            // reference.
            reference = nullptr;
        }
        // A reference that never reached the drawing is still ours.
        delete reference;
    }
    if (table->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(25);
    return ok;
}

bool HideMarkupBlock(const wchar_t* name) {
    AcDbBlockTable* table = OpenBlockTable();
    if (!table) return UI_VISIBILITY_ERROR(34);
    AcDbObjectId block;
    bool ok = true;
    // An absent block has no references to erase and is not an error.
    if (table->getIdAt(name, block, false) == Acad::eOk) {
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) {
            ok = UI_VISIBILITY_ERROR(38);
        } else {
            AcDbObjectIdArray references;
            if (record->getBlockReferenceIds(references, true, false) != Acad::eOk)
                ok = UI_VISIBILITY_ERROR(40);
            // The loop stops at the first failure, and each reference that was opened is closed
            // even when its erase or draw failed.
            for (int i = 0; ok && i < references.length(); ++i) {
                AcDbEntity* reference = nullptr;
                if (acdbOpenObject(reference, references.at(i), AcDb::kForWrite) != Acad::eOk) {
                    ok = UI_VISIBILITY_ERROR(43);
                    break;
                }
                if (reference->erase(true) != Acad::eOk)
                    ok = UI_VISIBILITY_ERROR(44);
                else if (reference->draw() != Acad::eOk)
                    ok = UI_VISIBILITY_ERROR(45);
                if (reference->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(46);
            }
            if (record->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(48);
        }
    }
    if (table->close() != Acad::eOk && ok) ok = UI_VISIBILITY_ERROR(51);
    return ok;
}

// Only a change is made: on and hidden shows the block, off and visible hides it, and an absent
// block or an unchanged state does nothing. A failure is reported by the inner step and again
// here.
void SetMarkupVisibility(const wchar_t* name, int wanted) {
    bool exists = false, visible = false;
    if (!QueryMarkupBlock(name, &exists, &visible)) {
        UI_VISIBILITY_ERROR(88);
        return;
    }
    if (!exists) return;
    if (visible && !wanted) {
        if (!HideMarkupBlock(name)) UI_VISIBILITY_ERROR(90);
    } else if (!visible && wanted) {
        if (!ShowMarkupBlock(name)) UI_VISIBILITY_ERROR(91);
    }
}

void ApplyVisibility(clsDialogVisComb* dialog) {
    if (!OpenApplyStatus(true)) return;
    const bool pushed = BeginApply(dialog);
    // In the order of kDetailedKinds.
    const int fields[] = {dialog->m_added,  dialog->m_changedNew, dialog->m_unchangedNew,
                          dialog->m_erased, dialog->m_changedOld, dialog->m_unchangedOld};
    // The cancel flag is checked before each block, so a cancel skips the remaining kinds but
    // keeps those already set; after a cancel the Apply button is left enabled.
    for (int i = 0; i < 6 && !cancelFlag; ++i)
        SetMarkupVisibility(kDetailedKinds[i].block, fields[i]);
    // The dialog is enabled again and CMDECHO restored before the cancel box is shown.
    EndApply(dialog, pushed);
    if (cancelFlag)
        InfoBox(L"Command canceled");
    else
        DisableApply(dialog);
    DestroyStatusWindow();
}

void ApplyVisibility(clsDialogVisBasic* dialog) {
    if (!OpenApplyStatus(false)) return;
    const bool pushed = BeginApply(dialog);
    // The old drawing is set first, and the new one only if no cancel came in between; here the
    // cancel box is shown while the dialog is still disabled.
    SetMarkupVisibility(L"MDLX_ODL", dialog->m_oldDrawing);
    if (cancelFlag) {
        InfoBox(L"Command canceled");
    } else {
        SetMarkupVisibility(L"MDLX_NAD", dialog->m_newDrawing);
        DisableApply(dialog);
    }
    EndApply(dialog, pushed);
    DestroyStatusWindow();
}

void StartVisibilityDialog(CDialog* dialog, const MarkupKind* kinds, int* const* fields, int count,
                           const WINDOWPLACEMENT& placement) {
    // A zero length means no placement was stored, so the window keeps its own placement.
    if (placement.length != 0) dialog->SetWindowPlacement(&placement);
    DisableApply(dialog);
    // An existing block sets its field from whether it is shown. An absent block leaves the field
    // alone, disables its box and hides its swatch. A failed query is reported and changes
    // nothing.
    for (int i = 0; i < count; ++i) {
        bool exists = false, visible = false;
        if (!QueryMarkupBlock(kinds[i].block, &exists, &visible)) {
            UI_VISIBILITY_ERROR(77);
            continue;
        }
        if (exists) {
            *fields[i] = visible ? 1 : 0;
            continue;
        }
        if (CWnd* box = dialog->GetDlgItem(kinds[i].checkBox)) box->EnableWindow(FALSE);
        if (CWnd* swatch = dialog->GetDlgItem(kinds[i].swatch)) swatch->ShowWindow(SW_HIDE);
    }
    dialog->UpdateData(FALSE);
}

void PaintMarkupSwatch(CDialog* dialog, const MarkupKind& kind, LPDRAWITEMSTRUCT item,
                       const wchar_t* unit, int noColor, int release) {
    // The controls are read into the fields first; if that fails, nothing is painted.
    if (!dialog->UpdateData(TRUE)) return;
    int color = 0;
    bool found = false;
    resbuf* value = nullptr;
    // The colour index comes from the AutoLISP symbol when it holds a number as a string, e.g. "3"
    // gives 3; otherwise it comes from the stored setting. Finding neither reports `noColor` under
    // the caller's unit, and the buffer is released whenever one was returned.
    const bool read = acedGetSym(kind.symbol, &value) == RTNORM;
    if (read && value && value->restype == RTSTR && value->resval.rstring)
        found = swscanf(value->resval.rstring, L"%d", &color) == 1;
    if (!found) found = SH_ReadInt(kind.setting, &color);
    if (!found) ReportInternalError(unit, noColor);
    if (value && acutRelRb(value) != RTNORM) ReportInternalError(unit, release);
    if (!found) return;

    CBrush brush;
    if (!brush.CreateSolidBrush(acedGetRGB(color))) return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const HGDIOBJ previous = dc->SelectObject(brush.GetSafeHandle());
    dc->Rectangle(&item->rcItem);
    // The previous brush goes back into the DC before the local brush is destroyed at the end of
    // the function.
    dc->SelectObject(previous);
}

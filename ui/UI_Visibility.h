// Visibility of markups (MDLX_UI_VIS): showing and hiding the kinds of markup of a result
// drawing. A kind is its markup block MDLX_<code>; it is visible while at least one block
// reference refers to it directly. Hiding erases every such reference, showing inserts one
// new reference into model space; the block definitions are never touched, so both can be
// repeated at will. All block operations work on the current document's drawing.
#pragma once

#include "win/window_messages.h"

class CDialog;
class clsDialogVisComb;
class clsDialogVisBasic;

// Internal errors of the unit UI_Visibility, each check with its own fixed number.
#define UI_VISIBILITY_ERROR(number) ReportInternalError(L"UI_Visibility", number)

// One kind of markup as a visibility dialog shows it.
struct MarkupKind {
    const wchar_t* block;    // its markup block
    const wchar_t* symbol;   // the AutoLISP symbol holding its colour, as text
    const wchar_t* setting;  // the colour setting, when the symbol does not give one
    int checkBox;
    int swatch;
};

// The kinds of the detailed dialog, in the order they are read and applied (added, changed
// and unchanged new, erased, changed and unchanged old), and of the basic one (the new
// drawing, the old drawing).
extern const MarkupKind kDetailedKinds[6];
extern const MarkupKind kBasicKinds[2];

// MDLX_UI_VIS: the dialog of a detailed result (its drawing has mdlx_clr_nch) or of a basic
// one (only mdlx_clr_nad and mdlx_clr_odl), with the current document locked for write.
// A drawing without mdlx_clr_nad is no result drawing and is told so.
void VisibilityCommand();

// Whether `name` is a block of the current drawing (*exists) and has a reference
// (*visible). False after an internal error.
bool QueryMarkupBlock(const wchar_t* name, bool* exists, bool* visible);
// Inserts one new reference to the block `name` into model space, with the host's
// defaults for a new reference. False after an internal error (also for a missing block).
bool ShowMarkupBlock(const wchar_t* name);
// Erases every reference that refers to the block `name` directly; a missing block needs
// nothing. False after an internal error (the first one ends the operation).
bool HideMarkupBlock(const wchar_t* name);
// Shows or hides the block `name` when `wanted` (0/1) differs from its state; a block that
// does not exist is left alone. Failures are reported.
void SetMarkupVisibility(const wchar_t* name, int wanted);

// Applies the dialog's fields to the markup blocks under the status window, whose Cancel
// stops before the next block. Apply is disabled afterwards unless cancelled.
void ApplyVisibility(clsDialogVisComb* dialog);
void ApplyVisibility(clsDialogVisBasic* dialog);

// What both dialogs share: the start (saved placement, Apply disabled, the fields of the
// kinds from their blocks; a kind without a block has its check box disabled and its swatch
// hidden) and the painting of a swatch in its kind's colour: the colour symbol's number
// when it holds a text of one, else the colour setting. A colour found nowhere is an
// internal error `noColor` of `unit`; a symbol value that cannot be released, `release`.
void StartVisibilityDialog(CDialog* dialog, const MarkupKind* kinds, int* const* fields, int count,
                           const WINDOWPLACEMENT& placement);
void PaintMarkupSwatch(CDialog* dialog, const MarkupKind& kind, LPDRAWITEMSTRUCT item,
                       const wchar_t* unit, int noColor, int release);

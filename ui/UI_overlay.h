// The markup overlay: a drawing file overlaid as an external reference into the current
// document and every object of the overlaid copy painted in one colour, so that a later
// bind turns it into a markup block of that colour. The file on disk is not changed.
#pragma once

#include "arx/runtime/ac_array.h"

class AcDbDatabase;

// Overlays `path` under `blockName` (a path gives the block its file's base name) and
// paints it in `colorIndex` (1..255): every entity of every block definition that is not an
// external reference, attributes, dimension-style colours of leaders and tolerances,
// multileader lines, multiline styles; MText loses its inline colours and its background
// mask; nested external references and their definitions are erased. Layers locked in the
// drawing are unlocked for the painting and locked again. True when overlaid and painted,
// or overlaid and left unpainted because the cancel flag was set; false after a reported
// failure (an overlay the host refuses is told as "Could not open xref PATH").
bool OverlayMarkup(const wchar_t* path, const wchar_t* blockName, unsigned colorIndex);

// Unlocks every locked layer of `db` and appends its id to `unlocked`. False after an
// internal error.
bool UnlockXrefLayers(AcDbDatabase* db, AcDbObjectIdArray& unlocked);

// Sets the lock state of every layer in `layers`. False after an internal error.
bool LockLayers(const AcDbObjectIdArray& layers, bool lock);

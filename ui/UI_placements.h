// Where the two visibility dialogs were last left on the screen: one window placement for
// the detailed and one for the basic dialog, kept while the module is loaded so that each
// dialog reopens where the user closed it. A placement whose length is 0 was never saved.
#pragma once

#include "win/window_messages.h"

extern WINDOWPLACEMENT visCombPlacement;   // clsDialogVisComb
extern WINDOWPLACEMENT visBasicPlacement;  // clsDialogVisBasic

// Forgets both placements (when the module is initialised): the dialogs open at their
// templates' positions until they are first closed.
void ResetVisibilityPlacements();

// MDLX_UI_PRF, the preferences command, and the host's colour dialog as the module asks it.
#pragma once

// Asks the host's colour dialog (the AutoLISP function acad_colordlg, without the BYLAYER
// and BYBLOCK choices) for a colour index, starting at `color`. The old colour when the user
// cancels; 0 after an internal error (reported), which no answer of the dialog can be.
int UI_PickColor(int color);

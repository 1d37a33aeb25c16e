// Opening the results of a compare job (its first piece: the warning before drawings are
// opened while many are open).
#pragma once

// Warns, unless the user chose not to be warned, when five or more drawings are open.
// True to go on: few drawings, no warning wanted, or Continue pressed (the choice not to
// warn again is then stored). False when the user cancels or the setting cannot be read
// or written (an internal error was reported).
bool CheckOpenDrawings();

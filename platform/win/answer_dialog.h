// A person answering a dialog or a picker line by line (from a terminal or an answers file,
// mfc/answer_source.h), as the scripted user does when no script was queued.
//
// The lines of a dialog (a control is named by its id or its label without the &, in any
// case; an edit field is named by the label just before it, a colour swatch by the label
// just after it):
//   NAME = VALUE        types VALUE into the edit field NAME
//   check NAME          ticks the check box NAME; uncheck NAME clears it
//   choose NAME         chooses the radio button NAME
//   press NAME          presses the button NAME (click NAME, or NAME alone, does the same)
//   focus NAME          puts the keyboard focus on NAME (a click into an edit field)
//   enter, esc, f1      presses that key; the Esc key, Ctrl-C and the end of the input
//                       press Esc too, which is Cancel
//   help                lists what can be done in this dialog
// A line that cannot be done is explained and the dialog waits for the next one; so does a
// dialog that refuses what was done (its own message box is shown).
//
// A picker takes one line: a path (a native path is turned into the host's Windows form) or
// a colour index; "cancel" or Esc cancels.
#pragma once

#include <optional>
#include <string>

#include "win/answer_source.h"
#include "win/user.h"

namespace mdlx::win {

// Reads lines from `source` and acts on `dialog` until it closes or the input ends (then
// the user presses Esc).
void answerDialog(DialogView& dialog, AnswerSource& source);

// The answer to a file or folder picker; nullopt when the person cancels.
std::optional<std::wstring> answerPathPicker(AnswerSource& source, const std::wstring& what);
// A colour index from `low` to `high`; nullopt when the person cancels.
std::optional<int> answerColorPicker(AnswerSource& source, int current, int low, int high);

}  // namespace mdlx::win

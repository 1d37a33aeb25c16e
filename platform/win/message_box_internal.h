// Message boxes as the scripted user and the transcript see them: the buttons of a box and
// the names of answers.
// Platform sources and tests include this header; modules cannot.
#pragma once

#include "win/message_box.h"

namespace mdlx::win {
// The buttons a box of `type` offers, in order (IDOK, IDCANCEL, ...).
int buttonsOf(UINT type, int* buttons);
// The name of an answer: "OK", "Cancel", "Yes", ...
const wchar_t* answerName(int answer);
}  // namespace mdlx::win

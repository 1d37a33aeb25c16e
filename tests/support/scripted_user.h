// The end of every test that plays the user: whatever the test told the user to do (answer
// a dialog, a box or a picker, act on a window's changes) must have been asked for. A script
// that never ran means the window it was written for never came, and the expectations inside
// it never ran either; the test fails, naming the scripts.
#pragma once

namespace mdlx::test {

// Adds a test failure for each script the host's user still holds unused.
void expectEveryScriptUsed();

}  // namespace mdlx::test

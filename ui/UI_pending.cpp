// The commands whose work belongs to units not yet in this module (preferences,
// visibility, basic comparison). They are registered with the others, so that the command
// group is complete; each does only what every such command does first, and tells the user
// that the rest is not available in this build. A unit that brings the real command
// removes its stand-in from here.
#include "UI_commands.h"
#include "UI_util.h"

namespace {

void NotAvailable(const wchar_t* command) {
    ErrorBox(L"%s is not available in this build.", command);
}

}  // namespace

void VisibilityCommand() {
    errorShown = false;
    NotAvailable(L"The visibility dialog");
}

void BasicCompareCommand() {
    errorShown = false;
    if (RefuseInSdi()) return;
    NotAvailable(L"The basic comparison");
}

// The check that a test's scripted user did all it was told.
#include "support/scripted_user.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "win/user.h"

namespace mdlx::test {

void expectEveryScriptUsed() {
    for (const std::wstring& name : win::user().unusedScriptNames())
        ADD_FAILURE() << "the user was told what to do, but never asked: " << utf8(name);
}

}  // namespace mdlx::test

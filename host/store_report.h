// Where the settings store's internal errors go in the host program: a list the program
// prints and tests read.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mdlx::hostapp {

// Every (unit, code) the store reported since the last clear, in order.
const std::vector<std::pair<std::wstring, int>>& storeErrors();
void clearStoreErrors();

}  // namespace mdlx::hostapp

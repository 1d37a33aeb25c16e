// Whether this machine can convert DWG drawings: Node.js 20 or later and the converter's
// package installed beside the test programs.
#pragma once

#include <string>

namespace mdlx::test {

// Empty when the converter can run; else what is missing and how to install it.
std::string missingConverter();

// The converter's folder of this build (bin/dwg2dxf).
std::string converterDir();

}  // namespace mdlx::test

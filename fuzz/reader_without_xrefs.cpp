// The reader fuzzer compiles the database and the DXF stages alone, without the registry of
// external drawings: a database it reads never loads one, so there is nothing to forget when
// it is deleted.
#include "arx/xref/xref_registry.h"

namespace mdlx::arx::xref {

void forgetHost(const AcDbDatabase*) {}

}  // namespace mdlx::arx::xref

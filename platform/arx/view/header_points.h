// Point-valued header variables ($UCSORG, $EXTMIN, $LIMMAX, ...) as the view code reads
// and writes them: the groups 10, 20 and 30 after the variable's name.
#pragma once

#include <string_view>

#include "arx/ge/geometry.h"

class AcDbDatabase;

namespace mdlx::arx::view {

// `dflt` when the drawing does not carry the variable (z 0 when it has two coordinates).
AcGePoint3d headerPoint(const AcDbDatabase& db, std::string_view var, const AcGePoint3d& dflt);
// Writes three coordinates, or two with `twoD`.
void setHeaderPoint(AcDbDatabase& db, std::string_view var, const AcGePoint3d& p,
                    bool twoD = false);

}  // namespace mdlx::arx::view

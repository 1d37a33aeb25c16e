// Helpers of the DWG tests: the corpus's DWG drawings with their DXF twins, and the
// model-space entities of a database by handle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "arx/db/database.h"

namespace mdlx::test {

struct DwgTwin {
    std::string dwg;   // corpus/dwg/NAME.dwg
    std::string twin;  // its DXF twin in corpus/dxf, as the MANIFEST names it
};

// Every DWG of the corpus with its twin, from the MANIFEST's "twin of dxf/..." notes.
std::vector<DwgTwin> corpusDwgTwins();

std::string corpusPath(const std::string& relative);

struct ModelEntity {
    std::string type;  // DXF type name
    std::string list;  // its data list (entity_list.h)
};

// The top-level entities of model space by handle.
std::map<std::uint64_t, ModelEntity> modelSpace(AcDbDatabase& db);

// How many of each type `entities` holds.
std::map<std::string, int> countsByType(const std::map<std::uint64_t, ModelEntity>& entities);

}  // namespace mdlx::test

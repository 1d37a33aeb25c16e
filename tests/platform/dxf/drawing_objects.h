// Test helper: a drawing file as its objects' groups keyed by handle, read with the DXF
// stages alone (no store), for comparing a file with its re-save.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "arx/dxf/group_blob.h"

namespace mdlx::test {

struct DrawingObjects {
    bool ok = false;
    std::string error;
    std::string version;
    // Objects of TABLES, BLOCKS, ENTITIES and OBJECTS that carry a handle (5, or 105 for
    // DIMSTYLE), by handle text in upper case.
    std::map<std::string, std::vector<dxf::Group>> byHandle;
    std::size_t objects = 0;
};

DrawingObjects readObjects(const std::string& path);

// Compares `saved` against `original` object by object: every original object must be
// there with the same groups in the same order, numbers equal by value. Answers a
// description of the first differences (empty when equal); `compared` counts objects.
std::string compareObjects(const DrawingObjects& original, const DrawingObjects& saved,
                           std::size_t& compared);

std::string readFileBytes(const std::string& path);

}  // namespace mdlx::test

/*
 * For each corpus pair of a DWG file and its DXF twin, reads both into fresh databases and prints
 * how their model spaces differ instead of asserting on it. Counts by entity type are compared in
 * both directions. Entities are then matched by handle: equal lists count as same, and unequal
 * ones count as diff, with at most two printed per type. Handles found on one side only are
 * listed. A DWG that does not read is reported and skipped, while a twin that does not read fails
 * the test.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "dwg/dwg_support.h"
#include "core/host_state.h"
#include "win/paths.h"
namespace mdlx::test {
TEST(Explore, Twins) {
    for (const DwgTwin& t : corpusDwgTwins()) {
        // Resets the host before each pair, so both reads start from the default configuration.
        mdlx::hoststate::resetHost(mdlx::hoststate::Config());
        AcDbDatabase a(false, true), b(false, true);
        std::cout << "== " << t.dwg << "\n";
        if (a.readDwgFile(win::toWindows(t.dwg).c_str()) != Acad::eOk) { std::cout << "FAIL " << a.lastFileError().reason << "\n"; continue; }
        ASSERT_EQ(b.readDwgFile(win::toWindows(t.twin).c_str()), Acad::eOk) << b.lastFileError().reason;
        auto ma = modelSpace(a), mb = modelSpace(b);
        auto ca = countsByType(ma), cb = countsByType(mb);
        // ca[ty] inserts a zero entry for any type the DWG lacks, so the loop on the next line
        // never reports such a type again as "dxf 0".
        for (auto& [ty, n] : cb) if (ca[ty] != n) std::cout << "count " << ty << " dwg " << ca[ty] << " dxf " << n << "\n";
        for (auto& [ty, n] : ca) if (!cb.count(ty)) std::cout << "count " << ty << " dwg " << n << " dxf 0\n";
        std::map<std::string,int> shown;
        int same = 0, diff = 0, onlyA = 0, onlyB = 0;
        for (auto& [h, e] : mb) {
            auto it = ma.find(h);
            if (it == ma.end()) { ++onlyB; std::cout << "only dxf " << std::hex << h << std::dec << " " << e.type << "\n"; continue; }
            if (it->second.list == e.list) { ++same; continue; }
            ++diff;
            if (shown[e.type]++ < 2) std::cout << "DIFF " << std::hex << h << std::dec << " " << e.type << "\n dwg " << it->second.list.substr(0, 1500) << "\n dxf " << e.list.substr(0,1500) << "\n";
        }
        for (auto& [h, e] : ma) if (!mb.count(h)) { ++onlyA; std::cout << "only dwg " << std::hex << h << std::dec << " " << e.type << "\n"; }
        std::cout << "same " << same << " diff " << diff << " onlydwg " << onlyA << " onlydxf " << onlyB << "\n";
    }
}
}

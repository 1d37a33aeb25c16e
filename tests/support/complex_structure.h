// Our own check of a saved ASCII DXF file for whole complex entities and live owners.
//
// A complex entity is a POLYLINE, or an INSERT whose 66 group is 1, followed in its block or
// section by its sub-entities (VERTEX for a polyline, ATTRIB for a reference) and a SEQEND.
// The check reads the groups as the file holds them (DxfText) and goes by file order alone,
// sharing nothing with the platform's reader: a sub-entity or SEQEND that follows no parent,
// a parent that its SEQEND does not close, a sub-entity of the wrong kind, and an object whose
// owner (its 330 group outside 102 groups, before its first subclass marker) the file does not
// hold are findings.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace mdlx::test {

struct ComplexStructure {
    // What breaks the structure, one line each; empty when the file is sound.
    std::vector<std::string> findings;
    // Parent handle -> the handles of its sub-entities in file order, its SEQEND last.
    // Parents without a handle (files of releases that had none) are counted, not listed.
    std::map<std::string, std::vector<std::string>> parts;
    int parents = 0;
};

ComplexStructure readComplexStructure(const std::string& nativePath);

// The parents of `saved` (a drawing saved from `source`'s objects, with their handles) whose
// sub-entities are not those they have in `source`, one line each.
std::vector<std::string> partsUnlikeSource(const ComplexStructure& saved,
                                           const ComplexStructure& source);

// The findings as one text for a test message.
std::string describe(const std::vector<std::string>& findings);

}  // namespace mdlx::test

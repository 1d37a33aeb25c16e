// Reading complex entities and owners from a file's groups by file order.
#include "support/complex_structure.h"

#include <cstdlib>
#include <set>

#include "arx/objects/db_object_internal.h"
#include "core/text.h"
#include "support/dxf_text.h"

namespace mdlx::test {
namespace {

// Scans a DXF file's group list once and builds one record per object in the TABLES, BLOCKS,
// ENTITIES and OBJECTS sections, noting its section, type, first handle, first owner and 66 flag.
// readComplexStructure then walks these records in file order, reports owners that match no
// record's handle, and follows each POLYLINE, and each INSERT with attributes, through its
// sub-entities to a SEQEND. partsUnlikeSource compares the sub-entity lists of two such results by
// parent handle, and describe joins findings into one message.
struct FileObject {
    std::string section;
    std::string type;
    std::string handle;  // upper case; empty when it has none
    std::string owner;   // upper case; empty or "0" when it names none
    bool attributesFollow = false;
    std::size_t number = 0;  // place among the file's objects, for naming one without handle
};

// An object without a handle is named by its 1-based place among all records, e.g. "ENTITIES
// VERTEX #7".
std::string nameOf(const FileObject& o) {
    return o.section + " " + o.type + " " +
           (o.handle.empty() ? "#" + std::to_string(o.number) : o.handle);
}

// The objects of the sections that hold handled objects, in file order.
std::vector<FileObject> objectsOf(const DxfGroups& groups) {
    std::vector<FileObject> out;
    std::string section;
    bool expectName = false;
    FileObject* current = nullptr;
    int depth = 0;
    bool inClassData = false;  // past the first subclass marker
    bool inXdata = false;
    for (const DxfGroup& g : groups) {
        const std::string value = trim(g.value);
        // Every 0 group ends the current object, so current is cleared before emplace_back can
        // reallocate out and move what it points to.
        if (g.code == 0) {
            current = nullptr;
            if (value == "SECTION") {
                // Only the code 2 group right after SECTION names the section.
                expectName = true;
            } else if (value == "ENDSEC") {
                section.clear();
            } else if (value != "EOF" && (section == "TABLES" || section == "BLOCKS" ||
                                          section == "ENTITIES" || section == "OBJECTS")) {
                out.emplace_back();
                out.back().section = section;
                out.back().type = value;
                out.back().number = out.size();
                current = &out.back();
                depth = 0;
                inClassData = inXdata = false;
            }
            continue;
        }
        if (expectName && g.code == 2) {
            section = value;
            expectName = false;
            continue;
        }
        if (current == nullptr) continue;
        // From the first 1001 group on, every group of the object is extended data and is ignored.
        if (g.code == 1001) inXdata = true;
        if (inXdata) continue;
        if (g.code == 100) inClassData = true;
        if (g.code == 102) {
            // A 102 group starting with '{' opens an application group and one starting with '}'
            // closes it; depth never goes below zero.
            if (!value.empty() && value[0] == '{') ++depth;
            if (!value.empty() && value[0] == '}' && depth > 0) --depth;
            continue;
        }
        // DIMSTYLE records carry their handle in group 105, every other object in group 5.
        const int handleCode = current->type == "DIMSTYLE" ? 105 : 5;
        if (g.code == handleCode && current->handle.empty() && !inClassData)
            current->handle = upperAscii(value);
        // Only the first 330 outside any 102 group and before the first subclass marker counts as
        // the owner.
        if (g.code == 330 && depth == 0 && current->owner.empty() && !inClassData)
            current->owner = upperAscii(value);
        // The 66 value is read as a number: "1" sets the flag, "0" clears it.
        if (g.code == 66 && depth == 0) current->attributesFollow = std::atoi(value.c_str()) != 0;
    }
    return out;
}

bool isSubEntity(const std::string& type) {
    return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

}  // namespace

ComplexStructure readComplexStructure(const std::string& nativePath) {
    ComplexStructure out;
    const std::vector<FileObject> objects = objectsOf(DxfText(nativePath).groups());
    std::set<std::string> handles;
    for (const FileObject& o : objects)
        if (!o.handle.empty()) handles.insert(o.handle);
    // Empty and "0" owners name nothing and are not checked.
    for (const FileObject& o : objects)
        if (!o.owner.empty() && o.owner != "0" && !handles.count(o.owner))
            out.findings.push_back(nameOf(o) + " names owner " + o.owner +
                                   ", which the file does not hold");

    // head points into objects, which does not change after this, so the pointer stays valid.
    const FileObject* head = nullptr;
    auto close = [&](const char* why) {
        if (head != nullptr)
            out.findings.push_back(nameOf(*head) + " is not closed by a SEQEND " + why);
        head = nullptr;
    };
    std::string section;
    for (const FileObject& o : objects) {
        // A parent still open when the section changes is reported here, and one open at the end
        // of the file after the loop.
        if (o.section != section) {
            close("before its section ends");
            section = o.section;
        }
        if (o.section != "BLOCKS" && o.section != "ENTITIES") continue;
        if (isSubEntity(o.type)) {
            if (head == nullptr) {
                out.findings.push_back(nameOf(o) + " follows no parent");
                continue;
            }
            // A POLYLINE expects VERTEX entities and an INSERT expects ATTRIB; a SEQEND ends
            // either.
            const std::string expected = head->type == "POLYLINE" ? "VERTEX" : "ATTRIB";
            if (o.type != "SEQEND" && o.type != expected)
                out.findings.push_back(nameOf(o) + " inside " + nameOf(*head));
            // Parts are listed only for parents with a handle, the SEQEND included: POLYLINE 1A,
            // VERTEX 1B, SEQEND 1C give parts["1A"] = {1B, 1C}.
            if (!head->handle.empty()) out.parts[head->handle].push_back(o.handle);
            if (o.type == "SEQEND") head = nullptr;
            continue;
        }
        // Any other entity ends an open parent before it may start one itself.
        close(("before " + nameOf(o)).c_str());
        if (o.type == "POLYLINE" || (o.type == "INSERT" && o.attributesFollow)) {
            head = &o;
            ++out.parents;
            // Indexing creates an empty list, so a parent with no parts still appears in parts.
            if (!o.handle.empty()) out.parts[o.handle];
        }
    }
    close("before the file ends");
    return out;
}

std::vector<std::string> partsUnlikeSource(const ComplexStructure& saved,
                                           const ComplexStructure& source) {
    std::vector<std::string> out;
    for (const auto& [parent, parts] : saved.parts) {
        auto it = source.parts.find(parent);
        if (it == source.parts.end()) continue;  // made by the job, not taken from the source
        if (it->second == parts) continue;
        // Joins handles with single spaces inside brackets, e.g. [1B 1C].
        auto list = [](const std::vector<std::string>& handles) {
            std::string text;
            for (const std::string& h : handles) text += (text.empty() ? "" : " ") + h;
            return "[" + text + "]";
        };
        out.push_back("parent " + parent + " holds " + list(parts) + ", its source " +
                      list(it->second));
    }
    return out;
}

std::string describe(const std::vector<std::string>& findings) {
    std::string text;
    // Lists at most ten findings; with 13 the text ends in "... 3 more".
    for (std::size_t i = 0; i < findings.size() && i < 10; ++i) text += "\n  " + findings[i];
    if (findings.size() > 10) text += "\n  ... " + std::to_string(findings.size() - 10) + " more";
    return text;
}

}  // namespace mdlx::test

// Group-level editing of ASCII DXF fixtures; a malformed file fails the test that reads it.
#include "support/dxf_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "support/temp_dir.h"

namespace mdlx::test {
// Example: "  5\r" gives "5", and a value of only blanks gives "". Whenever some character is not
// blank, find_last_not_of finds one as well, so e is never npos there.
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    std::size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Upper-case hexadecimal without leading zeros: 255 gives "FF" and 0 gives "0"; 32 characters hold
// any 64-bit value.
std::string hex(std::uint64_t handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

DxfText::DxfText(const std::string& nativePath) {
    std::string text = readFile(nativePath);
    // Any CRLF anywhere in the file makes save write CRLF after every line.
    if (text.find("\r\n") != std::string::npos) eol_ = "\r\n";
    std::vector<std::string> lines;
    // Splits on line feeds and drops one trailing carriage return per line; a final line feed ends
    // the loop without adding an empty last line.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t next = text.find('\n', pos);
        if (next == std::string::npos) next = text.size();
        std::string line = text.substr(pos, next - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = next + 1;
    }
    // Lines pair up as code then value; atoi accepts a code with leading blanks, and an odd last
    // line is dropped. Values keep their surrounding blanks, which is why every lookup trims them.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        groups_.push_back({std::atoi(lines[i].c_str()), lines[i + 1]});
    EXPECT_FALSE(groups_.empty()) << nativePath;
}

void DxfText::save(const std::string& nativePath) const {
    std::string out;
    for (const DxfGroup& g : groups_) {
        char code[16];
        // "%3d" right-aligns codes in three columns: 0 becomes "  0", 330 stays "330", and 1001
        // takes four.
        std::snprintf(code, sizeof code, "%3d", g.code);
        out += code + eol_ + g.value + eol_;
    }
    writeFile(nativePath, out);
}

// Only the first 5 or 105 group of each object is compared, so a later handle-valued group in the
// same object never counts; the comparison is exact after trimming, so "1f" does not find "1F".
std::size_t DxfText::objectAt(const std::string& handle) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].code != 0) continue;
        for (std::size_t j = i + 1; j < groups_.size() && groups_[j].code != 0; ++j) {
            if ((groups_[j].code == 5 || groups_[j].code == 105) &&
                trim(groups_[j].value) == handle)
                return i;
            if (groups_[j].code == 5 || groups_[j].code == 105) break;
        }
    }
    return std::string::npos;
}

// Answers the group count when no 0 group follows.
std::size_t DxfText::objectEnd(std::size_t at) const {
    std::size_t i = at + 1;
    while (i < groups_.size() && groups_[i].code != 0) ++i;
    return i;
}

// Only the first group with `code` inside the object changes; later groups with that code keep
// their values.
bool DxfText::setValue(const std::string& handle, int code, const std::string& value) {
    std::size_t at = objectAt(handle);
    if (at == std::string::npos) return false;
    for (std::size_t i = at + 1; i < objectEnd(at); ++i) {
        if (groups_[i].code == code) {
            groups_[i].value = value;
            return true;
        }
    }
    return false;
}

// The groups land right after the first group `code` of the object; a false answer leaves the list
// unchanged.
bool DxfText::insertAfter(const std::string& handle, int code, const DxfGroups& groups) {
    std::size_t at = objectAt(handle);
    if (at == std::string::npos) return false;
    for (std::size_t i = at + 1; i < objectEnd(at); ++i) {
        if (groups_[i].code == code) {
            groups_.insert(groups_.begin() + static_cast<long>(i) + 1, groups.begin(),
                           groups.end());
            return true;
        }
    }
    return false;
}

// `objects` should begin with a 0 group: they are inserted at the target's 0 group, so any leading
// groups without one would join the preceding object.
bool DxfText::insertBefore(const std::string& handle, const DxfGroups& objects) {
    std::size_t at = objectAt(handle);
    if (at == std::string::npos) return false;
    groups_.insert(groups_.begin() + static_cast<long>(at), objects.begin(), objects.end());
    return true;
}

// The index of the ENDSEC of the first section of that name, whose name must follow SECTION as a 2
// group; npos when there is none.
std::size_t DxfText::sectionEnd(const std::string& section) const {
    for (std::size_t i = 0; i + 1 < groups_.size(); ++i) {
        if (groups_[i].code == 0 && trim(groups_[i].value) == "SECTION" &&
            groups_[i + 1].code == 2 && trim(groups_[i + 1].value) == section) {
            for (std::size_t j = i + 2; j < groups_.size(); ++j)
                if (groups_[j].code == 0 && trim(groups_[j].value) == "ENDSEC") return j;
        }
    }
    return std::string::npos;
}

bool DxfText::appendToSection(const std::string& section, const DxfGroups& objects) {
    std::size_t end = sectionEnd(section);
    if (end == std::string::npos) return false;
    // Inserting at the ENDSEC group makes the new objects the last of the section.
    groups_.insert(groups_.begin() + static_cast<long>(end), objects.begin(), objects.end());
    return true;
}

// Only a 5 group directly after the table's 2 name group counts; otherwise, or with no such table,
// the answer is "".
std::string DxfText::tableHandle(const std::string& table) const {
    for (std::size_t i = 0; i + 2 < groups_.size(); ++i)
        if (groups_[i].code == 0 && trim(groups_[i].value) == "TABLE" && groups_[i + 1].code == 2 &&
            trim(groups_[i + 1].value) == table && groups_[i + 2].code == 5)
            return trim(groups_[i + 2].value);
    return "";
}

// The record lands before the ENDTAB of the first table of that name, after its existing records;
// like insertBefore, it should begin with a 0 group.
bool DxfText::appendToTable(const std::string& table, const DxfGroups& record) {
    for (std::size_t i = 0; i + 1 < groups_.size(); ++i) {
        if (groups_[i].code == 0 && trim(groups_[i].value) == "TABLE" && groups_[i + 1].code == 2 &&
            trim(groups_[i + 1].value) == table) {
            for (std::size_t j = i + 2; j < groups_.size(); ++j) {
                if (groups_[j].code == 0 && trim(groups_[j].value) == "ENDTAB") {
                    groups_.insert(groups_.begin() + static_cast<long>(j), record.begin(),
                                   record.end());
                    return true;
                }
            }
        }
    }
    return false;
}

// Every BLOCK_RECORD object is checked, and within one the last 5 and the last 2 groups win; the
// table's own header has type TABLE and is passed over. Names compare exactly, and "" means no
// record matched.
std::string DxfText::blockRecordHandle(const std::string& name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].code != 0 || trim(groups_[i].value) != "BLOCK_RECORD") continue;
        std::string handle, recordName;
        for (std::size_t j = i + 1; j < objectEnd(i); ++j) {
            if (groups_[j].code == 5) handle = trim(groups_[j].value);
            if (groups_[j].code == 2) recordName = trim(groups_[j].value);
        }
        if (recordName == name) return handle;
    }
    return "";
}

// The seed is read as hexadecimal. Example: $HANDSEED 2A answers "2A" and leaves 2B in the header,
// so each call yields a different handle.
std::string DxfText::newHandle() {
    for (std::size_t i = 0; i + 1 < groups_.size(); ++i) {
        if (groups_[i].code == 9 && trim(groups_[i].value) == "$HANDSEED") {
            std::uint64_t seed = std::strtoull(trim(groups_[i + 1].value).c_str(), nullptr, 16);
            groups_[i + 1].value = hex(seed + 1);
            return hex(seed);
        }
    }
    ADD_FAILURE() << "no $HANDSEED";
    return "";
}

// Each ENTITIES object maps to its first 330 group as owner. One step up is followed: an ATTRIB
// owned by an INSERT that model space owns counts, as does a VERTEX of a model-space POLYLINE, but
// an entity of paper space or of a deeper chain does not.
std::set<std::string> DxfText::modelSpaceHandles() const {
    const std::string modelSpace = blockRecordHandle("*Model_Space");
    std::map<std::string, std::string> ownerOf;
    std::vector<std::pair<std::string, std::string>> objects;  // handle, type
    std::size_t end = sectionEnd("ENTITIES");
    for (std::size_t i = 0; i < end; ++i) {
        // The SECTION group must be followed by the ENTITIES name; objects begin right after that
        // name group, and an empty section leaves `at` equal to `end` so none are read.
        if (groups_[i].code != 0 || trim(groups_[i].value) != "SECTION" || i + 1 >= end ||
            trim(groups_[i + 1].value) != "ENTITIES")
            continue;
        for (std::size_t at = i + 2; at < end; at = objectEnd(at)) {
            std::string handle, owner;
            for (std::size_t j = at + 1; j < objectEnd(at); ++j) {
                if (groups_[j].code == 5 && handle.empty()) handle = trim(groups_[j].value);
                if (groups_[j].code == 330 && owner.empty()) owner = trim(groups_[j].value);
            }
            ownerOf[handle] = owner;
            objects.push_back({handle, trim(groups_[at].value)});
        }
        // Only the first ENTITIES section is walked.
        break;
    }
    std::set<std::string> out;
    for (auto& [handle, type] : objects) {
        // Sequence ends are left out even when their owner leads to model space.
        if (type == "SEQEND") continue;
        std::string owner = ownerOf[handle];
        if (owner != modelSpace && ownerOf.count(owner)) owner = ownerOf[owner];
        if (owner == modelSpace) out.insert(handle);
    }
    return out;
}

}  // namespace mdlx::test

// Typed reads and writes of an object's groups.
#include "arx/objects/group_list.h"

#include "arx/dxf/number_text.h"
#include "arx/objects/group_lookup.h"
#include "core/text.h"

namespace mdlx::arx {

bool& bareConstruction() {
    // Asked four times or so per object opened: the initial-exec model reaches it without a
    // call (this library is loaded with the program, never opened later).
    static thread_local bool bare __attribute__((tls_model("initial-exec"))) = false;
    return bare;
}

std::string GroupList::type() const {
    if (groups_.empty() || groups_[0].code != 0) return std::string();
    return std::string(trimmed(groups_[0].value));
}

std::size_t GroupList::xdataStart() const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].code == 1001) return i;
    return groups_.size();
}

bool GroupList::hasMarker(std::string_view marker) const {
    std::size_t b = 0, e = 0;
    return section(marker, b, e);
}

bool GroupList::section(std::string_view marker, std::size_t& begin, std::size_t& end) const {
    std::size_t stop = xdataStart();
    if (marker.empty()) {
        begin = groups_.empty() ? 0 : 1;
        end = stop;
        return true;
    }
    for (std::size_t i = 0; i < stop; ++i) {
        if (groups_[i].code == 100 && trimmed(groups_[i].value) == marker) {
            begin = i + 1;
            end = begin;
            while (end < stop && groups_[end].code != 100) ++end;
            return true;
        }
    }
    return false;
}

namespace {

// findOwnGroup over the range section() gives, in one pass: from `begin` up to the extended
// data (the first 1001 group) and, with `toMarker`, up to the next subclass marker as well.
// Looking a value up is most of what the typed accessors do, so the range is not found
// first in a pass of its own.
int findUpTo(const std::vector<dxf::Group>& groups, std::size_t begin, bool toMarker, int code) {
    return findOwnGroupBefore(groups, begin, groups.size(), code, [toMarker](const dxf::Group& g) {
        return g.code == 1001 || (toMarker && g.code == 100);
    });
}

}  // namespace

int GroupList::find(int code, std::string_view marker) const {
    if (groups_.empty() || groups_[0].code == 1001) return -1;
    if (!marker.empty()) {
        for (std::size_t i = 0; i < groups_.size() && groups_[i].code != 1001; ++i)
            if (groups_[i].code == 100 && trimmed(groups_[i].value) == marker)
                return findUpTo(groups_, i + 1, true, code);
    }
    // No such marker (or none asked for): the whole of the object's own data.
    return findUpTo(groups_, 1, false, code);
}

std::string GroupList::text(int code, std::string_view marker, std::string_view dflt) const {
    int i = find(code, marker);
    return i < 0 ? std::string(dflt) : groups_[i].value;
}

std::wstring GroupList::wtext(int code, std::string_view marker, const wchar_t* dflt) const {
    int i = find(code, marker);
    return i < 0 ? std::wstring(dflt ? dflt : L"") : mdlx::wide(groups_[i].value);
}

double GroupList::real(int code, std::string_view marker, double dflt) const {
    int i = find(code, marker);
    double v = dflt;
    if (i < 0 || !dxf::parseReal(groups_[i].value, v)) return dflt;
    return v;
}

long long GroupList::integer(int code, std::string_view marker, long long dflt) const {
    int i = find(code, marker);
    long long v = dflt;
    if (i < 0 || !dxf::parseInteger(groups_[i].value, v)) return dflt;
    return v;
}

AcGePoint3d GroupList::point(int code, std::string_view marker, AcGePoint3d dflt) const {
    return pointAt(groups_, find(code, marker), code, dflt);
}

void GroupList::set(int code, std::string_view value, std::string_view marker) {
    if (bareConstruction()) return;
    int i = find(code, marker);
    if (i >= 0) {
        groups_[i].value = std::string(value);
        return;
    }
    std::size_t b = 0, e = 0;
    if (!section(marker, b, e)) section({}, b, e);
    groups_.insert(groups_.begin() + e, dxf::Group{code, std::string(value)});
}

void GroupList::setReal(int code, double value, std::string_view marker) {
    if (bareConstruction()) return;
    set(code, dxf::formatReal(value), marker);
}

void GroupList::setInteger(int code, long long value, std::string_view marker) {
    if (bareConstruction()) return;
    set(code, dxf::formatInteger(value), marker);
}

void GroupList::setWText(int code, const wchar_t* value, std::string_view marker) {
    if (bareConstruction()) return;
    set(code, mdlx::utf8(value ? value : L""), marker);
}

void GroupList::setPoint(int code, const AcGePoint3d& p, std::string_view marker) {
    if (bareConstruction()) return;
    int i = find(code, marker);
    if (i < 0) {
        std::size_t b = 0, e = 0;
        if (!section(marker, b, e)) section({}, b, e);
        groups_.insert(groups_.begin() + e, {dxf::Group{code, dxf::formatReal(p.x)},
                                             dxf::Group{code + 10, dxf::formatReal(p.y)},
                                             dxf::Group{code + 20, dxf::formatReal(p.z)}});
        return;
    }
    groups_[i].value = dxf::formatReal(p.x);
    std::size_t j = i + 1;
    if (j < groups_.size() && groups_[j].code == code + 10) {
        groups_[j].value = dxf::formatReal(p.y);
    } else {
        groups_.insert(groups_.begin() + j, dxf::Group{code + 10, dxf::formatReal(p.y)});
    }
    ++j;
    if (j < groups_.size() && groups_[j].code == code + 20) {
        groups_[j].value = dxf::formatReal(p.z);
    } else {
        groups_.insert(groups_.begin() + j, dxf::Group{code + 20, dxf::formatReal(p.z)});
    }
}

void GroupList::remove(int code, std::string_view marker) {
    if (bareConstruction()) return;
    int i = find(code, marker);
    if (i >= 0) groups_.erase(groups_.begin() + i);
}

}  // namespace mdlx::arx

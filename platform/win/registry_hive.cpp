// Keys and values of a hive, and the UTF-16 form of registry texts.
#include "win/registry_hive.h"

#include <algorithm>

namespace mdlx::win::reg {
namespace {

// Folds ASCII a to z, and Latin-1 0xE0 to 0xFE except 0xF7, to upper case by subtracting 32. Every
// other character, 0xFF among them, matches only itself.
wchar_t fold(wchar_t c) {
    if (c >= L'a' && c <= L'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

}  // namespace

bool sameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

Key* Key::subkey(const std::wstring& name) const {
    for (const auto& k : subkeys_)
        if (sameName(k->name(), name)) return k.get();
    return nullptr;
}

Key& Key::addSubkey(const std::wstring& name) {
    // A name matching an existing subkey in any case gives that subkey, so no two subkeys of a key
    // share a name.
    if (Key* existing = subkey(name)) return *existing;
    subkeys_.push_back(std::make_unique<Key>(name, this));
    return *subkeys_.back();
}

Value* Key::value(const std::wstring& name) {
    for (auto& v : values_)
        if (sameName(v.name, name)) return &v;
    return nullptr;
}

const Value* Key::value(const std::wstring& name) const {
    for (const auto& v : values_)
        if (sameName(v.name, name)) return &v;
    return nullptr;
}

void Key::setValue(const std::wstring& name, DWORD type, std::vector<BYTE> data) {
    // Replacing a value keeps its first spelling and its place among the values.
    if (Value* v = value(name)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    values_.push_back(Value{name, type, std::move(data)});
}

// Answers values_.size() when no value has that name, which removeValue takes as nothing to
// remove.
size_t Key::valuePosition(const std::wstring& name) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (sameName(values_[i].name, name)) return i;
    return values_.size();
}

bool Key::removeValue(const std::wstring& name) {
    size_t i = valuePosition(name);
    if (i == values_.size()) return false;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

void Key::clear() {
    subkeys_.clear();
    values_.clear();
}

// Empty parts are dropped: "\A\\B\" gives "A" and "B", and "" gives none. The loop runs while i <=
// size so that the last part is taken.
std::vector<std::wstring> splitKeyPath(const std::wstring& path) {
    std::vector<std::wstring> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find(L'\\', i);
        if (j == std::wstring::npos) j = path.size();
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// Writes little-endian units. Codes above 0xFFFF become a surrogate pair: U+1F600 gives 0xD83D
// then 0xDE00. Codes beyond U+10FFFF become U+FFFD.
std::vector<BYTE> utf16Bytes(const std::wstring& text, bool terminator) {
    std::vector<BYTE> out;
    out.reserve((text.size() + 1) * 2);
    auto unit = [&out](unsigned u) {
        out.push_back(static_cast<BYTE>(u & 0xFF));
        out.push_back(static_cast<BYTE>(u >> 8));
    };
    for (wchar_t wc : text) {
        auto c = static_cast<unsigned long>(wc);
        if (c > 0x10FFFF) c = 0xFFFD;
        if (c > 0xFFFF) {
            c -= 0x10000;
            unit(0xD800 + static_cast<unsigned>(c >> 10));
            unit(0xDC00 + static_cast<unsigned>(c & 0x3FF));
        } else {
            unit(static_cast<unsigned>(c));
        }
    }
    if (terminator) unit(0);
    return out;
}

// A last odd byte is ignored. A lone surrogate unit is kept as it stands and turns *ok false.
std::wstring fromUtf16Bytes(const std::vector<BYTE>& bytes, bool* ok) {
    if (ok) *ok = true;
    std::wstring out;
    const size_t units = bytes.size() / 2;
    auto at = [&bytes](size_t i) {
        return unsigned(bytes[2 * i]) | (unsigned(bytes[2 * i + 1]) << 8);
    };
    for (size_t i = 0; i < units; ++i) {
        unsigned u = at(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && at(i + 1) >= 0xDC00 &&
            at(i + 1) <= 0xDFFF) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (at(i + 1) - 0xDC00));
            ++i;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDFFF && ok) *ok = false;
        out += static_cast<wchar_t>(u);
    }
    return out;
}

}  // namespace mdlx::win::reg

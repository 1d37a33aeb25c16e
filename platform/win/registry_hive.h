// One registry hive in memory: a tree of keys holding typed values.
//
// Key and value names compare without regard to letter case (ASCII and Latin-1 letters, as
// far as the modules need); a name keeps the spelling it was first created with. Values
// keep the bytes they were set with: texts are stored as UTF-16 code units (little endian),
// so their sizes are the sizes Windows reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/types.h"

namespace mdlx::win::reg {

bool sameName(const std::wstring& a, const std::wstring& b);

struct Value {
    std::wstring name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class Key {
public:
    explicit Key(std::wstring name = {}, Key* parent = nullptr)
        : name_(std::move(name)), parent_(parent) {}

    const std::wstring& name() const { return name_; }
    Key* parent() const { return parent_; }

    // The subkey of that name, or null.
    Key* subkey(const std::wstring& name) const;
    // The subkey of that name, made when missing.
    Key& addSubkey(const std::wstring& name);
    const std::vector<std::unique_ptr<Key>>& subkeys() const { return subkeys_; }

    Value* value(const std::wstring& name);
    const Value* value(const std::wstring& name) const;
    const std::vector<Value>& values() const { return values_; }
    // Sets (replacing a value of the same name, whose spelling is kept) or adds a value.
    void setValue(const std::wstring& name, DWORD type, std::vector<BYTE> data);
    // Removes the value; false when there is none.
    bool removeValue(const std::wstring& name);

    void clear();

private:
    std::wstring name_;
    Key* parent_;
    std::vector<std::unique_ptr<Key>> subkeys_;
    std::vector<Value> values_;

    size_t valuePosition(const std::wstring& name) const;
};

// Splits a key path on '\' (empty components are skipped).
std::vector<std::wstring> splitKeyPath(const std::wstring& path);

// UTF-16 little-endian bytes of a text, with or without a terminator.
std::vector<BYTE> utf16Bytes(const std::wstring& text, bool terminator);
// Wide characters of UTF-16 little-endian bytes (an odd last byte is ignored). `ok` is set
// false when the bytes hold a lone surrogate (which then stands for itself).
std::wstring fromUtf16Bytes(const std::vector<BYTE>& bytes, bool* ok = nullptr);
// How many UTF-16 units a wide character takes.
inline size_t utf16Units(wchar_t c) {
    return static_cast<unsigned long>(c) > 0xFFFF ? 2 : 1;
}

}  // namespace mdlx::win::reg

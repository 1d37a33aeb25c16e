// AcArray: the host's growable array, and the id and point arrays built on it.
//
// Elements are kept contiguously. The grow length is the least number of slots the array
// adds when it runs full (the host's way to avoid reallocating on every append); a long
// array adds half its length instead. It changes only capacity, never contents. Indexes are
// checked: out of range, `at` and `[]` abort, as the host's debug build does, because reading past
// the end is a programming error. The elements of a long array (a job's id lists of a large
// drawing) take their memory in huge pages: growing by copies into fresh memory then costs a
// fault per 2 MB instead of per 4 kB page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "arx/db/object_id.h"
#include "arx/ge/geometry.h"

namespace mdlx::arx {

// Ours: memory for the elements of a long array, `bytes` of at least kLargeArray (8 MB: below
// it, the part of a huge page an array does not fill would be felt), mapped for huge pages;
// throws std::bad_alloc when there is none. Free it with the same size.
inline constexpr std::size_t kLargeArray = std::size_t{8} << 20;
void* allocateLargeArray(std::size_t bytes);
void freeLargeArray(void* p, std::size_t bytes) noexcept;

// Ours: the allocator of AcArray's elements: the heap for short arrays, the calls above for
// long ones.
template <class T>
struct ArrayAllocator {
    using value_type = T;
    ArrayAllocator() = default;
    template <class U>
    ArrayAllocator(const ArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeArray) return static_cast<T*>(allocateLargeArray(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeArray)
            freeLargeArray(p, bytes);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const ArrayAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const ArrayAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace mdlx::arx

template <class T>
class AcArray {
public:
    AcArray() = default;
    explicit AcArray(int physicalLength, int growLength = 8) : grow_(growLength) {
        items_.reserve(physicalLength > 0 ? physicalLength : 0);
    }

    int length() const { return static_cast<int>(items_.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(items_.capacity()); }
    bool isEmpty() const { return items_.empty(); }
    int growLength() const { return grow_; }
    AcArray& setGrowLength(int n) {
        if (n > 0) grow_ = n;
        return *this;
    }
    AcArray& setLogicalLength(int n) {
        items_.resize(n > 0 ? n : 0);
        return *this;
    }
    AcArray& setPhysicalLength(int n) {
        if (n > static_cast<int>(items_.capacity())) items_.reserve(n);
        return *this;
    }

    // Appends and answers the new element's index.
    int append(const T& value) {
        // At least the grow length, and at least half again what is held: steps of a fixed
        // size would copy a long array once per step, in time growing with the square.
        if (items_.size() == items_.capacity())
            items_.reserve(items_.size() + std::max<std::size_t>(grow_, items_.size() / 2));
        items_.push_back(value);
        return length() - 1;
    }
    AcArray& append(const AcArray& other) {
        for (const T& v : other.items_) append(v);
        return *this;
    }
    AcArray& insertAt(int index, const T& value) {
        check(index, true);
        items_.insert(items_.begin() + index, value);
        return *this;
    }
    AcArray& removeAt(int index) {
        check(index, false);
        items_.erase(items_.begin() + index);
        return *this;
    }
    AcArray& removeLast() { return removeAt(length() - 1); }
    AcArray& removeAll() {
        items_.clear();
        return *this;
    }
    bool remove(const T& value, int start = 0) {
        int i = 0;
        if (!find(value, i, start)) return false;
        removeAt(i);
        return true;
    }

    bool contains(const T& value, int start = 0) const {
        int i = 0;
        return find(value, i, start);
    }
    bool find(const T& value, int& foundAt, int start = 0) const {
        for (int i = std::max(start, 0); i < length(); ++i) {
            if (items_[i] == value) {
                foundAt = i;
                return true;
            }
        }
        return false;
    }
    int findFrom(const T& value, int start) const {
        int i = -1;
        return find(value, i, start) ? i : -1;
    }

    T& at(int index) {
        check(index, false);
        return items_[index];
    }
    const T& at(int index) const {
        check(index, false);
        return items_[index];
    }
    T& operator[](int index) { return at(index); }
    const T& operator[](int index) const { return at(index); }
    T& first() { return at(0); }
    T& last() { return at(length() - 1); }
    const T* asArrayPtr() const { return items_.data(); }
    T* asArrayPtr() { return items_.data(); }

    bool operator==(const AcArray& o) const { return items_ == o.items_; }

    // Ours: range iteration.
    using Items = std::vector<T, mdlx::arx::ArrayAllocator<T>>;
    typename Items::const_iterator begin() const { return items_.begin(); }
    typename Items::const_iterator end() const { return items_.end(); }

private:
    void check(int index, bool endAllowed) const {
        int limit = length() + (endAllowed ? 1 : 0);
        if (index < 0 || index >= limit) std::abort();
    }

    Items items_;
    int grow_ = 8;
};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGePoint2dArray = AcArray<AcGePoint2d>;
using AcGeDoubleArray = AcArray<double>;

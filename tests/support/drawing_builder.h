// Fixture drawings made through the platform's database API: a fresh drawing with the
// default contents, entities added to model space, later revisions read back and edited by
// handle, and saved as DXF under a Windows path of the test's drives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "arx/db/database.h"
#include "arx/ge/geometry.h"
#include "arx/objects/open_object.h"

class AcDbEntity;

namespace mdlx::test {

class Drawing {
public:
    // A new drawing with the default contents.
    Drawing();
    // The drawing saved at `windowsPath`, read back.
    explicit Drawing(const std::wstring& windowsPath);

    AcDbDatabase* db() { return db_.get(); }

    // Adds an entity to model space (or to the block `block`); answers its handle.
    std::uint64_t add(AcDbEntity* entity, const wchar_t* block = L"*Model_Space");
    std::uint64_t addLine(double x1, double y1, double x2, double y2, const wchar_t* layer = L"0");
    // A layer, locked or not.
    void addLayer(const wchar_t* name, bool locked = false);
    // A block definition holding a circle, with an attribute definition TAG.
    void addBlock(const wchar_t* name);
    // A reference to `block` with one attribute TAG = `value`; answers its handle.
    std::uint64_t addReference(const wchar_t* block, double x, double y, const wchar_t* value);
    // Registers an application name for extended data.
    void addRegApp(const wchar_t* name);

    // Opens the object with `handle` for writing and hands it to `edit`.
    template <class T>
    void edit(std::uint64_t handle, const std::function<void(T*)>& edit) {
        AcDbObject* obj = openForWrite(handle);
        T* typed = T::cast(obj);
        if (typed) edit(typed);
        closeObject(obj, typed != nullptr);
    }
    void erase(std::uint64_t handle);

    void save(const std::wstring& windowsPath);

private:
    AcDbObject* openForWrite(std::uint64_t handle);
    void closeObject(AcDbObject* obj, bool ok);
    std::unique_ptr<AcDbDatabase> db_;
};

// Appends `ent` to the model space of `db` and closes it, checking every step; answers its id.
AcDbObjectId appendToModelSpace(AcDbDatabase& db, AcDbEntity* ent);

}  // namespace mdlx::test

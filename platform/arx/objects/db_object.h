// AcDbObject: an object of a drawing database while a caller has it open.
//
// Opening (open_object.h) makes an AcDbObject of the object's runtime class that holds a
// working copy of its groups; typed accessors read and change that copy. Closing an object
// open for write puts the changed groups back into the store; closing the last reader
// destroys the C++ object, so a pointer is valid only between open and close. Objects made
// with `new` are not in a database until appended (appendAcDbEntity, setAt, ...); such an
// object is deleted by its owner with `delete`, not closed.
//
// The protocol is enforced as the host does: many readers or one writer; writing calls on
// an object open for read fail with eNotOpenForWrite; erased objects open only on request.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "arx/db/handle.h"
#include "arx/db/object_id.h"
#include "arx/lisp/resbuf.h"
#include "arx/objects/acdb_enums.h"
#include "arx/runtime/rx_object.h"
#include "arx/runtime/status.h"

class AcDbDatabase;

namespace mdlx::db {
struct ObjectRecord;
}
namespace mdlx::arx {
class GroupList;
}

class AcDbObject : public AcRxObject {
    MDLX_RX_DECLARE_MEMBERS(AcDbObject)
public:
    AcDbObject();
    ~AcDbObject() override;
    AcDbObject(const AcDbObject&) = delete;
    AcDbObject& operator=(const AcDbObject&) = delete;

    // An object is made and deleted at every open and last close, by the hundred thousand in
    // a comparison: the memory comes from free lists by size before the general heap (not
    // in sanitizer builds, which must see every object's life).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const;
    AcDbDatabase* database() const;
    void getAcDbHandle(AcDbHandle& handle) const;

    // Ends this caller's opening. Changes made while open for write go to the database.
    // Fails (the object stays open) under fault "AcDbObject::close".
    Acad::ErrorStatus close();
    // From read to write: eWasOpenForWrite when already writable, eHadMultipleReaders when
    // other readers hold it. Fault "AcDbObject::upgradeOpen".
    Acad::ErrorStatus upgradeOpen();
    // Erases (true) or un-erases (false). Needs write; eWasErased when erasing an erased
    // object, eWasNotErased when un-erasing one that is not. Fault "AcDbObject::erase".
    Acad::ErrorStatus erase(bool erasing = true);
    bool isErased() const;

    bool isReadEnabled() const { return mode_ != AcDb::kNotOpen; }
    bool isWriteEnabled() const { return mode_ == AcDb::kForWrite; }
    bool isNotifyEnabled() const { return mode_ == AcDb::kForNotify; }
    bool isNewObject() const { return record_ == nullptr; }
    bool isModified() const { return dirty_; }
    Acad::ErrorStatus assertWriteEnabled();

    // The extended data of application `regappName`, or of all applications when null: a
    // new list starting with each application's 1001 group (release with acutRelRb); null
    // when there is none. Handles (1005) stay texts, points are joined. Fault
    // "AcDbObject::xData" gives null.
    resbuf* xData(const wchar_t* regappName = nullptr) const;
    // Replaces the extended data of the applications named in `xdata` (each list part
    // starts with a 1001 group). Needs write.
    Acad::ErrorStatus setXData(const resbuf* xdata);

    // Ours: the working copy of the groups, and access for the layer that opens objects.
    // An object opened from its record decodes the groups on first use only: many opens
    // (to erase, to test a class) never look at them. GroupList is the platform's own type:
    // these are defined in db_object_internal.h, which platform sources include.
    inline mdlx::arx::GroupList& groups();
    inline const mdlx::arx::GroupList& groups() const;
    mdlx::db::ObjectRecord* record() const { return record_; }
    // Whether groups() has a working copy; until then the record's run is the object's
    // groups, and readers may read the run in place.
    bool groupsDecoded() const { return decoded_; }
    // Marks a change made through groups(); fails unless open for write (or not resident).
    Acad::ErrorStatus changed();
    AcDb::OpenMode openMode() const { return mode_; }

protected:
    // What a new object of this class holds before it is set up (0 group, markers).
    void initGroups(const char* dxfType, std::initializer_list<const char*> markers);

private:
    friend struct OpenAccess;
    mdlx::db::ObjectRecord* record_ = nullptr;
    AcDb::OpenMode mode_ = AcDb::kNotOpen;
    int readers_ = 0;
    bool dirty_ = false;
    // The record's run when this object was opened or last wrote back: an open-table entry
    // whose record no longer has it belongs to a database that is gone.
    const char* run_ = nullptr;
    void decode() const;
    inline mdlx::arx::GroupList& storedGroups() const;
    mutable bool decoded_ = true;
    // Room for the working copy, a GroupList (one vector) made and destroyed with the object
    // (db_object.cpp checks that it fits): held in place, so that reaching the groups costs
    // neither an allocation nor an indirection, while its type stays out of the module API.
    alignas(std::vector<char>) mutable unsigned char groups_[sizeof(std::vector<char>)];
};

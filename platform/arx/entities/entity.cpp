// Common entity properties and the plain entity classes' runtime registration.
#include "arx/entities/entity.h"

#include "arx/db/database.h"
#include "arx/db/object_record.h"
#include "arx/db/object_store.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/objects/class_factory.h"
#include "arx/objects/db_object_internal.h"
#include "arx/objects/open_object.h"
#include "arx/objects/open_object_internal.h"
#include "arx/objects/run_edit.h"
#include "arx/objects/store_index.h"
#include "core/fault.h"
#include "core/text.h"

// Implements the common entity properties over the AcDbEntity section of the group list, plus a
// lazily created list of subentity groups for new entities. The layer and colour readers fall back
// to "0" and 256 when their groups are absent. The layer text handed out is a new copy made by
// dupText. Setting a colour index either edits the decoded groups or, when they are not decoded,
// rewrites the stored run directly. With doSubents the same is done for every child the store
// index lists, whether it is open or not.
MDLX_RX_DEFINE_MEMBERS(AcDbEntity, AcDbObject)
MDLX_RX_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)
MDLX_DB_REGISTER(AcDbEntity);
MDLX_DB_REGISTER(AcDbCurve);

void AcDbEntity::PendingDelete::operator()(std::vector<mdlx::arx::GroupList>* pending) const {
    delete pending;
}

std::vector<mdlx::arx::GroupList>& AcDbEntity::pendingSubentities() {
    // The vector is made on first use only, so an entity without subentities holds just a null
    // pointer.
    if (!pending_) pending_.reset(new std::vector<mdlx::arx::GroupList>());
    return *pending_;
}

std::vector<mdlx::arx::GroupList> AcDbEntity::takePendingSubentities() {
    std::vector<mdlx::arx::GroupList> taken;
    // The swap leaves the vector allocated but empty, so a second call returns nothing.
    if (pending_) taken.swap(*pending_);
    return taken;
}

namespace {
constexpr const char* kEnt = "AcDbEntity";

wchar_t* newText(const std::wstring& s) {
    return mdlx::arx::dupText(s.c_str());
}
}  // namespace

void acutDelBuffer(wchar_t*& buffer) {
    delete[] buffer;
    buffer = nullptr;
}

void AcDbEntity::initEntity(const char* dxfType, std::initializer_list<const char*> markers) {
    // Under bare construction nothing is written.
    if (mdlx::arx::bareConstruction()) return;
    auto& g = groups().items();
    // Any earlier groups are dropped, and the layout is always type, AcDbEntity marker, layer "0",
    // then one 100 group per marker in order; an arc gets 0 ARC, 100 AcDbEntity, 8 0, 100
    // AcDbCircle.
    g.clear();
    g.push_back({0, dxfType});
    g.push_back({100, kEnt});
    g.push_back({8, "0"});
    for (const char* m : markers) g.push_back({100, m});
}

AcDbObjectId AcDbEntity::blockId() const {
    if (record() == nullptr) return AcDbObjectId();
    mdlx::db::ObjectRecord* owner = mdlx::arx::StoreIndex::of(*record()).ownerOf(*record());
    // Only a BLOCK_RECORD owner counts; an entity owned by another entity, such as an attribute,
    // gets a null id.
    if (owner == nullptr || owner->type() != "BLOCK_RECORD") return AcDbObjectId();
    return AcDbObjectId(owner);
}

wchar_t* AcDbEntity::layer() const {
    return newText(groups().wtext(8, kEnt, L"0"));
}

AcDbObjectId AcDbEntity::layerId() const {
    if (record() == nullptr) return AcDbObjectId();
    mdlx::arx::StoreIndex& index = mdlx::arx::StoreIndex::of(*record());
    mdlx::db::ObjectRecord* table = index.table("LAYER");
    if (table == nullptr) return AcDbObjectId();
    // The layer record is looked up by the name in group 8, or "0" when there is none.
    return AcDbObjectId(index.tableRecord(*table, groups().text(8, kEnt, "0")));
}

Acad::ErrorStatus AcDbEntity::setLayer(const wchar_t* newVal, bool doSubents) {
    // A null or empty name is rejected before write access is checked.
    if (newVal == nullptr || *newVal == 0) return Acad::eInvalidInput;
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk) return es;
    groups().setWText(8, newVal, kEnt);
    return changed();
}

AcCmColor AcDbEntity::color() const {
    // Group 62 defaults to 256 (by layer); an absent 420 is passed as -1.
    return AcCmColor::fromGroups(
        static_cast<int>(groups().integer(62, kEnt, 256)),
        groups().has(420, kEnt) ? static_cast<long>(groups().integer(420, kEnt)) : -1);
}

std::uint16_t AcDbEntity::colorIndex() const {
    return color().colorIndex();
}

namespace {

void putColor(mdlx::arx::GroupList& g, long long index) {
    g.setInteger(62, index, kEnt);
    // Removing 420 and 430 keeps no true colour or colour name beside the new index.
    g.remove(420, kEnt);
    g.remove(430, kEnt);
}

// The same edit on the stored run of `record`, whose groups nobody holds decoded: the run is
// replaced without decoding and encoding every group. A colour does not change the class,
// so the class remembered with the run stays with the new one.
void putColorInRun(mdlx::db::ObjectRecord& record, std::uint16_t index) {
    // The buffer is kept per thread and reused across calls, and setInRun writes the new run into
    // it.
    static thread_local std::string run;
    char digits[8];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned v = index;
    // The index is written in decimal from the right: 256 leaves p on "256" with length 3, and
    // eight places hold any 16-bit value.
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    mdlx::arx::setInRun(record.groups, 62, std::string_view(p, static_cast<std::size_t>(end - p)),
                        kEnt, {420, 430}, run);
    // The tag is read from the old run before setRun and put on the new run after it.
    const std::uint16_t tag = mdlx::dxf::GroupArena::tag(record.groups);
    record.database->store().setRun(record, run);
    mdlx::dxf::GroupArena::setTag(record.groups, tag);
}

}  // namespace

void AcDbEntity::paintSubents(std::uint16_t color) {
    if (record() == nullptr) return;
    for (mdlx::db::ObjectRecord* sub : mdlx::arx::StoreIndex::of(*record()).childrenOf(*record())) {
        // An open child is edited in its decoded groups, and it is marked changed only when it is
        // open for write.
        if (AcDbObject* open = mdlx::arx::openObjectOf(sub)) {
            putColor(open->groups(), color);
            if (open->isWriteEnabled()) open->changed();
            continue;
        }
        // A child that is not open has its stored run rewritten.
        putColorInRun(*sub, color);
    }
}

Acad::ErrorStatus AcDbEntity::setColorIndex(std::uint16_t color, bool doSubents) {
    if (mdlx::fault::shouldFail("AcDbEntity::setColorIndex")) return Acad::eInvalidInput;
    Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk) return es;
    // The range test comes after the write check, so a reader asking for 300 gets
    // eNotOpenForWrite.
    if (color > 256) return Acad::eInvalidInput;
    if (record() != nullptr && !groupsDecoded()) {
        // Painting opens an entity, sets its colour and closes it: its groups need not be
        // decoded for that.
        putColorInRun(*record(), color);
        OpenAccess::followRun(*this);
    } else {
        putColor(groups(), color);
    }
    // Subentities are painted after the entity, with the same index.
    if (doSubents) paintSubents(color);
    return changed();
}

void AcDbEntity::recordGraphicsModified(bool isModified) {
    // On a reader the call does nothing.
    if (assertWriteEnabled() == Acad::eOk) graphicsModified_ = isModified;
}

Acad::ErrorStatus AcDbEntity::draw() {
    if (mdlx::fault::shouldFail("AcDbEntity::draw")) return Acad::eInvalidInput;
    return Acad::eOk;
}

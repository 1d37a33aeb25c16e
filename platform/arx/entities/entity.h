// AcDbEntity, the base of everything drawn, and AcDbCurve.
//
// Common properties live in the AcDbEntity section of the groups: layer (8), linetype (6),
// colour (62, true colour 420), lineweight (370). Their defaults are those of the host: layer
// "0", linetype and colour by layer.
#pragma once

#include <memory>
#include <vector>

#include "arx/ge/geometry.h"
#include "arx/header/color.h"
#include "arx/objects/db_object.h"

class AcDbEntity : public AcDbObject {
    MDLX_RX_DECLARE_MEMBERS(AcDbEntity)
public:
    AcDbEntity() = default;

    // The block table record that holds this entity (null when not in a database).
    AcDbObjectId blockId() const;

    // A new copy of the layer name (release with acutDelBuffer).
    wchar_t* layer() const;
    AcDbObjectId layerId() const;
    Acad::ErrorStatus setLayer(const wchar_t* newVal, bool doSubents = true);

    AcCmColor color() const;
    std::uint16_t colorIndex() const;
    // Sets the colour (0 by block .. 256 by layer); with `doSubents` also that of the
    // vertices or attributes the entity owns. eNotOpenForWrite on a reader; eInvalidInput for
    // an index above 256. Fault "AcDbEntity::setColorIndex".
    Acad::ErrorStatus setColorIndex(std::uint16_t color, bool doSubents = true);

    // Notes a change of the entity's graphics; `isModified` false keeps the change from
    // regenerating dependent graphics (dimension blocks). Needs write.
    void recordGraphicsModified(bool isModified = true);
    bool graphicsModified() const { return graphicsModified_; }
    // Draws the entity on the current display. Fault "AcDbEntity::draw".
    Acad::ErrorStatus draw();

    // Ours: the groups of vertices or attributes a new entity brings along; appending the
    // entity to a block takes them and puts them into the database right after it.
    std::vector<mdlx::arx::GroupList>& pendingSubentities();
    std::vector<mdlx::arx::GroupList> takePendingSubentities();

protected:
    // The groups of a new entity of DXF type `dxfType` with its class markers.
    void initEntity(const char* dxfType, std::initializer_list<const char*> markers);

private:
    // Gives each vertex or attribute this entity owns the colour index `color`.
    void paintSubents(std::uint16_t color);
    bool graphicsModified_ = true;
    // Made only for the few new entities that bring subentities; its type is the platform's
    // own, so it is deleted out of line.
    struct PendingDelete {
        void operator()(std::vector<mdlx::arx::GroupList>* pending) const;
    };
    std::unique_ptr<std::vector<mdlx::arx::GroupList>, PendingDelete> pending_;
};

class AcDbCurve : public AcDbEntity {
    MDLX_RX_DECLARE_MEMBERS(AcDbCurve)
};

// Declares an entity or object class that adds nothing but its name and place.
#define MDLX_DB_PLAIN_CLASS(CLASS, PARENT) \
    class CLASS : public PARENT {          \
        MDLX_RX_DECLARE_MEMBERS(CLASS)     \
    }

// Releases a text the host allocated for the caller.
void acutDelBuffer(wchar_t*& buffer);

// The view direction, target, lens, twist, clipping and perspective of a view record.
#include <cmath>

#include "arx/objects/db_object_internal.h"

#include "arx/tables/records.h"

namespace {

// The subclass marker under which every group of a view record is read and written here.
constexpr const char* kMarker = "AcDbViewTableRecord";
constexpr double kPi = 3.14159265358979323846;

}  // namespace

AcGeVector3d AcDbViewTableRecord::viewDirection() const {
    // Read from the group 11 point (the setter writes 11, 21 and 31); (0, 0, 1) when the record
    // has none.
    AcGePoint3d d = groups().point(11, kMarker, AcGePoint3d(0, 0, 1));
    return AcGeVector3d(d.x, d.y, d.z);
}

Acad::ErrorStatus AcDbViewTableRecord::setViewDirection(const AcGeVector3d& direction) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // A zero vector is rejected. Any other vector is stored as given, without being normalised.
    if (direction.length() == 0) return Acad::eInvalidInput;
    groups().setReal(11, direction.x, kMarker);
    groups().setReal(21, direction.y, kMarker);
    groups().setReal(31, direction.z, kMarker);
    return changed();
}

AcGePoint3d AcDbViewTableRecord::target() const {
    return groups().point(12, kMarker);
}

Acad::ErrorStatus AcDbViewTableRecord::setTarget(const AcGePoint3d& target) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setReal(12, target.x, kMarker);
    groups().setReal(22, target.y, kMarker);
    groups().setReal(32, target.z, kMarker);
    return changed();
}

double AcDbViewTableRecord::lensLength() const {
    // A record without group 42 reads as a 50 lens.
    return groups().real(42, kMarker, 50.0);
}

Acad::ErrorStatus AcDbViewTableRecord::setLensLength(double length) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // Written as !(length > 0) so that NaN is rejected along with zero and negative lengths.
    if (!(length > 0)) return Acad::eInvalidInput;
    groups().setReal(42, length, kMarker);
    return changed();
}

double AcDbViewTableRecord::viewTwist() const {
    // Group 50 holds degrees and the method returns radians: a stored 90 reads as pi/2.
    return groups().real(50, kMarker, 0.0) * kPi / 180.0;
}

Acad::ErrorStatus AcDbViewTableRecord::setViewTwist(double angle) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // The inverse conversion, so setViewTwist(pi/2) stores 90.
    groups().setReal(50, angle * 180.0 / kPi, kMarker);
    return changed();
}

double AcDbViewTableRecord::frontClipDistance() const {
    return groups().real(43, kMarker, 0.0);
}

Acad::ErrorStatus AcDbViewTableRecord::setFrontClipDistance(double distance) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    // There is no range check: any distance, negative included, is stored.
    groups().setReal(43, distance, kMarker);
    return changed();
}

double AcDbViewTableRecord::backClipDistance() const {
    return groups().real(44, kMarker, 0.0);
}

Acad::ErrorStatus AcDbViewTableRecord::setBackClipDistance(double distance) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    groups().setReal(44, distance, kMarker);
    return changed();
}

namespace {

bool modeBit(const mdlx::arx::GroupList& g, int bit) {
    // All four mode flags share group 71; a record without it reads as 0.
    return (g.integer(71, kMarker, 0) & bit) != 0;
}

}  // namespace

bool AcDbViewTableRecord::perspectiveEnabled() const {
    return modeBit(groups(), 1);
}
bool AcDbViewTableRecord::frontClipEnabled() const {
    return modeBit(groups(), 2);
}
bool AcDbViewTableRecord::backClipEnabled() const {
    return modeBit(groups(), 4);
}
bool AcDbViewTableRecord::frontClipAtEye() const {
    // Inverted: bit 16 set means the front clip is not at the eye. A record with no group 71
    // therefore reads as clipping at the eye, with no clipping enabled and no perspective.
    return !modeBit(groups(), 16);
}

namespace {

Acad::ErrorStatus setModeBit(AcDbViewTableRecord& r, int bit, bool on) {
    if (Acad::ErrorStatus es = r.assertWriteEnabled(); es != Acad::eOk) return es;
    // Read, modify, write, so the other bits survive. Turning bit 2 on in mode 5 gives 7, and
    // turning bit 4 off in 7 gives 3.
    long long mode = r.groups().integer(71, kMarker, 0);
    r.groups().setInteger(71, on ? (mode | bit) : (mode & ~bit), kMarker);
    return r.changed();
}

}  // namespace

Acad::ErrorStatus AcDbViewTableRecord::setPerspectiveEnabled(bool enabled) {
    return setModeBit(*this, 1, enabled);
}
Acad::ErrorStatus AcDbViewTableRecord::setFrontClipEnabled(bool enabled) {
    return setModeBit(*this, 2, enabled);
}
Acad::ErrorStatus AcDbViewTableRecord::setBackClipEnabled(bool enabled) {
    return setModeBit(*this, 4, enabled);
}
Acad::ErrorStatus AcDbViewTableRecord::setFrontClipAtEye(bool atEye) {
    // Passes the inverse, matching the inverted read in frontClipAtEye: atEye true clears bit 16.
    return setModeBit(*this, 16, !atEye);
}

Acad::ErrorStatus AcDbViewTableRecord::setIsPaperspaceView(bool paperspace) {
    if (Acad::ErrorStatus es = assertWriteEnabled(); es != Acad::eOk) return es;
    long long flags = groups().integer(70, kMarker, 0);
    // Only bit 1 of the group 70 flags changes; the others are kept.
    groups().setInteger(70, paperspace ? (flags | 1) : (flags & ~1), kMarker);
    return changed();
}

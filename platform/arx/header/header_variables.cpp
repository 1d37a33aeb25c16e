// The header variable accessors of AcDbDatabase, one per variable: the DXF variable each
// reads, its group code and the value a new drawing gives it.
#include "arx/db/database.h"
#include "arx/header/header_access.h"

namespace hv = mdlx::arx::hv;

bool AcDbDatabase::angdir() const {
    return hv::integer(*this, "$ANGDIR", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setAngdir(bool value) {
    return hv::setInteger(*this, "$ANGDIR", 70, static_cast<long long>(value));
}

bool AcDbDatabase::attreq() const {
    return hv::integer(*this, "$ATTREQ", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setAttreq(bool value) {
    return hv::setInteger(*this, "$ATTREQ", 70, static_cast<long long>(value));
}

bool AcDbDatabase::blipmode() const {
    return hv::integer(*this, "$BLIPMODE", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setBlipmode(bool value) {
    return hv::setInteger(*this, "$BLIPMODE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimalt() const {
    return hv::integer(*this, "$DIMALT", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimalt(bool value) {
    return hv::setInteger(*this, "$DIMALT", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimaso() const {
    return hv::integer(*this, "$DIMASO", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimaso(bool value) {
    return hv::setInteger(*this, "$DIMASO", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimlim() const {
    return hv::integer(*this, "$DIMLIM", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimlim(bool value) {
    return hv::setInteger(*this, "$DIMLIM", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimsah() const {
    return hv::integer(*this, "$DIMSAH", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimsah(bool value) {
    return hv::setInteger(*this, "$DIMSAH", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimsd1() const {
    return hv::integer(*this, "$DIMSD1", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimsd1(bool value) {
    return hv::setInteger(*this, "$DIMSD1", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimsd2() const {
    return hv::integer(*this, "$DIMSD2", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimsd2(bool value) {
    return hv::setInteger(*this, "$DIMSD2", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimse1() const {
    return hv::integer(*this, "$DIMSE1", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimse1(bool value) {
    return hv::setInteger(*this, "$DIMSE1", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimse2() const {
    return hv::integer(*this, "$DIMSE2", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimse2(bool value) {
    return hv::setInteger(*this, "$DIMSE2", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimsho() const {
    return hv::integer(*this, "$DIMSHO", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimsho(bool value) {
    return hv::setInteger(*this, "$DIMSHO", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimsoxd() const {
    return hv::integer(*this, "$DIMSOXD", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimsoxd(bool value) {
    return hv::setInteger(*this, "$DIMSOXD", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimtih() const {
    return hv::integer(*this, "$DIMTIH", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimtih(bool value) {
    return hv::setInteger(*this, "$DIMTIH", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimtix() const {
    return hv::integer(*this, "$DIMTIX", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimtix(bool value) {
    return hv::setInteger(*this, "$DIMTIX", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimtofl() const {
    return hv::integer(*this, "$DIMTOFL", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimtofl(bool value) {
    return hv::setInteger(*this, "$DIMTOFL", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimtoh() const {
    return hv::integer(*this, "$DIMTOH", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimtoh(bool value) {
    return hv::setInteger(*this, "$DIMTOH", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimtol() const {
    return hv::integer(*this, "$DIMTOL", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimtol(bool value) {
    return hv::setInteger(*this, "$DIMTOL", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dimupt() const {
    return hv::integer(*this, "$DIMUPT", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDimupt(bool value) {
    return hv::setInteger(*this, "$DIMUPT", 70, static_cast<long long>(value));
}

bool AcDbDatabase::dispSilh() const {
    return hv::integer(*this, "$DISPSILH", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setDispSilh(bool value) {
    return hv::setInteger(*this, "$DISPSILH", 70, static_cast<long long>(value));
}

bool AcDbDatabase::fillmode() const {
    return hv::integer(*this, "$FILLMODE", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setFillmode(bool value) {
    return hv::setInteger(*this, "$FILLMODE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::limcheck() const {
    return hv::integer(*this, "$LIMCHECK", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setLimcheck(bool value) {
    return hv::setInteger(*this, "$LIMCHECK", 70, static_cast<long long>(value));
}

bool AcDbDatabase::lineWeightDisplay() const {
    return hv::integer(*this, "$LWDISPLAY", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setLineWeightDisplay(bool value) {
    return hv::setInteger(*this, "$LWDISPLAY", 290, static_cast<long long>(value));
}

bool AcDbDatabase::mirrtext() const {
    return hv::integer(*this, "$MIRRTEXT", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setMirrtext(bool value) {
    return hv::setInteger(*this, "$MIRRTEXT", 70, static_cast<long long>(value));
}

bool AcDbDatabase::oleStartUp() const {
    return hv::integer(*this, "$OLESTARTUP", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setOleStartUp(bool value) {
    return hv::setInteger(*this, "$OLESTARTUP", 290, static_cast<long long>(value));
}

bool AcDbDatabase::orthomode() const {
    return hv::integer(*this, "$ORTHOMODE", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setOrthomode(bool value) {
    return hv::setInteger(*this, "$ORTHOMODE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::plineEllipse() const {
    return hv::integer(*this, "$PELLIPSE", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setPlineEllipse(bool value) {
    return hv::setInteger(*this, "$PELLIPSE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::plinegen() const {
    return hv::integer(*this, "$PLINEGEN", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setPlinegen(bool value) {
    return hv::setInteger(*this, "$PLINEGEN", 70, static_cast<long long>(value));
}

bool AcDbDatabase::psltscale() const {
    return hv::integer(*this, "$PSLTSCALE", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setPsltscale(bool value) {
    return hv::setInteger(*this, "$PSLTSCALE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::qtextmode() const {
    return hv::integer(*this, "$QTEXTMODE", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setQtextmode(bool value) {
    return hv::setInteger(*this, "$QTEXTMODE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::regenmode() const {
    return hv::integer(*this, "$REGENMODE", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setRegenmode(bool value) {
    return hv::setInteger(*this, "$REGENMODE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::skpoly() const {
    return hv::integer(*this, "$SKPOLY", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setSkpoly(bool value) {
    return hv::setInteger(*this, "$SKPOLY", 70, static_cast<long long>(value));
}

bool AcDbDatabase::splframe() const {
    return hv::integer(*this, "$SPLFRAME", 0) != 0;
}

Acad::ErrorStatus AcDbDatabase::setSplframe(bool value) {
    return hv::setInteger(*this, "$SPLFRAME", 70, static_cast<long long>(value));
}

bool AcDbDatabase::tilemode() const {
    return hv::integer(*this, "$TILEMODE", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setTilemode(bool value) {
    return hv::setInteger(*this, "$TILEMODE", 70, static_cast<long long>(value));
}

bool AcDbDatabase::usrtimer() const {
    return hv::integer(*this, "$USRTIMER", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setUsrtimer(bool value) {
    return hv::setInteger(*this, "$USRTIMER", 70, static_cast<long long>(value));
}

bool AcDbDatabase::visretain() const {
    return hv::integer(*this, "$VISRETAIN", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setVisretain(bool value) {
    return hv::setInteger(*this, "$VISRETAIN", 70, static_cast<long long>(value));
}

bool AcDbDatabase::xrefEditEnabled() const {
    return hv::integer(*this, "$XEDIT", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setXrefEditEnabled(bool value) {
    return hv::setInteger(*this, "$XEDIT", 290, static_cast<long long>(value));
}

bool AcDbDatabase::worldview() const {
    return hv::integer(*this, "$WORLDVIEW", 1) != 0;
}

Acad::ErrorStatus AcDbDatabase::setWorldview(bool value) {
    return hv::setInteger(*this, "$WORLDVIEW", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::attmode() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$ATTMODE", 1));
}

Acad::ErrorStatus AcDbDatabase::setAttmode(Adesk::Int16 value) {
    return hv::setInteger(*this, "$ATTMODE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::aunits() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$AUNITS", 0));
}

Acad::ErrorStatus AcDbDatabase::setAunits(Adesk::Int16 value) {
    return hv::setInteger(*this, "$AUNITS", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::auprec() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$AUPREC", 0));
}

Acad::ErrorStatus AcDbDatabase::setAuprec(Adesk::Int16 value) {
    return hv::setInteger(*this, "$AUPREC", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::cmljust() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$CMLJUST", 0));
}

Acad::ErrorStatus AcDbDatabase::setCmljust(Adesk::Int16 value) {
    return hv::setInteger(*this, "$CMLJUST", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::delUsedObj() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$DELOBJ", 1));
}

Acad::ErrorStatus AcDbDatabase::setDelUsedObj(Adesk::Int16 value) {
    return hv::setInteger(*this, "$DELOBJ", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::dragmode() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$DRAGMODE", 2));
}

Acad::ErrorStatus AcDbDatabase::setDragmode(Adesk::Int16 value) {
    return hv::setInteger(*this, "$DRAGMODE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::isolines() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$ISOLINES", 4));
}

Acad::ErrorStatus AcDbDatabase::setIsolines(Adesk::Int16 value) {
    return hv::setInteger(*this, "$ISOLINES", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::lunits() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$LUNITS", 2));
}

Acad::ErrorStatus AcDbDatabase::setLunits(Adesk::Int16 value) {
    return hv::setInteger(*this, "$LUNITS", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::luprec() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$LUPREC", 4));
}

Acad::ErrorStatus AcDbDatabase::setLuprec(Adesk::Int16 value) {
    return hv::setInteger(*this, "$LUPREC", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::maxactvp() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$MAXACTVP", 64));
}

Acad::ErrorStatus AcDbDatabase::setMaxactvp(Adesk::Int16 value) {
    return hv::setInteger(*this, "$MAXACTVP", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::pdmode() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$PDMODE", 0));
}

Acad::ErrorStatus AcDbDatabase::setPdmode(Adesk::Int16 value) {
    return hv::setInteger(*this, "$PDMODE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::saveproxygraphics() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$PROXYGRAPHICS", 1));
}

Acad::ErrorStatus AcDbDatabase::setSaveproxygraphics(Adesk::Int16 value) {
    return hv::setInteger(*this, "$PROXYGRAPHICS", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::shadedge() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SHADEDGE", 3));
}

Acad::ErrorStatus AcDbDatabase::setShadedge(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SHADEDGE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::shadedif() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SHADEDIF", 70));
}

Acad::ErrorStatus AcDbDatabase::setShadedif(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SHADEDIF", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::splinesegs() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SPLINESEGS", 8));
}

Acad::ErrorStatus AcDbDatabase::setSplinesegs(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SPLINESEGS", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::splinetype() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SPLINETYPE", 6));
}

Acad::ErrorStatus AcDbDatabase::setSplinetype(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SPLINETYPE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::surftab1() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SURFTAB1", 6));
}

Acad::ErrorStatus AcDbDatabase::setSurftab1(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SURFTAB1", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::surftab2() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SURFTAB2", 6));
}

Acad::ErrorStatus AcDbDatabase::setSurftab2(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SURFTAB2", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::surftype() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SURFTYPE", 6));
}

Acad::ErrorStatus AcDbDatabase::setSurftype(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SURFTYPE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::surfu() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SURFU", 6));
}

Acad::ErrorStatus AcDbDatabase::setSurfu(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SURFU", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::surfv() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$SURFV", 6));
}

Acad::ErrorStatus AcDbDatabase::setSurfv(Adesk::Int16 value) {
    return hv::setInteger(*this, "$SURFV", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::treedepth() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$TREEDEPTH", 3020));
}

Acad::ErrorStatus AcDbDatabase::setTreedepth(Adesk::Int16 value) {
    return hv::setInteger(*this, "$TREEDEPTH", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::unitmode() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$UNITMODE", 0));
}

Acad::ErrorStatus AcDbDatabase::setUnitmode(Adesk::Int16 value) {
    return hv::setInteger(*this, "$UNITMODE", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::useri1() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$USERI1", 0));
}

Acad::ErrorStatus AcDbDatabase::setUseri1(Adesk::Int16 value) {
    return hv::setInteger(*this, "$USERI1", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::useri2() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$USERI2", 0));
}

Acad::ErrorStatus AcDbDatabase::setUseri2(Adesk::Int16 value) {
    return hv::setInteger(*this, "$USERI2", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::useri3() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$USERI3", 0));
}

Acad::ErrorStatus AcDbDatabase::setUseri3(Adesk::Int16 value) {
    return hv::setInteger(*this, "$USERI3", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::useri4() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$USERI4", 0));
}

Acad::ErrorStatus AcDbDatabase::setUseri4(Adesk::Int16 value) {
    return hv::setInteger(*this, "$USERI4", 70, static_cast<long long>(value));
}

Adesk::Int16 AcDbDatabase::useri5() const {
    return static_cast<Adesk::Int16>(hv::integer(*this, "$USERI5", 0));
}

Acad::ErrorStatus AcDbDatabase::setUseri5(Adesk::Int16 value) {
    return hv::setInteger(*this, "$USERI5", 70, static_cast<long long>(value));
}

Adesk::UInt8 AcDbDatabase::haloGap() const {
    return static_cast<Adesk::UInt8>(hv::integer(*this, "$HALOGAP", 0));
}

Acad::ErrorStatus AcDbDatabase::setHaloGap(Adesk::UInt8 value) {
    return hv::setInteger(*this, "$HALOGAP", 280, static_cast<long long>(value));
}

Adesk::UInt8 AcDbDatabase::hideText() const {
    return static_cast<Adesk::UInt8>(hv::integer(*this, "$HIDETEXT", 1));
}

Acad::ErrorStatus AcDbDatabase::setHideText(Adesk::UInt8 value) {
    return hv::setInteger(*this, "$HIDETEXT", 280, static_cast<long long>(value));
}

Adesk::UInt8 AcDbDatabase::intersectDisplay() const {
    return static_cast<Adesk::UInt8>(hv::integer(*this, "$INTERSECTIONDISPLAY", 0));
}

Acad::ErrorStatus AcDbDatabase::setIntersectDisplay(Adesk::UInt8 value) {
    return hv::setInteger(*this, "$INTERSECTIONDISPLAY", 290, static_cast<long long>(value));
}

Adesk::UInt8 AcDbDatabase::obscuredLineType() const {
    return static_cast<Adesk::UInt8>(hv::integer(*this, "$OBSLTYPE", 0));
}

Acad::ErrorStatus AcDbDatabase::setObscuredLineType(Adesk::UInt8 value) {
    return hv::setInteger(*this, "$OBSLTYPE", 280, static_cast<long long>(value));
}

Adesk::UInt8 AcDbDatabase::sortEnts() const {
    return static_cast<Adesk::UInt8>(hv::integer(*this, "$SORTENTS", 127));
}

Acad::ErrorStatus AcDbDatabase::setSortEnts(Adesk::UInt8 value) {
    return hv::setInteger(*this, "$SORTENTS", 280, static_cast<long long>(value));
}

Adesk::UInt16 AcDbDatabase::intersectColor() const {
    return static_cast<Adesk::UInt16>(hv::integer(*this, "$INTERSECTIONCOLOR", 257));
}

Acad::ErrorStatus AcDbDatabase::setIntersectColor(Adesk::UInt16 value) {
    return hv::setInteger(*this, "$INTERSECTIONCOLOR", 70, static_cast<long long>(value));
}

Adesk::UInt16 AcDbDatabase::obscuredColor() const {
    return static_cast<Adesk::UInt16>(hv::integer(*this, "$OBSCOLOR", 257));
}

Acad::ErrorStatus AcDbDatabase::setObscuredColor(Adesk::UInt16 value) {
    return hv::setInteger(*this, "$OBSCOLOR", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimadec() const {
    return static_cast<int>(hv::integer(*this, "$DIMADEC", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimadec(int value) {
    return hv::setInteger(*this, "$DIMADEC", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimaltd() const {
    return static_cast<int>(hv::integer(*this, "$DIMALTD", 2));
}

Acad::ErrorStatus AcDbDatabase::setDimaltd(int value) {
    return hv::setInteger(*this, "$DIMALTD", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimalttd() const {
    return static_cast<int>(hv::integer(*this, "$DIMALTTD", 2));
}

Acad::ErrorStatus AcDbDatabase::setDimalttd(int value) {
    return hv::setInteger(*this, "$DIMALTTD", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimalttz() const {
    return static_cast<int>(hv::integer(*this, "$DIMALTTZ", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimalttz(int value) {
    return hv::setInteger(*this, "$DIMALTTZ", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimaltu() const {
    return static_cast<int>(hv::integer(*this, "$DIMALTU", 2));
}

Acad::ErrorStatus AcDbDatabase::setDimaltu(int value) {
    return hv::setInteger(*this, "$DIMALTU", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimaltz() const {
    return static_cast<int>(hv::integer(*this, "$DIMALTZ", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimaltz(int value) {
    return hv::setInteger(*this, "$DIMALTZ", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimatfit() const {
    return static_cast<int>(hv::integer(*this, "$DIMATFIT", 3));
}

Acad::ErrorStatus AcDbDatabase::setDimatfit(int value) {
    return hv::setInteger(*this, "$DIMATFIT", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimaunit() const {
    return static_cast<int>(hv::integer(*this, "$DIMAUNIT", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimaunit(int value) {
    return hv::setInteger(*this, "$DIMAUNIT", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimazin() const {
    return static_cast<int>(hv::integer(*this, "$DIMAZIN", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimazin(int value) {
    return hv::setInteger(*this, "$DIMAZIN", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimdec() const {
    return static_cast<int>(hv::integer(*this, "$DIMDEC", 4));
}

Acad::ErrorStatus AcDbDatabase::setDimdec(int value) {
    return hv::setInteger(*this, "$DIMDEC", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimfrac() const {
    return static_cast<int>(hv::integer(*this, "$DIMFRAC", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimfrac(int value) {
    return hv::setInteger(*this, "$DIMFRAC", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimjust() const {
    return static_cast<int>(hv::integer(*this, "$DIMJUST", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimjust(int value) {
    return hv::setInteger(*this, "$DIMJUST", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimlunit() const {
    return static_cast<int>(hv::integer(*this, "$DIMLUNIT", 2));
}

Acad::ErrorStatus AcDbDatabase::setDimlunit(int value) {
    return hv::setInteger(*this, "$DIMLUNIT", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimtad() const {
    return static_cast<int>(hv::integer(*this, "$DIMTAD", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimtad(int value) {
    return hv::setInteger(*this, "$DIMTAD", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimtdec() const {
    return static_cast<int>(hv::integer(*this, "$DIMTDEC", 4));
}

Acad::ErrorStatus AcDbDatabase::setDimtdec(int value) {
    return hv::setInteger(*this, "$DIMTDEC", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimtmove() const {
    return static_cast<int>(hv::integer(*this, "$DIMTMOVE", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimtmove(int value) {
    return hv::setInteger(*this, "$DIMTMOVE", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimtolj() const {
    return static_cast<int>(hv::integer(*this, "$DIMTOLJ", 1));
}

Acad::ErrorStatus AcDbDatabase::setDimtolj(int value) {
    return hv::setInteger(*this, "$DIMTOLJ", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimtzin() const {
    return static_cast<int>(hv::integer(*this, "$DIMTZIN", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimtzin(int value) {
    return hv::setInteger(*this, "$DIMTZIN", 70, static_cast<long long>(value));
}

int AcDbDatabase::dimzin() const {
    return static_cast<int>(hv::integer(*this, "$DIMZIN", 0));
}

Acad::ErrorStatus AcDbDatabase::setDimzin(int value) {
    return hv::setInteger(*this, "$DIMZIN", 70, static_cast<long long>(value));
}

AcDb::LineWeight AcDbDatabase::dimlwd() const {
    return static_cast<AcDb::LineWeight>(hv::integer(*this, "$DIMLWD", -2));
}

Acad::ErrorStatus AcDbDatabase::setDimlwd(AcDb::LineWeight value) {
    return hv::setInteger(*this, "$DIMLWD", 70, static_cast<long long>(value));
}

AcDb::LineWeight AcDbDatabase::dimlwe() const {
    return static_cast<AcDb::LineWeight>(hv::integer(*this, "$DIMLWE", -2));
}

Acad::ErrorStatus AcDbDatabase::setDimlwe(AcDb::LineWeight value) {
    return hv::setInteger(*this, "$DIMLWE", 70, static_cast<long long>(value));
}

AcDb::LineWeight AcDbDatabase::celweight() const {
    return static_cast<AcDb::LineWeight>(hv::integer(*this, "$CELWEIGHT", -1));
}

Acad::ErrorStatus AcDbDatabase::setCelweight(AcDb::LineWeight value) {
    return hv::setInteger(*this, "$CELWEIGHT", 370, static_cast<long long>(value));
}

AcDb::UnitsValue AcDbDatabase::insunits() const {
    return static_cast<AcDb::UnitsValue>(hv::integer(*this, "$INSUNITS", 1));
}

Acad::ErrorStatus AcDbDatabase::setInsunits(AcDb::UnitsValue value) {
    return hv::setInteger(*this, "$INSUNITS", 70, static_cast<long long>(value));
}

AcDb::MeasurementValue AcDbDatabase::measurement() const {
    return static_cast<AcDb::MeasurementValue>(hv::integer(*this, "$MEASUREMENT", 0));
}

Acad::ErrorStatus AcDbDatabase::setMeasurement(AcDb::MeasurementValue value) {
    return hv::setInteger(*this, "$MEASUREMENT", 70, static_cast<long long>(value));
}

wchar_t AcDbDatabase::dimdsep() const {
    return static_cast<wchar_t>(hv::integer(*this, "$DIMDSEP", 46));
}

Acad::ErrorStatus AcDbDatabase::setDimdsep(wchar_t value) {
    return hv::setInteger(*this, "$DIMDSEP", 70, static_cast<long long>(value));
}

double AcDbDatabase::angbase() const {
    return hv::real(*this, "$ANGBASE", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setAngbase(double value) {
    return hv::setReal(*this, "$ANGBASE", 50, value);
}

double AcDbDatabase::celtscale() const {
    return hv::real(*this, "$CELTSCALE", 1.0);
}

Acad::ErrorStatus AcDbDatabase::setCeltscale(double value) {
    return hv::setReal(*this, "$CELTSCALE", 40, value);
}

double AcDbDatabase::chamfera() const {
    return hv::real(*this, "$CHAMFERA", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setChamfera(double value) {
    return hv::setReal(*this, "$CHAMFERA", 40, value);
}

double AcDbDatabase::chamferb() const {
    return hv::real(*this, "$CHAMFERB", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setChamferb(double value) {
    return hv::setReal(*this, "$CHAMFERB", 40, value);
}

double AcDbDatabase::chamferc() const {
    return hv::real(*this, "$CHAMFERC", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setChamferc(double value) {
    return hv::setReal(*this, "$CHAMFERC", 40, value);
}

double AcDbDatabase::chamferd() const {
    return hv::real(*this, "$CHAMFERD", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setChamferd(double value) {
    return hv::setReal(*this, "$CHAMFERD", 40, value);
}

double AcDbDatabase::cmlscale() const {
    return hv::real(*this, "$CMLSCALE", 1.0);
}

Acad::ErrorStatus AcDbDatabase::setCmlscale(double value) {
    return hv::setReal(*this, "$CMLSCALE", 40, value);
}

double AcDbDatabase::dimaltf() const {
    return hv::real(*this, "$DIMALTF", 25.4);
}

Acad::ErrorStatus AcDbDatabase::setDimaltf(double value) {
    return hv::setReal(*this, "$DIMALTF", 40, value);
}

double AcDbDatabase::dimaltrnd() const {
    return hv::real(*this, "$DIMALTRND", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimaltrnd(double value) {
    return hv::setReal(*this, "$DIMALTRND", 40, value);
}

double AcDbDatabase::dimasz() const {
    return hv::real(*this, "$DIMASZ", 0.18);
}

Acad::ErrorStatus AcDbDatabase::setDimasz(double value) {
    return hv::setReal(*this, "$DIMASZ", 40, value);
}

double AcDbDatabase::dimcen() const {
    return hv::real(*this, "$DIMCEN", 0.09);
}

Acad::ErrorStatus AcDbDatabase::setDimcen(double value) {
    return hv::setReal(*this, "$DIMCEN", 40, value);
}

double AcDbDatabase::dimdle() const {
    return hv::real(*this, "$DIMDLE", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimdle(double value) {
    return hv::setReal(*this, "$DIMDLE", 40, value);
}

double AcDbDatabase::dimdli() const {
    return hv::real(*this, "$DIMDLI", 0.38);
}

Acad::ErrorStatus AcDbDatabase::setDimdli(double value) {
    return hv::setReal(*this, "$DIMDLI", 40, value);
}

double AcDbDatabase::dimexe() const {
    return hv::real(*this, "$DIMEXE", 0.18);
}

Acad::ErrorStatus AcDbDatabase::setDimexe(double value) {
    return hv::setReal(*this, "$DIMEXE", 40, value);
}

double AcDbDatabase::dimexo() const {
    return hv::real(*this, "$DIMEXO", 0.0625);
}

Acad::ErrorStatus AcDbDatabase::setDimexo(double value) {
    return hv::setReal(*this, "$DIMEXO", 40, value);
}

double AcDbDatabase::dimgap() const {
    return hv::real(*this, "$DIMGAP", 0.09);
}

Acad::ErrorStatus AcDbDatabase::setDimgap(double value) {
    return hv::setReal(*this, "$DIMGAP", 40, value);
}

double AcDbDatabase::dimlfac() const {
    return hv::real(*this, "$DIMLFAC", 1.0);
}

Acad::ErrorStatus AcDbDatabase::setDimlfac(double value) {
    return hv::setReal(*this, "$DIMLFAC", 40, value);
}

double AcDbDatabase::dimrnd() const {
    return hv::real(*this, "$DIMRND", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimrnd(double value) {
    return hv::setReal(*this, "$DIMRND", 40, value);
}

double AcDbDatabase::dimscale() const {
    return hv::real(*this, "$DIMSCALE", 1.0);
}

Acad::ErrorStatus AcDbDatabase::setDimscale(double value) {
    return hv::setReal(*this, "$DIMSCALE", 40, value);
}

double AcDbDatabase::dimtfac() const {
    return hv::real(*this, "$DIMTFAC", 1.0);
}

Acad::ErrorStatus AcDbDatabase::setDimtfac(double value) {
    return hv::setReal(*this, "$DIMTFAC", 40, value);
}

double AcDbDatabase::dimtm() const {
    return hv::real(*this, "$DIMTM", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimtm(double value) {
    return hv::setReal(*this, "$DIMTM", 40, value);
}

double AcDbDatabase::dimtp() const {
    return hv::real(*this, "$DIMTP", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimtp(double value) {
    return hv::setReal(*this, "$DIMTP", 40, value);
}

double AcDbDatabase::dimtsz() const {
    return hv::real(*this, "$DIMTSZ", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimtsz(double value) {
    return hv::setReal(*this, "$DIMTSZ", 40, value);
}

double AcDbDatabase::dimtvp() const {
    return hv::real(*this, "$DIMTVP", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setDimtvp(double value) {
    return hv::setReal(*this, "$DIMTVP", 40, value);
}

double AcDbDatabase::dimtxt() const {
    return hv::real(*this, "$DIMTXT", 0.18);
}

Acad::ErrorStatus AcDbDatabase::setDimtxt(double value) {
    return hv::setReal(*this, "$DIMTXT", 40, value);
}

double AcDbDatabase::elevation() const {
    return hv::real(*this, "$ELEVATION", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setElevation(double value) {
    return hv::setReal(*this, "$ELEVATION", 40, value);
}

double AcDbDatabase::facetres() const {
    return hv::real(*this, "$FACETRES", 0.5);
}

Acad::ErrorStatus AcDbDatabase::setFacetres(double value) {
    return hv::setReal(*this, "$FACETRES", 40, value);
}

double AcDbDatabase::filletrad() const {
    return hv::real(*this, "$FILLETRAD", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setFilletrad(double value) {
    return hv::setReal(*this, "$FILLETRAD", 40, value);
}

double AcDbDatabase::ltscale() const {
    return hv::real(*this, "$LTSCALE", 1.0);
}

Acad::ErrorStatus AcDbDatabase::setLtscale(double value) {
    return hv::setReal(*this, "$LTSCALE", 40, value);
}

double AcDbDatabase::pdsize() const {
    return hv::real(*this, "$PDSIZE", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setPdsize(double value) {
    return hv::setReal(*this, "$PDSIZE", 40, value);
}

double AcDbDatabase::plinewid() const {
    return hv::real(*this, "$PLINEWID", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setPlinewid(double value) {
    return hv::setReal(*this, "$PLINEWID", 40, value);
}

double AcDbDatabase::sketchinc() const {
    return hv::real(*this, "$SKETCHINC", 0.1);
}

Acad::ErrorStatus AcDbDatabase::setSketchinc(double value) {
    return hv::setReal(*this, "$SKETCHINC", 40, value);
}

double AcDbDatabase::textsize() const {
    return hv::real(*this, "$TEXTSIZE", 0.2);
}

Acad::ErrorStatus AcDbDatabase::setTextsize(double value) {
    return hv::setReal(*this, "$TEXTSIZE", 40, value);
}

double AcDbDatabase::thickness() const {
    return hv::real(*this, "$THICKNESS", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setThickness(double value) {
    return hv::setReal(*this, "$THICKNESS", 40, value);
}

double AcDbDatabase::tracewid() const {
    return hv::real(*this, "$TRACEWID", 0.05);
}

Acad::ErrorStatus AcDbDatabase::setTracewid(double value) {
    return hv::setReal(*this, "$TRACEWID", 40, value);
}

double AcDbDatabase::userr1() const {
    return hv::real(*this, "$USERR1", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setUserr1(double value) {
    return hv::setReal(*this, "$USERR1", 40, value);
}

double AcDbDatabase::userr2() const {
    return hv::real(*this, "$USERR2", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setUserr2(double value) {
    return hv::setReal(*this, "$USERR2", 40, value);
}

double AcDbDatabase::userr3() const {
    return hv::real(*this, "$USERR3", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setUserr3(double value) {
    return hv::setReal(*this, "$USERR3", 40, value);
}

double AcDbDatabase::userr4() const {
    return hv::real(*this, "$USERR4", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setUserr4(double value) {
    return hv::setReal(*this, "$USERR4", 40, value);
}

double AcDbDatabase::userr5() const {
    return hv::real(*this, "$USERR5", 0.0);
}

Acad::ErrorStatus AcDbDatabase::setUserr5(double value) {
    return hv::setReal(*this, "$USERR5", 40, value);
}

AcCmColor AcDbDatabase::cecolor() const {
    return hv::color(*this, "$CECOLOR", 256);
}

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& value) {
    return hv::setInteger(*this, "$CECOLOR", 62, value.colorIndex());
}

AcCmColor AcDbDatabase::dimclrd() const {
    return hv::color(*this, "$DIMCLRD", 0);
}

Acad::ErrorStatus AcDbDatabase::setDimclrd(const AcCmColor& value) {
    return hv::setInteger(*this, "$DIMCLRD", 62, value.colorIndex());
}

AcCmColor AcDbDatabase::dimclre() const {
    return hv::color(*this, "$DIMCLRE", 0);
}

Acad::ErrorStatus AcDbDatabase::setDimclre(const AcCmColor& value) {
    return hv::setInteger(*this, "$DIMCLRE", 62, value.colorIndex());
}

AcCmColor AcDbDatabase::dimclrt() const {
    return hv::color(*this, "$DIMCLRT", 0);
}

Acad::ErrorStatus AcDbDatabase::setDimclrt(const AcCmColor& value) {
    return hv::setInteger(*this, "$DIMCLRT", 62, value.colorIndex());
}

AcGePoint2d AcDbDatabase::limmax() const {
    return hv::point2d(*this, "$LIMMAX", AcGePoint2d(12.0, 9.0));
}

Acad::ErrorStatus AcDbDatabase::setLimmax(const AcGePoint2d& value) {
    return hv::setPoint(*this, "$LIMMAX", 2, value.x, value.y, 0.0);
}

AcGePoint2d AcDbDatabase::limmin() const {
    return hv::point2d(*this, "$LIMMIN", AcGePoint2d(0.0, 0.0));
}

Acad::ErrorStatus AcDbDatabase::setLimmin(const AcGePoint2d& value) {
    return hv::setPoint(*this, "$LIMMIN", 2, value.x, value.y, 0.0);
}

AcGePoint3d AcDbDatabase::extmax() const {
    return hv::point3d(*this, "$EXTMAX", AcGePoint3d(-1e20, -1e20, -1e20));
}

Acad::ErrorStatus AcDbDatabase::setExtmax(const AcGePoint3d& value) {
    return hv::setPoint(*this, "$EXTMAX", 3, value.x, value.y, value.z);
}

AcGePoint3d AcDbDatabase::extmin() const {
    return hv::point3d(*this, "$EXTMIN", AcGePoint3d(1e20, 1e20, 1e20));
}

Acad::ErrorStatus AcDbDatabase::setExtmin(const AcGePoint3d& value) {
    return hv::setPoint(*this, "$EXTMIN", 3, value.x, value.y, value.z);
}

AcGePoint3d AcDbDatabase::insbase() const {
    return hv::point3d(*this, "$INSBASE", AcGePoint3d(0.0, 0.0, 0.0));
}

Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& value) {
    return hv::setPoint(*this, "$INSBASE", 3, value.x, value.y, value.z);
}

AcGePoint3d AcDbDatabase::ucsorg() const {
    return hv::point3d(*this, "$UCSORG", AcGePoint3d(0.0, 0.0, 0.0));
}

Acad::ErrorStatus AcDbDatabase::setUcsorg(const AcGePoint3d& value) {
    return hv::setPoint(*this, "$UCSORG", 3, value.x, value.y, value.z);
}

AcGeVector3d AcDbDatabase::ucsxdir() const {
    return hv::vector3d(*this, "$UCSXDIR", AcGeVector3d(1.0, 0.0, 0.0));
}

Acad::ErrorStatus AcDbDatabase::setUcsxdir(const AcGeVector3d& value) {
    return hv::setPoint(*this, "$UCSXDIR", 3, value.x, value.y, value.z);
}

AcGeVector3d AcDbDatabase::ucsydir() const {
    return hv::vector3d(*this, "$UCSYDIR", AcGeVector3d(0.0, 1.0, 0.0));
}

Acad::ErrorStatus AcDbDatabase::setUcsydir(const AcGeVector3d& value) {
    return hv::setPoint(*this, "$UCSYDIR", 3, value.x, value.y, value.z);
}

AcDbDate AcDbDatabase::tdcreate() const {
    return hv::date(*this, "$TDCREATE");
}

Acad::ErrorStatus AcDbDatabase::setTdcreate(const AcDbDate& value) {
    return hv::setReal(*this, "$TDCREATE", 40, value.julian());
}

AcDbDate AcDbDatabase::tducreate() const {
    return hv::date(*this, "$TDUCREATE");
}

Acad::ErrorStatus AcDbDatabase::setTducreate(const AcDbDate& value) {
    return hv::setReal(*this, "$TDUCREATE", 40, value.julian());
}

AcDbDate AcDbDatabase::tdindwg() const {
    return hv::date(*this, "$TDINDWG");
}

Acad::ErrorStatus AcDbDatabase::setTdindwg(const AcDbDate& value) {
    return hv::setReal(*this, "$TDINDWG", 40, value.julian());
}

AcDbDate AcDbDatabase::tdupdate() const {
    return hv::date(*this, "$TDUPDATE");
}

Acad::ErrorStatus AcDbDatabase::setTdupdate(const AcDbDate& value) {
    return hv::setReal(*this, "$TDUPDATE", 40, value.julian());
}

AcDbDate AcDbDatabase::tduupdate() const {
    return hv::date(*this, "$TDUUPDATE");
}

Acad::ErrorStatus AcDbDatabase::setTduupdate(const AcDbDate& value) {
    return hv::setReal(*this, "$TDUUPDATE", 40, value.julian());
}

AcDbDate AcDbDatabase::tdusrtimer() const {
    return hv::date(*this, "$TDUSRTIMER");
}

Acad::ErrorStatus AcDbDatabase::setTdusrtimer(const AcDbDate& value) {
    return hv::setReal(*this, "$TDUSRTIMER", 40, value.julian());
}

AcDbObjectId AcDbDatabase::celtype() const {
    return hv::reference(*this, "$CELTYPE", "LTYPE", "ByLayer");
}

AcDbObjectId AcDbDatabase::clayer() const {
    return hv::reference(*this, "$CLAYER", "LAYER", "0");
}

AcDbObjectId AcDbDatabase::dimstyle() const {
    return hv::reference(*this, "$DIMSTYLE", "DIMSTYLE", "Standard");
}

AcDbObjectId AcDbDatabase::dimtxsty() const {
    return hv::reference(*this, "$DIMTXSTY", "STYLE", "Standard");
}

AcDbObjectId AcDbDatabase::textstyle() const {
    return hv::reference(*this, "$TEXTSTYLE", "STYLE", "Standard");
}

AcDbObjectId AcDbDatabase::ucsBase() const {
    return hv::reference(*this, "$UCSBASE", "UCS", "");
}

AcDbObjectId AcDbDatabase::ucsname() const {
    return hv::reference(*this, "$UCSNAME", "UCS", "");
}

AcDbObjectId AcDbDatabase::dimldrblk() const {
    return hv::reference(*this, "$DIMLDRBLK", "BLOCK_RECORD", "");
}

AcDbObjectId AcDbDatabase::dimblk() const {
    return hv::reference(*this, "$DIMBLK", "BLOCK_RECORD", "");
}

AcDbObjectId AcDbDatabase::dimblk1() const {
    return hv::reference(*this, "$DIMBLK1", "BLOCK_RECORD", "");
}

AcDbObjectId AcDbDatabase::dimblk2() const {
    return hv::reference(*this, "$DIMBLK2", "BLOCK_RECORD", "");
}

AcDbObjectId AcDbDatabase::cmlstyleID() const {
    return hv::reference(*this, "$CMLSTYLE", "ACAD_MLINESTYLE", "Standard");
}

const wchar_t* AcDbDatabase::dimapost() const {
    return hv::text(*this, "$DIMAPOST");
}

const wchar_t* AcDbDatabase::dimpost() const {
    return hv::text(*this, "$DIMPOST");
}

Acad::ErrorStatus AcDbDatabase::getHyperlinkBase(wchar_t*& value) const {
    return hv::allocText(*this, "getHyperlinkBase", "$HYPERLINKBASE", value);
}

Acad::ErrorStatus AcDbDatabase::getProjectName(wchar_t*& value) const {
    return hv::allocText(*this, "getProjectName", "$PROJECTNAME", value);
}

namespace mdlx::arx::hv {

const std::vector<Variable>& variables() {
    static const std::vector<Variable> list = {
        {"angdir", "$ANGDIR"},
        {"attreq", "$ATTREQ"},
        {"blipmode", "$BLIPMODE"},
        {"dimalt", "$DIMALT"},
        {"dimaso", "$DIMASO"},
        {"dimlim", "$DIMLIM"},
        {"dimsah", "$DIMSAH"},
        {"dimsd1", "$DIMSD1"},
        {"dimsd2", "$DIMSD2"},
        {"dimse1", "$DIMSE1"},
        {"dimse2", "$DIMSE2"},
        {"dimsho", "$DIMSHO"},
        {"dimsoxd", "$DIMSOXD"},
        {"dimtih", "$DIMTIH"},
        {"dimtix", "$DIMTIX"},
        {"dimtofl", "$DIMTOFL"},
        {"dimtoh", "$DIMTOH"},
        {"dimtol", "$DIMTOL"},
        {"dimupt", "$DIMUPT"},
        {"dispSilh", "$DISPSILH"},
        {"fillmode", "$FILLMODE"},
        {"limcheck", "$LIMCHECK"},
        {"lineWeightDisplay", "$LWDISPLAY"},
        {"mirrtext", "$MIRRTEXT"},
        {"oleStartUp", "$OLESTARTUP"},
        {"orthomode", "$ORTHOMODE"},
        {"plineEllipse", "$PELLIPSE"},
        {"plinegen", "$PLINEGEN"},
        {"psltscale", "$PSLTSCALE"},
        {"qtextmode", "$QTEXTMODE"},
        {"regenmode", "$REGENMODE"},
        {"skpoly", "$SKPOLY"},
        {"splframe", "$SPLFRAME"},
        {"tilemode", "$TILEMODE"},
        {"usrtimer", "$USRTIMER"},
        {"visretain", "$VISRETAIN"},
        {"xrefEditEnabled", "$XEDIT"},
        {"worldview", "$WORLDVIEW"},
        {"attmode", "$ATTMODE"},
        {"aunits", "$AUNITS"},
        {"auprec", "$AUPREC"},
        {"cmljust", "$CMLJUST"},
        {"delUsedObj", "$DELOBJ"},
        {"dragmode", "$DRAGMODE"},
        {"isolines", "$ISOLINES"},
        {"lunits", "$LUNITS"},
        {"luprec", "$LUPREC"},
        {"maxactvp", "$MAXACTVP"},
        {"pdmode", "$PDMODE"},
        {"saveproxygraphics", "$PROXYGRAPHICS"},
        {"shadedge", "$SHADEDGE"},
        {"shadedif", "$SHADEDIF"},
        {"splinesegs", "$SPLINESEGS"},
        {"splinetype", "$SPLINETYPE"},
        {"surftab1", "$SURFTAB1"},
        {"surftab2", "$SURFTAB2"},
        {"surftype", "$SURFTYPE"},
        {"surfu", "$SURFU"},
        {"surfv", "$SURFV"},
        {"treedepth", "$TREEDEPTH"},
        {"unitmode", "$UNITMODE"},
        {"useri1", "$USERI1"},
        {"useri2", "$USERI2"},
        {"useri3", "$USERI3"},
        {"useri4", "$USERI4"},
        {"useri5", "$USERI5"},
        {"haloGap", "$HALOGAP"},
        {"hideText", "$HIDETEXT"},
        {"intersectDisplay", "$INTERSECTIONDISPLAY"},
        {"obscuredLineType", "$OBSLTYPE"},
        {"sortEnts", "$SORTENTS"},
        {"intersectColor", "$INTERSECTIONCOLOR"},
        {"obscuredColor", "$OBSCOLOR"},
        {"dimadec", "$DIMADEC"},
        {"dimaltd", "$DIMALTD"},
        {"dimalttd", "$DIMALTTD"},
        {"dimalttz", "$DIMALTTZ"},
        {"dimaltu", "$DIMALTU"},
        {"dimaltz", "$DIMALTZ"},
        {"dimatfit", "$DIMATFIT"},
        {"dimaunit", "$DIMAUNIT"},
        {"dimazin", "$DIMAZIN"},
        {"dimdec", "$DIMDEC"},
        {"dimfrac", "$DIMFRAC"},
        {"dimjust", "$DIMJUST"},
        {"dimlunit", "$DIMLUNIT"},
        {"dimtad", "$DIMTAD"},
        {"dimtdec", "$DIMTDEC"},
        {"dimtmove", "$DIMTMOVE"},
        {"dimtolj", "$DIMTOLJ"},
        {"dimtzin", "$DIMTZIN"},
        {"dimzin", "$DIMZIN"},
        {"dimlwd", "$DIMLWD"},
        {"dimlwe", "$DIMLWE"},
        {"celweight", "$CELWEIGHT"},
        {"insunits", "$INSUNITS"},
        {"measurement", "$MEASUREMENT"},
        {"dimdsep", "$DIMDSEP"},
        {"angbase", "$ANGBASE"},
        {"celtscale", "$CELTSCALE"},
        {"chamfera", "$CHAMFERA"},
        {"chamferb", "$CHAMFERB"},
        {"chamferc", "$CHAMFERC"},
        {"chamferd", "$CHAMFERD"},
        {"cmlscale", "$CMLSCALE"},
        {"dimaltf", "$DIMALTF"},
        {"dimaltrnd", "$DIMALTRND"},
        {"dimasz", "$DIMASZ"},
        {"dimcen", "$DIMCEN"},
        {"dimdle", "$DIMDLE"},
        {"dimdli", "$DIMDLI"},
        {"dimexe", "$DIMEXE"},
        {"dimexo", "$DIMEXO"},
        {"dimgap", "$DIMGAP"},
        {"dimlfac", "$DIMLFAC"},
        {"dimrnd", "$DIMRND"},
        {"dimscale", "$DIMSCALE"},
        {"dimtfac", "$DIMTFAC"},
        {"dimtm", "$DIMTM"},
        {"dimtp", "$DIMTP"},
        {"dimtsz", "$DIMTSZ"},
        {"dimtvp", "$DIMTVP"},
        {"dimtxt", "$DIMTXT"},
        {"elevation", "$ELEVATION"},
        {"facetres", "$FACETRES"},
        {"filletrad", "$FILLETRAD"},
        {"ltscale", "$LTSCALE"},
        {"pdsize", "$PDSIZE"},
        {"plinewid", "$PLINEWID"},
        {"sketchinc", "$SKETCHINC"},
        {"textsize", "$TEXTSIZE"},
        {"thickness", "$THICKNESS"},
        {"tracewid", "$TRACEWID"},
        {"userr1", "$USERR1"},
        {"userr2", "$USERR2"},
        {"userr3", "$USERR3"},
        {"userr4", "$USERR4"},
        {"userr5", "$USERR5"},
        {"cecolor", "$CECOLOR"},
        {"dimclrd", "$DIMCLRD"},
        {"dimclre", "$DIMCLRE"},
        {"dimclrt", "$DIMCLRT"},
        {"limmax", "$LIMMAX"},
        {"limmin", "$LIMMIN"},
        {"extmax", "$EXTMAX"},
        {"extmin", "$EXTMIN"},
        {"insbase", "$INSBASE"},
        {"ucsorg", "$UCSORG"},
        {"ucsxdir", "$UCSXDIR"},
        {"ucsydir", "$UCSYDIR"},
        {"tdcreate", "$TDCREATE"},
        {"tducreate", "$TDUCREATE"},
        {"tdindwg", "$TDINDWG"},
        {"tdupdate", "$TDUPDATE"},
        {"tduupdate", "$TDUUPDATE"},
        {"tdusrtimer", "$TDUSRTIMER"},
        {"celtype", "$CELTYPE"},
        {"clayer", "$CLAYER"},
        {"dimstyle", "$DIMSTYLE"},
        {"dimtxsty", "$DIMTXSTY"},
        {"textstyle", "$TEXTSTYLE"},
        {"ucsBase", "$UCSBASE"},
        {"ucsname", "$UCSNAME"},
        {"dimldrblk", "$DIMLDRBLK"},
        {"dimblk", "$DIMBLK"},
        {"dimblk1", "$DIMBLK1"},
        {"dimblk2", "$DIMBLK2"},
        {"cmlstyleID", "$CMLSTYLE"},
        {"dimapost", "$DIMAPOST"},
        {"dimpost", "$DIMPOST"},
        {"getHyperlinkBase", "$HYPERLINKBASE"},
        {"getProjectName", "$PROJECTNAME"},
        {"handseed", "$HANDSEED"},
    };
    return list;
}

}  // namespace mdlx::arx::hv

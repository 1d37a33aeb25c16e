// Views on the host side: the view variables of the current document, acedTrans between
// the world, the UCS, display coordinates and an extrusion's coordinates, acedSetCurrentView
// (what a saved drawing opens at), and ZOOM Extents around circles and block references.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arx/db/database.h"
#include "arx/db/object_store.h"
#include "arx/documents/command_queue.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/sysvars.h"
#include "arx/entities/block_reference.h"
#include "arx/entities/entity_kinds.h"
#include "arx/entities/text.h"
#include "arx/objects/db_object_internal.h"
#include "arx/tables/block_table.h"
#include "arx/tables/records.h"
#include "arx/view/extents.h"
#include "arx/view/header_points.h"
#include "arx/view/view_internal.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "dbapi_support.h"
#include "support/drawing_builder.h"
#include "support/temp_dir.h"

namespace mdlx::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct P {
    double x, y, z;
};

::testing::AssertionResult near(const ads_point a, P b, double tol = 1e-9) {
    if (std::fabs(a[0] - b.x) <= tol && std::fabs(a[1] - b.y) <= tol &&
        std::fabs(a[2] - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") != ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

resbuf code(short c) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = c;
    return rb;
}

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.drives[L'C'] = temp.path();
        hoststate::resetHost(cfg);
        doc = arx::docs::create(L"Drawing1.dwg");
        db = doc->database();
    }
    void TearDown() override {
        fault::disarmAll();
        hoststate::resetHost(hoststate::Config{});
    }
    void point(const wchar_t* name, ads_point out) {
        resbuf v{};
        ASSERT_EQ(acedGetVar(name, &v), RTNORM) << name;
        ASSERT_EQ(v.restype, RT3DPOINT) << name;
        for (int i = 0; i < 3; ++i) out[i] = v.resval.rpoint[i];
    }
    double real(const wchar_t* name) {
        resbuf v{};
        EXPECT_EQ(acedGetVar(name, &v), RTNORM) << name;
        return v.resval.rreal;
    }
    int integer(const wchar_t* name) {
        resbuf v{};
        EXPECT_EQ(acedGetVar(name, &v), RTNORM) << name;
        return v.resval.rint;
    }
    int trans(P p, short from, short to, bool disp, ads_point out) {
        ads_point in = {p.x, p.y, p.z};
        resbuf f = code(from), t = code(to);
        return acedTrans(in, &f, &t, disp ? 1 : 0, out);
    }
    // Sets the current view through a view record, as SetViewToBox does.
    Acad::ErrorStatus setView(P center, double h, double w, P dir, double twist, int mode) {
        AcDbViewTableRecord rec;
        rec.setCenterPoint(AcGePoint2d(center.x, center.y));
        rec.setHeight(h);
        rec.setWidth(w);
        rec.setViewDirection(AcGeVector3d(dir.x, dir.y, dir.z));
        rec.setLensLength(50.0);
        rec.setViewTwist(twist);
        rec.setPerspectiveEnabled(mode & 1);
        rec.setFrontClipEnabled(mode & 2);
        rec.setBackClipEnabled(mode & 4);
        rec.setFrontClipAtEye(!(mode & 16));
        rec.setIsPaperspaceView(false);
        rec.setFrontClipDistance(1.0);
        rec.setBackClipDistance(-1.0);
        rec.setTarget(AcGePoint3d(0, 0, 0));
        return acedSetCurrentView(&rec, nullptr);
    }

    TempDir temp;
    AcApDocument* doc = nullptr;
    AcDbDatabase* db = nullptr;
};

TEST_F(ViewsTest, ANewDrawingHasThePlanViewOfItsActiveViewport) {
    ads_point p;
    point(L"VIEWDIR", p);
    EXPECT_TRUE(near(p, {0, 0, 1}));
    point(L"TARGET", p);
    EXPECT_TRUE(near(p, {0, 0, 0}));
    point(L"VIEWCTR", p);
    EXPECT_TRUE(near(p, {6, 4.5, 0}));
    EXPECT_DOUBLE_EQ(real(L"VIEWSIZE"), 9.0);
    EXPECT_DOUBLE_EQ(real(L"LENSLENGTH"), 50.0);
    EXPECT_DOUBLE_EQ(real(L"VIEWTWIST"), 0.0);
    EXPECT_DOUBLE_EQ(real(L"FRONTZ"), 0.0);
    EXPECT_DOUBLE_EQ(real(L"BACKZ"), 0.0);
    EXPECT_EQ(integer(L"VIEWMODE"), 0);
    EXPECT_EQ(integer(L"TILEMODE"), 1);
    EXPECT_EQ(integer(L"CVPORT"), 2);
    // Read-only, as on the host.
    resbuf v = code(3);
    EXPECT_EQ(acedSetVar(L"VIEWMODE", &v), RTERROR);
}

TEST_F(ViewsTest, TransIsIdentityInTheWorldPlanViewAndFollowsUcsAndView) {
    ads_point out;
    for (short from : {0, 1, 2})
        for (short to : {0, 1, 2}) {
            ASSERT_EQ(trans({3, 4, 0}, from, to, false, out), RTNORM);
            EXPECT_TRUE(near(out, {3, 4, 0})) << from << "->" << to;
        }
    // A UCS moved to (10, 0, 0) and turned a quarter: its x is the world's y.
    arx::view::setHeaderPoint(*db, "$UCSORG", AcGePoint3d(10, 0, 0));
    arx::view::setHeaderPoint(*db, "$UCSXDIR", AcGePoint3d(0, 1, 0));
    arx::view::setHeaderPoint(*db, "$UCSYDIR", AcGePoint3d(-1, 0, 0));
    ASSERT_EQ(trans({1, 2, 0}, 1, 0, false, out), RTNORM);
    EXPECT_TRUE(near(out, {8, 1, 0}));
    ASSERT_EQ(trans({1, 2, 0}, 1, 0, true, out), RTNORM);  // a displacement: only turned
    EXPECT_TRUE(near(out, {-2, 1, 0}));
    ASSERT_EQ(trans({8, 1, 0}, 0, 1, false, out), RTNORM);
    EXPECT_TRUE(near(out, {1, 2, 0}));
    // The display: a view twisted by a quarter shows the world's x pointing up.
    ASSERT_EQ(setView({0, 0, 0}, 10, 10, {0, 0, 1}, kPi / 2, 0), Acad::eOk);
    ASSERT_EQ(trans({1, 0, 0}, 0, 2, false, out), RTNORM);
    EXPECT_TRUE(near(out, {0, 1, 0}));
    // Looking from (1, 1, 1): the line of sight projects to the display origin.
    ASSERT_EQ(setView({0, 0, 0}, 10, 10, {1, 1, 1}, 0, 0), Acad::eOk);
    ASSERT_EQ(trans({2, 2, 2}, 0, 2, false, out), RTNORM);
    EXPECT_TRUE(near(out, {0, 0, 2 * std::sqrt(3.0)}));
    ads_point back;
    ASSERT_EQ(trans({5, -3, 7}, 0, 2, false, out), RTNORM);
    ASSERT_EQ(trans({out[0], out[1], out[2]}, 2, 0, false, back), RTNORM);
    EXPECT_TRUE(near(back, {5, -3, 7}));
    // An extrusion direction names the entity's coordinate system.
    ads_point in = {1, 0, 0};
    resbuf ocs{};
    ocs.restype = RT3DPOINT;
    ocs.resval.rpoint[2] = -1;
    resbuf wcs = code(0);
    ASSERT_EQ(acedTrans(in, &ocs, &wcs, 0, out), RTNORM);
    EXPECT_TRUE(near(out, {-1, 0, 0}));
}

TEST_F(ViewsTest, TransRefusesWhatNamesNoCoordinateSystem) {
    ads_point in = {0, 0, 0}, out;
    resbuf bad = code(7), good = code(0);
    EXPECT_EQ(acedTrans(in, &bad, &good, 0, out), RTERROR);
    EXPECT_EQ(acedTrans(in, nullptr, &good, 0, out), RTERROR);
    fault::arm("acedTrans");
    EXPECT_EQ(acedTrans(in, &good, &good, 0, out), RTERROR);
    EXPECT_EQ(acedTrans(in, &good, &good, 0, out), RTNORM);
}

TEST_F(ViewsTest, TheViewSetIsTheOneTheSavedDrawingOpensAt) {
    ASSERT_EQ(setView({50, 25, 0}, 40, 120, {0, 0, 1}, 0, 2 | 4 | 16), Acad::eOk);
    ads_point p;
    point(L"VIEWCTR", p);
    EXPECT_TRUE(near(p, {50, 25, 0}));
    EXPECT_DOUBLE_EQ(real(L"VIEWSIZE"), 40.0);
    EXPECT_EQ(integer(L"VIEWMODE"), 2 | 4 | 16);
    EXPECT_DOUBLE_EQ(real(L"FRONTZ"), 1.0);
    EXPECT_DOUBLE_EQ(real(L"BACKZ"), -1.0);
    temp.mkdir("out");
    ASSERT_EQ(db->saveAs(L"C:\\out\\view.dxf"), Acad::eOk);
    std::string out = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
vp = doc.viewports.get("*Active")[0]
print("center %.3f %.3f height %.3f aspect %.3f" % (vp.dxf.center[0], vp.dxf.center[1], vp.dxf.height, vp.dxf.aspect_ratio))
)",
                               {temp.path() + "/out/view.dxf"});
    EXPECT_NE(out.find("center 50.000 25.000 height 40.000 aspect 3.000"), std::string::npos)
        << out;
    // Opened again as a document, the drawing shows that view.
    auto* again = new AcDbDatabase(false);
    ASSERT_EQ(again->readDwgFile(L"C:\\out\\view.dxf"), Acad::eOk);
    arx::docs::create(L"C:\\out\\view.dxf", again, [](AcDbDatabase* d) { delete d; });
    point(L"VIEWCTR", p);
    EXPECT_TRUE(near(p, {50, 25, 0}));
    EXPECT_DOUBLE_EQ(real(L"VIEWSIZE"), 40.0);
}

TEST_F(ViewsTest, SetCurrentViewRefusals) {
    AcDbViewTableRecord rec;
    rec.setHeight(0.0);
    EXPECT_EQ(acedSetCurrentView(&rec, nullptr), Acad::eInvalidInput);
    EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eInvalidInput);
    fault::arm("acedSetCurrentView");
    EXPECT_EQ(setView({1, 1, 0}, 2, 2, {0, 0, 1}, 0, 0), Acad::eInvalidContext);
    ads_point p;
    point(L"VIEWCTR", p);
    EXPECT_TRUE(near(p, {6, 4.5, 0}));  // unchanged
}

TEST_F(ViewsTest, ZoomExtentsFitsCirclesAndTurnedScaledReferences) {
    {
        Drawing d;
        d.addBlock(L"B");  // a circle of radius 1 at the origin
        d.add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.0));
        std::uint64_t ref = d.addReference(L"B", 100, 0, L"v");
        d.edit<AcDbBlockReference>(ref, [](AcDbBlockReference* r) {
            r->groups().setReal(41, 10.0, "AcDbBlockReference");
            r->groups().setReal(42, 10.0, "AcDbBlockReference");
            r->groups().setReal(50, 90.0, "AcDbBlockReference");
            EXPECT_EQ(r->changed(), Acad::eOk);
        });
        temp.mkdir("z");
        d.save(L"C:\\z\\z.dxf");
    }
    ASSERT_EQ(db->readDwgFile(L"C:\\z\\z.dxf"), Acad::eOk);
    std::wstring error;
    ASSERT_TRUE(arx::commandQueue::execute(L"_zoom _extents\n", &error)) << error;
    // x from -5 to 110; y from -10 (the reference's circle) to 11 (its attribute's text).
    ads_point p;
    point(L"VIEWCTR", p);
    EXPECT_NEAR(p[0], 52.5, 1e-9);
    EXPECT_NEAR(real(L"VIEWSIZE"), 115.0 / (4.0 / 3.0), 1e-9);
    AcGePoint3d min = arx::view::headerPoint(*db, "$EXTMIN", AcGePoint3d());
    AcGePoint3d max = arx::view::headerPoint(*db, "$EXTMAX", AcGePoint3d());
    EXPECT_NEAR(min.x, -5.0, 1e-9);
    EXPECT_NEAR(max.x, 110.0, 1e-9);
    EXPECT_NEAR(min.y, -10.0, 1e-9);
}

// A reference in columns and rows holds every copy of its block; one copy where the array's
// offsets add nothing.
TEST_F(ViewsTest, ExtentsHoldEveryCopyOfAnArrayedReference) {
    struct Case {
        int cols, rows;
        double dc, dr;
        double maxX, maxY, minX;
    };
    const Case cases[] = {
        {3, 2, 10.0, 20.0, 21.0, 21.0, -1.0},
        {3, 1, -10.0, 0.0, 1.0, 1.0, -21.0},
        {1, 1, 10.0, 20.0, 1.0, 1.0, -1.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        {
            Drawing d;
            d.addBlock(L"B");  // a circle of radius 1 at the origin
            std::uint64_t ref = d.addReference(L"B", 0, 0, L"v");
            d.edit<AcDbBlockReference>(ref, [&](AcDbBlockReference* r) {
                r->groups().setInteger(70, c.cols, "AcDbBlockReference");
                r->groups().setInteger(71, c.rows, "AcDbBlockReference");
                r->groups().setReal(44, c.dc, "AcDbBlockReference");
                r->groups().setReal(45, c.dr, "AcDbBlockReference");
                EXPECT_EQ(r->changed(), Acad::eOk);
            });
            const std::string dir = "a" + std::to_string(n);
            temp.mkdir(dir);
            d.save(L"C:\\" + std::wstring(dir.begin(), dir.end()) + L"\\a.dxf");
        }
        const std::string dir = "a" + std::to_string(n++);
        ASSERT_EQ(db->readDwgFile((L"C:\\" + std::wstring(dir.begin(), dir.end()) + L"\\a.dxf").c_str()),
                  Acad::eOk);
        AcGePoint3d min, max;
        ASSERT_TRUE(arx::view::modelSpaceExtents(*db, min, max));
        EXPECT_EQ(max.x, c.maxX);
        EXPECT_GE(max.y, c.maxY);
        EXPECT_EQ(min.x, c.minX);
        // The boxes of the block's entities as the reference places them, its copies with them.
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>> boxes;
        arx::view::modelSpaceEntityExtents(*db, {"B"}, {}, boxes);
        ASSERT_FALSE(boxes.empty());
        double most = -1e300, least = 1e300;
        for (const auto& b : boxes) {
            most = std::max(most, b.second.x);
            least = std::min(least, b.first.x);
        }
        EXPECT_EQ(most, c.maxX);
        EXPECT_EQ(least, c.minX);
    }
}

// A large model space is walked in two halves at once: the extents are those of one walk
// over all of it, whichever half holds each extreme, a block's reference in both halves
// counting in each.
TEST_F(ViewsTest, ExtentsOfALargeModelSpaceTakeBothHalves) {
    {
        Drawing d;
        d.addBlock(L"B");           // a circle of radius 1 at the origin
        d.addLine(0, 500, 1, 501);  // the top, in the first half
        d.addReference(L"B", 7, 7, L"v");
        for (int k = 0; k < 20000; ++k) d.addLine(k % 100, k / 100, k % 100 + 1, k / 100 + 1);
        d.addReference(L"B", -40, 3, L"v");  // the left, in the second half
        d.addLine(-0.0, -0.0, 2, -25);       // the bottom, in the second half
        d.save(L"C:\\large.dxf");
    }
    ASSERT_EQ(db->readDwgFile(L"C:\\large.dxf"), Acad::eOk);
    AcGePoint3d min, max;
    ASSERT_TRUE(arx::view::modelSpaceExtents(*db, min, max));
    EXPECT_EQ(min.x, -41.0);
    EXPECT_EQ(min.y, -25.0);
    EXPECT_EQ(max.x, 100.0);
    EXPECT_EQ(max.y, 501.0);
    // The same as the boxes of the entities one by one, in order.
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> boxes;
    arx::view::modelSpaceEntityExtents(*db, {}, {}, boxes);
    ASSERT_EQ(boxes.size(), 20004u);
    AcGePoint3d lo = boxes.front().first, hi = boxes.front().second;
    for (const auto& b : boxes) {
        lo = AcGePoint3d(std::min(lo.x, b.first.x), std::min(lo.y, b.first.y),
                         std::min(lo.z, b.first.z));
        hi = AcGePoint3d(std::max(hi.x, b.second.x), std::max(hi.y, b.second.y),
                         std::max(hi.z, b.second.z));
    }
    EXPECT_EQ(min, lo);
    EXPECT_EQ(max, hi);
}

// The extents are remembered per drawing state: every kind of edit is seen.
TEST_F(ViewsTest, ExtentsFollowEveryEditOfTheDrawing) {
    auto append = [&](AcDbEntity* ent) {
        return mdlx::test::appendToModelSpace(*db, ent);
    };
    auto maxX = [&] {
        AcGePoint3d min, max;
        return arx::view::modelSpaceExtents(*db, min, max) ? max.x : -1.0;
    };
    AcGePoint3d min, max;
    EXPECT_FALSE(arx::view::modelSpaceExtents(*db, min, max)) << "an empty drawing";
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    EXPECT_EQ(maxX(), 10.0) << "an entity added";
    EXPECT_EQ(maxX(), 10.0) << "asked again";
    const AcDbObjectId far = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0)));
    EXPECT_EQ(maxX(), 50.0);
    AcDbLine* edited = nullptr;
    ASSERT_EQ(acdbOpenObject(edited, line, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(edited->setEndPoint(AcGePoint3d(80, 0, 0)), Acad::eOk);
    EXPECT_EQ(edited->close(), Acad::eOk);
    EXPECT_EQ(maxX(), 80.0) << "an entity changed";
    ASSERT_EQ(acdbOpenObject(edited, line, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(edited->erase(), Acad::eOk);
    EXPECT_EQ(edited->close(), Acad::eOk);
    EXPECT_EQ(maxX(), 50.0) << "an entity erased";
    ASSERT_EQ(acdbOpenObject(edited, line, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(edited->erase(false), Acad::eOk);
    EXPECT_EQ(edited->close(), Acad::eOk);
    EXPECT_EQ(maxX(), 80.0) << "an entity unerased";
    (void)far;
    // Another drawing read into the same database.
    {
        Drawing d;
        d.add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5.0));
        temp.mkdir("e");
        d.save(L"C:\\e\\e.dxf");
    }
    ASSERT_EQ(db->readDwgFile(L"C:\\e\\e.dxf"), Acad::eOk);
    EXPECT_EQ(maxX(), 5.0) << "another drawing";
    // What is remembered outlives a zoom, which writes the view and not the drawing.
    const std::uint64_t edits = db->store().edits();
    std::wstring error;
    ASSERT_TRUE(arx::commandQueue::execute(L"_zoom _extents\n", &error)) << error;
    EXPECT_EQ(db->store().edits(), edits);
    EXPECT_EQ(maxX(), 5.0);
}

// Entities appended with the extents kept (a legend) grow the extents as a walk over all of
// model space would find them, and the zoom after it finds them remembered: an edit made
// against the contract in between, which a walk would see, is not seen.
TEST_F(ViewsTest, ExtentsGrowByTheEntitiesAppendedToModelSpace) {
    {
        Drawing d;
        d.addBlock(L"B");  // a circle of radius 1 at the origin, nothing in model space
        temp.mkdir("g");
        d.save(L"C:\\g\\g.dxf");
    }
    ASSERT_EQ(db->readDwgFile(L"C:\\g\\g.dxf"), Acad::eOk);
    auto append = [&](AcDbEntity* ent) {
        return mdlx::test::appendToModelSpace(*db, ent);
    };
    auto extents = [&](AcGePoint3d& min, AcGePoint3d& max) {
        return arx::view::modelSpaceExtents(*db, min, max);
    };
    AcGePoint3d min, max;
    {
        // Into an empty model space: the new entities alone.
        arx::view::ModelSpaceAppend grow(*db);
        EXPECT_FALSE(grow.found(min, max));
        append(new AcDbLine(AcGePoint3d(-1, -2, 0), AcGePoint3d(10, 0, 0)));
        grow.done();
    }
    ASSERT_TRUE(extents(min, max));
    EXPECT_EQ(min.x, -1.0);
    EXPECT_EQ(min.y, -2.0);
    EXPECT_EQ(max.x, 10.0);
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 5, 0)));
    {
        arx::view::ModelSpaceAppend grow(*db);
        ASSERT_TRUE(grow.found(min, max));
        EXPECT_EQ(max.x, 20.0);
        append(new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d(0, 0, 1), 4.0));
        append(new AcDbText(AcGePoint3d(0, 40, 0), L"Legend", AcDbObjectId(), 2.0));
        // Against the contract: an entity there before is moved. A walk would see it.
        AcDbLine* moved = nullptr;
        ASSERT_EQ(acdbOpenObject(moved, line, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(moved->setEndPoint(AcGePoint3d(500, 5, 0)), Acad::eOk);
        EXPECT_EQ(moved->close(), Acad::eOk);
        grow.done();
    }
    ASSERT_TRUE(extents(min, max));
    EXPECT_EQ(max.x, 34.0) << "grown by the circle; remembered, not walked";
    EXPECT_EQ(min.y, -4.0);
    EXPECT_EQ(max.y, 42.0) << "the text's height above its point";
    // A reference's box depends on its block: appending one leaves the extents to a walk,
    // which also sees the line moved.
    AcDbObjectId block;
    {
        AcDbBlockTable* bt = nullptr;
        ASSERT_EQ(db->getSymbolTable(bt, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(bt->getAt(L"B", block), Acad::eOk);
        EXPECT_EQ(bt->close(), Acad::eOk);
    }
    {
        arx::view::ModelSpaceAppend grow(*db);
        append(new AcDbBlockReference(AcGePoint3d(0, -100, 0), block));
        grow.done();
    }
    ASSERT_TRUE(extents(min, max));
    EXPECT_EQ(max.x, 500.0);
    EXPECT_EQ(min.y, -101.0);
}

TEST_F(ViewsTest, TheDisplayRedrawsAreCountedUntilTheHostIsReset) {
    const int before = arx::view::displayUpdates();
    acedUpdateDisplay();
    acedUpdateDisplay();
    EXPECT_EQ(arx::view::displayUpdates(), before + 2);
    hoststate::resetHost(hoststate::Config{});
    EXPECT_EQ(arx::view::displayUpdates(), 0);
}

}  // namespace
}  // namespace mdlx::test

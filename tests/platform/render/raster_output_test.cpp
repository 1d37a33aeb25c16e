// The raster output: a PNG holds exactly the pixels drawn, and drawing on the raster
// thread gives the same picture as drawing inline.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "arx/db/database.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "render/cairo_canvas.h"
#include "render/png_writer.h"
#include "render/renderer.h"
#include "render/task_thread.h"
#include "render_support.h"
#include "support/temp_dir.h"
#include "win/paths.h"

namespace mdlx::test::render {
namespace {

using mdlx::render::Format;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A surface of `format` whose pixels run through every channel value, some of them with
// partial or no coverage (ARGB32).
cairo_surface_t* gradient(cairo_format_t format) {
    cairo_surface_t* s = cairo_image_surface_create(format, 64, 48);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned a = format == CAIRO_FORMAT_ARGB32 ? (x * 4 + y) & 0xFF : 0xFF;
            unsigned r = (x * 7 + y * 3) & 0xFF, g = (x * 3 + y * 11) & 0xFF, b = (x + y) & 0xFF;
            // Premultiplied: no channel above the alpha.
            r = r * a / 255, g = g * a / 255, b = b * a / 255;
            *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) =
                (a << 24) | (r << 16) | (g << 8) | b;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

TEST(PngWriter, StoresThePixelsAsCairosOwnWriterDoes) {
    TempDir temp;
    for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
        SCOPED_TRACE(format);
        cairo_surface_t* s = gradient(format);
        const std::string ours = temp.path() + "/ours.png", cairos = temp.path() + "/cairo.png";
        EXPECT_EQ(mdlx::render::writePng(s, ours), "");
        ASSERT_EQ(cairo_surface_write_to_png(s, cairos.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
        // Read back (premultiplied again), both give the same pixels.
        const Pixels a = readPng(ours), b = readPng(cairos);
        EXPECT_EQ(a.width, 64);
        EXPECT_EQ(a.height, 48);
        EXPECT_EQ(a.argb, b.argb);
    }
}

TEST(PngWriter, AFileThatCannotBeWrittenIsTold) {
    TempDir temp;
    cairo_surface_t* s = gradient(CAIRO_FORMAT_RGB24);
    EXPECT_NE(mdlx::render::writePng(s, temp.path() + "/no/such/folder/x.png"), "");
    fault::arm("png_write");
    EXPECT_NE(mdlx::render::writePng(s, temp.path() + "/x.png"), "");
    fault::disarmAll();
    cairo_surface_t* svg = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    EXPECT_NE(mdlx::render::writePng(svg, temp.path() + "/y.png"), "");
    cairo_surface_destroy(svg);
    cairo_surface_destroy(s);
}

// Many strokes of several colours and widths between fills, dashed lines, dots and texts,
// so that gathered strokes are handed over many times, some batches larger than what the
// raster thread may hold at once.
std::string busyDrawing() {
    Fixture f;
    f.frame = true;
    std::string e;
    for (int i = 0; i < 400; ++i) {
        const double x = (i % 20) * 5.0, y = (i / 20) * 5.0;
        e += groups({{0, "LINE"},
                     {8, "0"},
                     {62, std::to_string(1 + i % 6)},
                     {10, num(x)},
                     {20, num(y)},
                     {11, num(x + 4.5)},
                     {21, num(y + 3)}});
        e += groups({{0, "CIRCLE"},
                     {8, "0"},
                     {62, std::to_string(1 + i % 3)},
                     {10, num(x + 2)},
                     {20, num(y + 2)},
                     {40, "1.7"}});
        if (i % 25 == 0)
            e += groups({{0, "SOLID"},
                         {8, "0"},
                         {62, "5"},
                         {10, num(x)},
                         {20, num(y)},
                         {11, num(x + 3)},
                         {21, num(y)},
                         {12, num(x)},
                         {22, num(y + 3)},
                         {13, num(x + 3)},
                         {23, num(y + 3)}});
        if (i % 40 == 0)
            e += groups({{0, "TEXT"},
                         {8, "0"},
                         {62, "3"},
                         {10, num(x)},
                         {20, num(y)},
                         {40, "2.5"},
                         {1, "Ab" + std::to_string(i)}});
        if (i % 50 == 0)
            e += groups({{0, "POINT"}, {8, "0"}, {62, "4"}, {10, num(x)}, {20, num(y)}});
    }
    f.entities = e;
    return f.text();
}

// A wide line keeps its round corners on pixels (thin ones are bevelled, where the cut is
// less than a pixel): the pixel beyond a bevel's cut, inside the round corner, is inked.
TEST(CairoCanvas, KeepsTheRoundCornersOfWideLines) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
    cairo_t* cr = cairo_create(s);
    {
        mdlx::render::CairoCanvas canvas(cr);
        canvas.background({1, 1, 1});
        // Down to (50,50), then right: the outer corner lies down-left of (50,50). A round
        // corner of width 12 covers the disc of radius 6 there; a bevel only the triangle
        // x' + y' <= 6, x' = 50 - x, y' = y - 50.
        canvas.stroke({{50, 20}, {50, 50}, {80, 50}}, false, {0, 0, 0}, 12.0);
    }
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto blue = [&](int x, int y) {
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFF;
    };
    EXPECT_LT(blue(50, 35), 0x80u) << "the line";
    // Pixel (46,53): x' and y' from 3 to 4, beyond the bevel's cut, within the radius.
    EXPECT_LT(blue(46, 53), 0x80u) << "the round corner";
    EXPECT_EQ(blue(43, 57), 0xFFu) << "outside the corner";
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// Writes busyDrawing() into `temp` and reads it into `db`.
Acad::ErrorStatus readBusyDrawing(const TempDir& temp, AcDbDatabase& db) {
    std::ofstream(temp.path() + "/busy.dxf") << busyDrawing();
    return db.readDwgFile(win::toWindowsOrAsGiven(temp.path() + "/busy.dxf").c_str());
}

TEST(RasterThread, GivesTheSamePixelsAsDrawingInline) {
    TempDir temp;
    hoststate::resetHost(hoststate::Config());
    AcDbDatabase db(false, true);
    ASSERT_EQ(readBusyDrawing(temp, db), Acad::eOk);
    std::string pictures[2];
    for (bool threaded : {false, true}) {
        mdlx::render::RenderOptions options;
        options.rasterThread = threaded;
        const std::string path = temp.path() + (threaded ? "/threaded.png" : "/inline.png");
        // Large enough that the circles are drawn of many chords (tens of thousands of
        // points pass through the thread).
        mdlx::render::RenderResult r =
            mdlx::render::renderModelSpace(db, path, Format::Png, 2400, 2400, options);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GT(r.drawn, 800);
        pictures[threaded] = fileBytes(path);
        const Pixels px = readPng(path);
        EXPECT_GT(px.inked(0, 0, px.width, px.height), 100000) << "the drawing is drawn";
    }
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the same PNG, byte for byte";
}

// Pictures queued one after another, each PNG finished on its raster thread while the next
// drawing is walked, are the files one render at a time writes; the PNG writer's fault point
// is asked on the calling thread, in the order of the pictures, and fails only its own.
TEST(RenderQueue, WritesWhatOneRenderAtATimeWritesAndFailsOnlyThePictureThatFails) {
    TempDir temp;
    hoststate::resetHost(hoststate::Config());
    AcDbDatabase db(false, true);
    ASSERT_EQ(readBusyDrawing(temp, db), Acad::eOk);
    auto targets = [&](const std::string& name) {
        return std::vector<mdlx::render::RenderTarget>{
            {temp.path() + "/" + name + ".svg", Format::StructuredSvg},
            {temp.path() + "/" + name + ".png", Format::Png}};
    };
    for (int k = 0; k < 3; ++k) {
        const auto one = mdlx::render::renderModelSpaceTo(db, targets("one" + std::to_string(k)),
                                                          1200 + 100 * k, 900);
        ASSERT_TRUE(one[0].ok && one[1].ok);
    }
    fault::arm("png_write", 2);
    std::vector<std::vector<mdlx::render::RenderResult>> done;
    {
        mdlx::render::RenderQueue queue;
        for (int k = 0; k < 3; ++k)
            queue.render(db, targets("queued" + std::to_string(k)), 1200 + 100 * k, 900);
        EXPECT_EQ(fault::calls("png_write"), 3) << "asked as each drawing is walked";
        done = queue.wait();
        EXPECT_TRUE(queue.wait().empty()) << "nothing left once waited for";
    }
    fault::disarmAll();
    ASSERT_EQ(done.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(done[k].size(), 2u);
        EXPECT_TRUE(done[k][0].ok) << done[k][0].error;
        EXPECT_GT(done[k][0].drawn, 800);
        const std::string one = temp.path() + "/one" + std::to_string(k);
        const std::string queued = temp.path() + "/queued" + std::to_string(k);
        EXPECT_TRUE(fileBytes(one + ".svg") == fileBytes(queued + ".svg"));
        if (k == 1) {
            EXPECT_FALSE(done[k][1].ok);
            EXPECT_NE(done[k][1].error, "");
            continue;
        }
        EXPECT_TRUE(done[k][1].ok) << done[k][1].error;
        EXPECT_FALSE(fileBytes(one + ".png").empty());
        EXPECT_TRUE(fileBytes(one + ".png") == fileBytes(queued + ".png")) << "byte for byte";
    }
}

TEST(RasterThread, RunsTasksInTheirOrderAndHoldsNoMoreThanItsLimit) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        std::vector<int> ran;
        std::size_t inFlight = 0, mostInFlight = 0;
        std::mutex m;
        {
            mdlx::render::TaskThread worker(threaded, 10);
            EXPECT_EQ(worker.threaded(), threaded);
            for (int i = 0; i < 500; ++i) {
                {
                    std::lock_guard<std::mutex> lock(m);
                    inFlight += 3;
                    mostInFlight = std::max(mostInFlight, inFlight);
                }
                worker.post(
                    [&, i] {
                        std::lock_guard<std::mutex> lock(m);
                        ran.push_back(i);
                        inFlight -= 3;
                    },
                    3);
                if (i == 250) {
                    worker.drain();
                    std::lock_guard<std::mutex> lock(m);
                    EXPECT_EQ(ran.size(), 251u) << "drain returns once all posted have run";
                }
            }
            // A task heavier than the limit still runs.
            worker.post([&] { ran.push_back(-1); }, 50);
        }  // the end runs what is left
        ASSERT_EQ(ran.size(), 501u);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(ran[i], i);
        EXPECT_EQ(ran.back(), -1);
        // Counted before the post: at most the limit's worth waiting, plus the one posted.
        EXPECT_LE(mostInFlight, 12u + 3u);
    }
}

}  // namespace
}  // namespace mdlx::test::render

// Drawing the result pictures and reading the differences from the markup blocks.
#include "host/result_pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include "arx/db/database.h"
#include "arx/objects/group_list.h"
#include "arx/objects/store_index.h"
#include "arx/view/extents.h"
#include "render/drawn_area.h"
#include "render/renderer.h"

namespace mdlx::hostapp {

const char* const kMarkupBlocks[6] = {"MDLX_OUN", "MDLX_OCH", "MDLX_ODL",
                                      "MDLX_NUN", "MDLX_NCH", "MDLX_NAD"};

namespace {

// Pictures are this wide; their height follows the drawings' shape within these bounds (a
// picture of a long, low drawing is not mostly empty paper), 1200 when it has none.
constexpr int kWidth = 1600;
constexpr int kHeight = 1200, kMinHeight = 400, kMaxHeight = 2400;
// How much larger than they show the SVG pictures are drawn at most when a few entities far
// from the rest would leave the drawing a speck (the page opens zoomed in on the drawing):
// at most 960000 units a side (render/renderer.h), where a browser's single-precision
// coordinates are still exact to a tenth of a unit.
constexpr double kMaxEnlargement = 400;

// Markup blocks whose entities are differences, not the unchanged rest.
const char* const kDifferenceBlocks[] = {"MDLX_OCH", "MDLX_ODL", "MDLX_NCH", "MDLX_NAD"};

bool isEntity(std::string_view type) {
    return type != "BLOCK" && type != "ENDBLK" && type != "SEQEND" && type != "VERTEX" &&
           type != "ATTRIB";
}

// The name a layer had in the compared drawing: the bind renamed WALLS of the markup block
// MDLX_OCH to MDLX_OCH$0$WALLS.
std::string boundLayerName(const std::string& layer, const std::string& block) {
    if (layer.size() <= block.size() + 1 || layer.compare(0, block.size(), block) != 0 ||
        layer[block.size()] != '$')
        return layer;
    std::size_t digits = block.size() + 1;
    while (digits < layer.size() && std::isdigit(static_cast<unsigned char>(layer[digits])))
        ++digits;
    if (digits == block.size() + 1 || digits >= layer.size() || layer[digits] != '$') return layer;
    return layer.substr(digits + 1);
}

// A picture's height for the world box [min, max] at kWidth wide: its shape within bounds.
int heightFor(const AcGePoint3d& min, const AcGePoint3d& max) {
    const double w = max.x - min.x, h = max.y - min.y;
    if (!(w > 0 && h > 0 && std::isfinite(h / w))) return kHeight;
    return static_cast<int>(
        std::clamp(std::lround(kWidth * h / w), long(kMinHeight), long(kMaxHeight)));
}

// The entity boxes of each source, in their order. The last source (the combined drawing,
// which holds as much as the others together) is worked out on a second thread beside the
// others: the walks only read their drawings, each with its own index, found here first.
std::vector<PictureFrames::Boxes> entityBoxesOf(const std::vector<PictureSource>& sources,
                                                const std::vector<std::string>& opened) {
    std::vector<PictureFrames::Boxes> found(sources.size());
    std::vector<arx::StoreIndex*> indexes;
    for (const PictureSource& source : sources)
        indexes.push_back(&arx::StoreIndex::of(source.db->store()));
    auto work = [&](std::size_t k) {
        arx::view::modelSpaceEntityExtents(*indexes[k], *sources[k].db, opened, {"MDLX_LEGEND"},
                                           found[k].boxes, &found[k].legend);
    };
    std::thread beside;
    std::size_t mine = sources.size();
    if (sources.size() > 1) {
        try {
            beside = std::thread(work, sources.size() - 1);
            --mine;
        } catch (const std::system_error&) {
            // No thread to be had: all of them here.
        }
    }
    for (std::size_t k = 0; k < mine; ++k) work(k);
    if (beside.joinable()) beside.join();
    return found;
}

}  // namespace

PictureFrames framePictures(const std::vector<PictureSource>& sources) {
    std::vector<std::string> opened;
    for (const char* b : kMarkupBlocks) opened.emplace_back(b);
    PictureFrames frames;
    for (const PictureSource& source : sources) frames.dbs.push_back(source.db);
    frames.found = entityBoxesOf(sources, opened);
    return frames;
}

std::vector<Difference> differencesOf(AcDbDatabase& db, const std::string& picture) {
    std::vector<Difference> out;
    arx::StoreIndex& index = arx::StoreIndex::of(db.store());
    for (const char* block : kDifferenceBlocks) {
        db::ObjectRecord* btr = index.blockRecord(block);
        if (btr == nullptr) continue;
        for (db::ObjectRecord* r : index.childrenOf(*btr)) {
            if (r->erased() || !isEntity(r->type())) continue;
            arx::GroupList g(db.store().groups(*r));
            out.push_back({picture, block, g.text(5), std::string(r->type()),
                           boundLayerName(g.text(8), block)});
        }
    }
    return out;
}

Pictures writeResultPictures(const std::string& folder, const std::vector<PictureSource>& sources,
                             const PictureFrames* frames) {
    Pictures pictures;
    pictures.width = kWidth;
    render::RenderOptions options;
    options.groupBlocks.assign(std::begin(kMarkupBlocks), std::end(kMarkupBlocks));
    options.legibleColours = true;
    // One frame for all: the union of the extents, from the box of each entity (the markup
    // blocks' entities each on its own), which also tells where the entities mostly lie
    // (below). The legend, which the driver places beside the extents, is kept apart.
    const auto sameSources = [&] {
        if (frames == nullptr || frames->dbs.size() != sources.size() ||
            frames->found.size() != sources.size())
            return false;
        for (std::size_t k = 0; k < sources.size(); ++k)
            if (frames->dbs[k] != sources[k].db) return false;
        return true;
    };
    PictureFrames mine;
    if (!sameSources()) mine = framePictures(sources);
    const std::vector<PictureFrames::Boxes>& found = sameSources() ? frames->found : mine.found;
    // The boxes are read where entityBoxesOf left them: a large drawing has hundreds of
    // thousands, and copies of them cost more than reading them.
    std::vector<const std::vector<render::EntityBox>*> boxes;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const PictureSource& source = sources[k];
        boxes.push_back(&found[k].boxes);
        AcGePoint3d min, max;
        const render::EntityBox* first = !found[k].boxes.empty()    ? &found[k].boxes.front()
                                         : !found[k].legend.empty() ? &found[k].legend.front()
                                                                    : nullptr;
        if (first == nullptr) {
            render::defaultFrame(*source.db, min, max);
        } else {
            min = first->first;
            max = first->second;
            for (const std::vector<render::EntityBox>* list : {&found[k].boxes, &found[k].legend})
                for (const render::EntityBox& b : *list) {
                    min = AcGePoint3d(std::min(min.x, b.first.x), std::min(min.y, b.first.y), 0);
                    max = AcGePoint3d(std::max(max.x, b.second.x), std::max(max.y, b.second.y), 0);
                }
        }
        render::growFrameForTexts(*source.db, min, max);
        if (!options.framed) {
            options.min = min;
            options.max = max;
            options.framed = true;
            continue;
        }
        options.min =
            AcGePoint3d(std::min(options.min.x, min.x), std::min(options.min.y, min.y), 0);
        options.max =
            AcGePoint3d(std::max(options.max.x, max.x), std::max(options.max.y, max.y), 0);
    }
    pictures.height = heightFor(options.min, options.max);
    pictures.pngHeight = pictures.height;
    // Where the entities of all the drawings mostly lie, the legend left out: the PNG
    // pictures frame it, the page opens on it.
    render::RenderOptions pngOptions = options;
    if (options.framed) {
        AcGePoint3d min, max;
        if (render::drawnArea(boxes, min, max)) {
            double x0, y0, x1, y1;
            render::pictureOf(options.min, options.max, kWidth, pictures.height, min, x0, y1);
            render::pictureOf(options.min, options.max, kWidth, pictures.height, max, x1, y0);
            // The SVG pictures are drawn larger than they show, so that the drawn area,
            // zoomed to, holds as much detail as a picture of it alone would.
            const double larger = std::clamp(std::min(kWidth / std::max(x1 - x0, 1e-9),
                                                      pictures.height / std::max(y1 - y0, 1e-9)),
                                             1.0, kMaxEnlargement);
            options.displayWidth = kWidth;
            options.displayHeight = pictures.height;
            pictures.width = static_cast<int>(std::lround(kWidth * larger));
            pictures.height = static_cast<int>(std::lround(pictures.height * larger));
            pictures.home = true;
            pictures.homeX = x0 * larger;
            pictures.homeY = y0 * larger;
            pictures.homeWidth = (x1 - x0) * larger;
            pictures.homeHeight = (y1 - y0) * larger;
            pngOptions.min = min;
            pngOptions.max = max;
            pictures.pngHeight = heightFor(min, max);
        }
    }
    // Each drawing is walked in turn while the PNG of the one before is still being drawn
    // and written beside it (render::RenderQueue). The combined drawing, as large as the
    // others together, goes first, so that what is left to draw once the walks are done is
    // a smaller picture's.
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < sources.size(); ++k)
        if (sources[k].name == "combined") order.push_back(k);
    for (std::size_t k = 0; k < sources.size(); ++k)
        if (sources[k].name != "combined") order.push_back(k);
    render::RenderQueue queue;
    // The render calls made for each source, in the queue's order: their targets.
    std::vector<std::vector<std::vector<render::RenderTarget>>> asked(sources.size());
    std::vector<std::size_t> callSource;
    for (std::size_t k : order) {
        const PictureSource& source = sources[k];
        // Both pictures in one walk over the drawing, when they are framed alike.
        const std::vector<render::RenderTarget> targets = {
            {(std::filesystem::path(folder) / (source.name + ".svg")).string(),
             render::Format::StructuredSvg},
            {(std::filesystem::path(folder) / (source.name + ".png")).string(),
             render::Format::Png}};
        if (pictures.home) {
            queue.render(*source.db, {targets[0]}, pictures.width, pictures.height, options);
            queue.render(*source.db, {targets[1]}, kWidth, pictures.pngHeight, pngOptions);
            asked[k] = {{targets[0]}, {targets[1]}};
            callSource.insert(callSource.end(), {k, k});
        } else {
            queue.render(*source.db, targets, kWidth, pictures.height, options);
            asked[k] = {targets};
            callSource.push_back(k);
        }
    }
    // The differences are read while the last pictures are finished.
    auto find = [&](const char* name) {
        return std::find_if(sources.begin(), sources.end(),
                            [&](const PictureSource& s) { return s.name == name; });
    };
    if (auto combined = find("combined"); combined != sources.end()) {
        pictures.differences = differencesOf(*combined->db, "combined");
    } else {
        for (const char* name : {"old", "new"})
            if (auto s = find(name); s != sources.end()) {
                std::vector<Difference> d = differencesOf(*s->db, name);
                pictures.differences.insert(pictures.differences.end(), d.begin(), d.end());
            }
    }
    const std::vector<std::vector<render::RenderResult>> finished = queue.wait();
    // The results by source, in the sources' order.
    std::vector<std::vector<std::vector<render::RenderResult>>> done(sources.size());
    for (std::size_t call = 0; call < finished.size(); ++call)
        done[callSource[call]].push_back(finished[call]);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        for (std::size_t c = 0; c < asked[k].size(); ++c) {
            for (std::size_t i = 0; i < asked[k][c].size(); ++i) {
                const render::RenderTarget& target = asked[k][c][i];
                const render::RenderResult& result = done[k][c][i];
                const std::string file = std::filesystem::path(target.path).filename().string();
                if (!result.ok) {
                    pictures.failures.push_back(file + ": " + result.error);
                    std::error_code ec;
                    std::filesystem::remove(target.path, ec);  // never leave half a picture
                    continue;
                }
                pictures.written.push_back(file);
                if (target.format == render::Format::StructuredSvg)
                    pictures.svgs.push_back(sources[k].name);
            }
        }
    }
    return pictures;
}

}  // namespace mdlx::hostapp

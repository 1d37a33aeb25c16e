// The pictures of the result drawings in a results folder (old.svg and old.png, ...), drawn
// by the host's display from the open result documents, and the list of differences those
// documents hold, for the results page.
#pragma once

#include <string>
#include <vector>

#include "render/drawn_area.h"

class AcDbDatabase;

namespace mdlx::hostapp {

// A result drawing to draw: its picture name ("old", "new", "combined") and its database.
struct PictureSource {
    std::string name;
    AcDbDatabase* db = nullptr;
    // The decimal colour index of each markup kind as the document's colour symbols hold it,
    // by block name ("MDLX_NAD" -> 3); kinds without a symbol are left out.
    std::vector<std::pair<std::string, int>> colours;
};

// One entity of a markup block that marks a difference (changed, erased or added).
struct Difference {
    std::string picture;  // the picture that holds it by this handle
    std::string kind;     // its markup block, e.g. "MDLX_NAD"
    std::string handle, type;
    std::string layer;  // as in the compared drawing (without the prefix the bind gave it)
};

struct Pictures {
    std::vector<std::string> written;   // files written, e.g. "old.svg"
    std::vector<std::string> failures;  // "old.png: why", one for each picture not made
    std::vector<std::string> svgs;      // the names of the sources whose SVG was written
    std::vector<Difference> differences;
    int width = 0, height = 0;          // the size of every SVG picture
    // Where most of the drawings' entities lie, in the SVG pictures' units, when a few far
    // from the rest make the drawings specks in pictures framed to all of them (render/
    // drawn_area.h): the page opens on it, and the PNG pictures (pngHeight high) frame it.
    bool home = false;
    double homeX = 0, homeY = 0, homeWidth = 0, homeHeight = 0;
    int pngHeight = 0;
};

// The six markup blocks, in the order the pages and legends list them.
extern const char* const kMarkupBlocks[6];

// The boxes of each source's model space entities that frame the pictures (the markup
// blocks' entities each on its own) and, apart, those of its legend, in the sources' order.
// Finding them only reads the drawings, so it can be done ahead, beside other readers.
struct PictureFrames {
    struct Boxes {
        std::vector<render::EntityBox> boxes, legend;
    };
    std::vector<const AcDbDatabase*> dbs;  // the sources' drawings they were found for
    std::vector<Boxes> found;
};
PictureFrames framePictures(const std::vector<PictureSource>& sources);

// Draws each source as <name>.svg (structured: a group per markup block, an element per
// entity with its handle) and <name>.png in `folder`, all framed alike (the union of the
// sources' extents) so that one view shows the same place in each; when a few entities lie
// far from the rest, the PNG pictures frame where the rest lie (Pictures::home). A picture that
// cannot be made is recorded in failures, never a failure of the whole. The differences come from
// the combined drawing when it is a source, else from the old and the new one. `frames`, when given
// and found for these very sources, spares finding them again.
Pictures writeResultPictures(const std::string& folder, const std::vector<PictureSource>& sources,
                             const PictureFrames* frames = nullptr);

// The differences a result drawing `db` holds in its markup blocks of changed, erased and
// added entities, tagged with the picture name `picture`, in block order.
std::vector<Difference> differencesOf(AcDbDatabase& db, const std::string& picture);

}  // namespace mdlx::hostapp

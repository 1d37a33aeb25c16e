// index.html of a results folder: one page that shows the pictures of the result drawings
// (inline SVG, pan and zoom, old and new side by side in step or overlaid), a switch per
// markup kind, the list of differences, the legend, the two reports and the job's warnings.
// It works from the file system with nothing fetched: styles, script and data are inline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/result_pictures.h"

namespace mdlx::hostapp {

struct PageInput {
    std::string oldName, newName;  // the compared drawings' file names
    Pictures pictures;             // what writeResultPictures made
    // The colour index of each markup block present, by block name.
    std::vector<std::pair<std::string, int>> colours;
    std::string warnings;                 // the job's warnings, as printed
    std::vector<std::string> notes;       // further problems worth showing (drawings not kept)
    // The pictures' SVG files that the page holds inline together at most. Beyond it a
    // browser struggles with the page (each entity is an element): the combined picture,
    // which holds every difference, is then the only one inline, the old and the new picture
    // links to their files.
    std::uintmax_t inlineBudget = std::uintmax_t(64) << 20;
};

// Writes `folder`/index.html from `input` and the files of the folder (the SVGs named in
// input.pictures.svgs, summary.txt and tables.txt when present). False with *error when the
// page cannot be written.
bool writeResultsPage(const std::string& folder, const PageInput& input, std::string* error);

// The page's own style sheet and script (results_page_assets.cpp).
extern const char* const kPageStyle;
extern const char* const kPageScript;

}  // namespace mdlx::hostapp

// The results folder a comparison leaves for the user: the result drawings as the host
// built them (markup blocks bound, legend, view) saved as DXF, and the two reports; for a
// basic comparison its one document.
#pragma once

#include <string>
#include <vector>

#include "host/result_pictures.h"

namespace mdlx::hostapp {

// The result drawings and the names their files take in a results folder.
struct ResultFile {
    const wchar_t* title;  // the result document's title
    const char* file;      // its file in the results folder
};
extern const ResultFile kResultFiles[3];

// "plan-old_vs_plan-new" in `parent` for the drawings old and new (native paths), or the
// first of "..._2", "..._3", ... that does not exist yet.
std::string freshResultsFolder(const std::string& parent, const std::string& oldFile,
                               const std::string& newFile);

// Makes the folder `folder` (which must not exist; its parent must) and writes into it
// old.dxf, new.dxf and combined.dxf from the open result documents of the job directory
// `jobDir` (a Windows path ending with a backslash), and summary.txt and tables.txt from the
// job's reports. A result not open is left out, and so is one whose markups are not all
// bound (the host refused a bind): saved, it would refer to difference drawings that the
// clean-up deletes; its file name goes to *unbound. *written names the files written.
// False with *error when the folder exists or cannot be made, or a file cannot be written
// (the drawings are saved in that order, and none after the first that cannot be).
// With `frames`, the pictures of the kept results are framed (framePictures) while the
// drawings are saved, for writeResultsPictures; they are left empty when this fails.
bool writeResultsFolder(const std::string& folder, const std::wstring& jobDir,
                        std::vector<std::string>* written, std::vector<std::string>* unbound,
                        std::string* error, PictureFrames* frames = nullptr);

// Adds to the folder `folder` that writeResultsFolder wrote the pictures of the result
// documents it kept and index.html (host/results_page.h), titled with `oldName` and
// `newName` and showing the job's `warnings` and the drawings `unbound` left out. *written
// gets the files written, *failures each picture that could not be made ("old.png: why"),
// which never makes this fail. False with *error when the page cannot be written. `frames`
// are those writeResultsFolder found, if it was asked to.
bool writeResultsPictures(const std::string& folder, const std::wstring& jobDir,
                          const std::string& oldName, const std::string& newName,
                          const std::string& warnings, const std::vector<std::string>& unbound,
                          std::vector<std::string>* written, std::vector<std::string>* failures,
                          std::string* error, const PictureFrames* frames = nullptr);

// The result documents of the job directory `jobDir` that writeResultsFolder keeps (open,
// markups bound), to be drawn: named after their files ("old" for old.dxf), with the
// colours their colour symbols hold.
std::vector<PictureSource> keptResults(const std::wstring& jobDir);

// The results folder of a basic comparison: `folder` (as above) with basic.dxf, the open
// document the basic comparison built (the last one holding the colours mdlx_clr_odl and
// mdlx_clr_nad of a basic comparison and no job directory), its pictures basic.svg and
// basic.png, and index.html showing them as the page of a detailed comparison shows its
// combined drawing (its markup kinds, its differences), titled with `oldName` and `newName`
// and showing the job's `warnings`. When there is no such document, or its markups are not
// both bound, nothing is written (*unbound names basic.dxf in the latter case) and the folder
// is not made. *failures gets each picture that could not be made, which never makes this
// fail. False with *error when the folder exists or cannot be made, or a file or the page
// cannot be written.
bool writeBasicResultsFolder(const std::string& folder, const std::string& oldName,
                             const std::string& newName, const std::string& warnings,
                             std::vector<std::string>* written, std::vector<std::string>* unbound,
                             std::vector<std::string>* failures, std::string* error);

}  // namespace mdlx::hostapp

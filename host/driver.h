// The AutoLISP driver as the host plays it: it chains the two modules through one
// comparison, defines the legend functions the UI module queues into result drawings, and
// the host-side settings a run with the UI module needs (the report viewer, echo of boxes).
#pragma once

#include <string>

#include "host/session.h"

namespace mdlx::hostapp {

// Makes the driver part of the host: from now on every document, those open now and every
// new one, has the AutoLISP functions mdlx_define_legend and mdlx_define_legend_basic
// (each prints a line on the command line naming the document, draws the legend into it,
// see host/legend.h, and answers nil). Calling it again changes nothing. The driver lives
// until the next host reset.
void installDriver();

// Lets the report viewer be found: the host's viewers (the folder "viewers" beside the
// executable) become the first program folders, and the drive table is handed to started
// programs in the environment variable MDLX_DRIVES ("C=/path;D=/other"). Call it after the
// session was made (a host reset forgets program folders).
void configureViewers();

// Prints what the user sees on standard output as it happens: with `everything` the whole
// transcript (dialogs, their controls, actions), otherwise only message boxes. Whatever a
// person answers (win/user.h, answering) is printed in any case.
void echoUser(bool everything);
// Echo::Answering prints only what a person sees while answering.
enum class Echo { Answering, Boxes, Everything };
void echoUser(Echo what);

// The text of the first error box the modules showed since the user had seen `boxesBefore`
// message boxes, or null when none: a command tells the user of a failure that way, and
// that is all a driver or a script learns of it.
const std::wstring* errorBoxSince(std::size_t boxesBefore);

// Waits until every program the run started (report viewers) has ended, so that a viewer
// on the terminal keeps it until the user leaves it.
void waitForStartedPrograms();

// One comparison as the driver runs it:
//  1. (MDLX_UI_NEW), the user typing `oldPath` and `newPath` (Windows paths) into the
//     Compare dialog, choosing the detailed or (`basic`) the basic comparison and pressing
//     Compare. When the dialog refuses a path its message box is shown and the user
//     cancels: false, *jobDirOrMessage the message.
//  2. Basic: the command MDLX_UI_FAST; true, *jobDirOrMessage empty, unless the command
//     showed an error box: false, *jobDirOrMessage its text.
//  3. Detailed: (MDLX_CALC_NEW) without arguments, which takes the paths from the settings.
//     Its failure text is shown through (MDLX_UI_ALERT text): false, *jobDirOrMessage the
//     text. Then the command MDLX_UI_OPENNEW, the user pressing Open in its dialog with the
//     choices it proposes (the stored ones); the result drawings are built and their
//     legends drawn. An error box or the "Command canceled." box of that command: false,
//     *jobDirOrMessage its text. Success: true, *jobDirOrMessage the job directory (a
//     Windows path ending with a backslash) and *warnings (when given) the job's warnings.
// A call that cannot be made at all (a module missing) is false with the reason.
// *jobDirectory (when given) is the job directory once the calc module made one, also when
// opening its results failed afterwards; empty otherwise.
bool runDriverCompare(Session& session, const std::wstring& oldPath, const std::wstring& newPath,
                      bool basic, std::wstring* jobDirOrMessage, std::wstring* warnings = nullptr,
                      std::wstring* jobDirectory = nullptr);

}  // namespace mdlx::hostapp

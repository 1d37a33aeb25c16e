// The host's configuration from the command line and the user's environment: the
// registry file, the drive table and the temporary folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/cli.h"
#include "host/session.h"

class AcDbDatabase;

namespace mdlx::cli {

// The registry file a user's settings live in: --registry, else
// $XDG_CONFIG_HOME/mdlx/registry.ini, else ~/.config/mdlx/registry.ini.
std::string registryFile(const Options& opts);

// A session configuration for `opts`, the modules beside the executable. Creates the
// registry file's folder when needed. False with *error for an unusable option.
bool sessionConfig(const Options& opts, hostapp::SessionConfig* cfg, std::string* error);

// A host without modules for a command that works on one drawing: reset from `opts` (the
// registry file and the drive table), then the drawing at native path `file` read into
// `db`. False, with the reader's reason printed, when it does not read.
bool readAlone(const Options& opts, const std::string& file, AcDbDatabase& db);

// Prints what the modules print and alert on standard error as it happens, line by line.
// Unless `verbose`, the host's own chatter is left out: blank lines, and the driver's
// legend lines with the value the command line echoes after each.
void echoCommandLine(bool verbose = true);

// The session of a command: configured from `opts`, with the command line echoed and load
// errors printed; `beforeStart` runs before the modules load. Null with *status 2 (the
// problem printed) when an option is unusable.
//
// A person answers the dialogs and pickers that nothing else answers: from the lines of
// --answers FILE, else, when standard input is a terminal, typed there. What the user sees
// while answering is printed on standard output, whatever else is echoed.
std::unique_ptr<hostapp::Session> openSession(const Options& opts, int* status,
                                              const std::function<void()>& beforeStart = {});

// Tells on standard error how many lines of the answers file were never used (a dialog
// closed before them, or a dialog they were meant for never came). Call before the session
// ends.
void reportUnusedAnswers(const Options& opts, const char* command);

}  // namespace mdlx::cli

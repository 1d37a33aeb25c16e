// The command line of `mdlx`: options, the command table and the usage text.
#pragma once

#include <string>
#include <vector>

#include "host/commands.h"

namespace mdlx::cli {

struct Options {
    std::string registryFile;                          // --registry FILE
    std::vector<std::pair<char, std::string>> drives;  // --drive X=DIR
    std::string tempDir;                               // --temp DIR
    std::vector<std::string> supportDirs;              // --support DIR (repeatable)
    std::string answersFile;                           // --answers FILE
    bool verbose = false;                              // -v: the modules' load lines
};

int run(int argc, char** argv);

}  // namespace mdlx::cli

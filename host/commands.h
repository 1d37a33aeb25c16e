// The commands of the `mdlx` program, one file each. Each takes the arguments after its
// name and answers the process exit status.
#pragma once

#include <string>
#include <vector>

namespace mdlx::cli {

struct Options;

using Args = std::vector<std::string>;

int cmdVersion(const Options& opts, const Args& args);
int cmdLisp(const Options& opts, const Args& args);
int cmdSettings(const Options& opts, const Args& args);
int cmdResave(const Options& opts, const Args& args);
int cmdCompare(const Options& opts, const Args& args);
int cmdCommand(const Options& opts, const Args& args);
int cmdRender(const Options& opts, const Args& args);

}  // namespace mdlx::cli

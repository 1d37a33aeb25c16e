// The help of `mdlx` beyond its usage text (cli.cpp).
#include "host/help_text.h"

#include <sstream>

#include "Shared/SH_product.h"
#include "core/text.h"

namespace mdlx::cli {
namespace {

// knownCommandsLine joins these in this order.
const char* const kCommands[] = {"version", "lisp",    "settings", "resave",
                                 "compare", "command", "render",   "help"};

struct ModuleCommand {
    const char* name;
    const char* summary;
};

// In the order the UI module registers them.
const ModuleCommand kModuleCommands[] = {
    {"MDLX_UI_OPENNEW", "open the results of the comparison just made"},
    {"MDLX_UI_OPENOPEN", "open the results of a kept job directory (--dir JOBDIR [-o DIR])"},
    {"MDLX_UI_PRF", "the preferences dialog: the checked way to change the settings"},
    {"MDLX_UI_HLP", "open the help"},
    {"MDLX_UI_TIP", "the tip of the day"},
    {"MDLX_UI_ABT", "the About box: version and copyright"},
    {"MDLX_UI_UPDATES", "where to look for updates"},
    {"MDLX_UI_RTD", "show the table report of the current comparison"},
    {"MDLX_UI_RSM", "show the summary report of the current comparison"},
    {"MDLX_UI_VIS", "show or hide markups in a result drawing"},
    {"MDLX_UI_FAST", "the basic (graphics only) comparison"},
};

}  // namespace

std::string versionLine() {
    return "mdlx " + utf8(MDLX_VERSION_TEXT);
}

std::string moduleCommandsText() {
    std::string text = "Commands of the modules (mdlx command NAME):\n";
    for (const ModuleCommand& c : kModuleCommands) {
        std::string line = "  " + std::string(c.name);
        // The name column is padded to 20 characters so the summaries line up: "  MDLX_UI_UPDATES"
        // has 17 characters and gets 3 spaces. A line of 20 characters or more is cut to 20 and
        // leaves no space before the summary.
        line.resize(20, ' ');
        text += line + c.summary + "\n";
    }
    return text;
}

std::string commandHelp(const std::string& usage, const std::string& command) {
    std::istringstream in(usage);
    std::string line, section;
    bool inside = false;
    const std::string head = "  " + command;
    while (std::getline(in, line)) {
        // A heading is "  COMMAND" followed by the end of the line or a space, so "render" does
        // not match a line "  renderer".
        const bool heads = line.compare(0, head.size(), head) == 0 &&
                           (line.size() == head.size() || line[head.size()] == ' ');
        // A line indented four spaces belongs to the section only right after a heading or one of
        // its continuations. Any other line ends the section, and a later heading of the same
        // command starts adding lines again.
        const bool continues = line.compare(0, 4, "    ") == 0;
        if (heads || (inside && continues)) {
            section += line + "\n";
            inside = true;
        } else {
            inside = false;
        }
    }
    return section;
}

std::string knownCommandsLine() {
    std::string line;
    // Gives "version, lisp, settings, ..." with no separator before the first name.
    for (const char* c : kCommands) line += (line.empty() ? "" : ", ") + std::string(c);
    return line;
}

}  // namespace mdlx::cli

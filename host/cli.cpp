// Option parsing and command dispatch of `mdlx`.
#include "host/cli.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/exit_status.h"
#include "host/help_text.h"

namespace mdlx::cli {
namespace {

// Besides being printed for -h, --help, a bare help and every usage error, this text is handed to
// commandHelp by `help COMMAND`, which takes the named command's section out of it; a command's
// entry here is therefore also its help.
const char* const kUsage =
    "usage: mdlx [OPTIONS] COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  version             load both modules and print their versions\n"
    "  lisp EXPR           call an AutoLISP function a module defined, e.g. '(MDLX_CALC_VRS)',\n"
    "                      with literal arguments (strings, integers, reals, T, nil, lists),\n"
    "                      and print the result in AutoLISP notation\n"
    "  settings            list every setting of the settings store with its value\n"
    "  settings NAME       print one setting with its value\n"
    "  settings NAME VALUE store one setting; its kind (integer, text, real) follows NAME;\n"
    "                      checked and normalised as the preferences dialog (command\n"
    "                      MDLX_UI_PRF) would: LastPrecision from 0 to 1e10, OutputLocationDir\n"
    "                      a folder (a native path is taken through the drive table)\n"
    "  resave IN OUT       read a drawing (any DXF, or a DWG of R13 to 2018) and save it as\n"
    "                      2018 DXF\n"
    "  compare OLD NEW [-o DIR]\n"
    "                      compare two drawings in detail, as the driver does: the Compare\n"
    "                      dialog, the comparison, then the open-results dialog with the stored\n"
    "                      choices, which builds the result drawings (markup blocks in their\n"
    "                      colours, a legend) and shows the reports. Keeps them in the results\n"
    "                      folder DIR (default: OLD_vs_NEW in the current directory, with _2,\n"
    "                      _3, ... when that exists; a DIR given that exists is refused):\n"
    "                      old.dxf, new.dxf, combined.dxf (those built), summary.txt,\n"
    "                      tables.txt, the drawings' pictures (old.svg, old.png, ...) and\n"
    "                      index.html, a page that shows it all in a browser, offline; a\n"
    "                      drawing whose markups the host could not bind is not kept, a\n"
    "                      picture that cannot be made is reported. Prints the folder, and\n"
    "                      the job directory when the setting AutoDelFile keeps it (0; by\n"
    "                      default it is removed at exit).\n"
    "                      Progress shows on the terminal; Ctrl-C cancels. Status 1 on failure\n"
    "                      or cancel\n"
    "  compare --json OLD NEW [-o DIR]\n"
    "                      the same, printing one JSON document on standard output (the\n"
    "                      rest goes to standard error), kept as summary.json in the results\n"
    "                      folder; its form is schemas/summary.schema.json\n"
    "  compare --basic OLD NEW [-o DIR]\n"
    "                      the basic (graphics only) comparison, as the driver runs it: the\n"
    "                      whole old drawing in the erased colour over the whole new one in\n"
    "                      the added colour, zoomed to its extents, with its legend. Keeps\n"
    "                      the document as basic.dxf, with its pictures basic.svg and\n"
    "                      basic.png and the page index.html, in the results folder DIR\n"
    "                      (as above; not kept when the host could not bind its markups).\n"
    "                      Ctrl-C cancels. Status 1 on failure or cancel\n"
    "  command NAME [--answers FILE]\n"
    "                      run a command of the modules (e.g. MDLX_UI_ABT); prints what the\n"
    "                      user sees; status 1 when it ended with an error box (a dialog's\n"
    "                      refusal that was corrected before OK does not count)\n"
    "  command MDLX_UI_OPENOPEN --dir JOBDIR [-o DIR]\n"
    "                      open the results of a kept job directory (every result it offers)\n"
    "                      and, with -o, keep them in the results folder DIR\n"
    "  render DRAWING OUT [--size WxH] [--view]  draw the model space of a drawing (any\n"
    "                      DXF or DWG), framed to its extents (with --view, to its saved active\n"
    "                      plan view), as OUT.svg, OUT.png or OUT.pdf (default size\n"
    "                      1600x1200; an SVG keeps each entity's handle, type and layer on\n"
    "                      its element); prints how many entities of each type were left out\n"
    "  help [COMMAND]      print this text and the commands of the modules, or the help of\n"
    "                      one command\n"
    "\n"
    "Reports are shown by viewers/notepad beside mdlx (with $PAGER on a terminal).\n"
    "\n"
    "Dialogs: when standard input is a terminal, a dialog that a command shows (and nothing\n"
    "answers for you) is printed and waits for you, one line at a time:\n"
    "  NAME = VALUE        type VALUE into the edit field NAME (e.g. Precision = 0.001)\n"
    "  check NAME, uncheck NAME, choose NAME, press NAME (e.g. press OK)\n"
    "  help                what can be done in the dialog\n"
    "A control is named by its id or its label without the &; an edit field by the label\n"
    "before it. Esc, Ctrl-C or the end of input presses Cancel. File, folder and colour\n"
    "pickers take one line: a path or a colour index (cancel: Esc). --answers FILE gives the\n"
    "same lines from a file instead (blank lines and lines starting with # are skipped).\n"
    "\n"
    "Options:\n"
    "  --registry FILE     the current user's registry file (default:\n"
    "                      $XDG_CONFIG_HOME/mdlx/registry.ini, else ~/.config/mdlx/registry.ini)\n"
    "  --drive X=DIR       map drive letter X: to the folder DIR (default C: is /)\n"
    "  --temp DIR          the host's temporary folder, TEMPPREFIX (default $TMPDIR, else /tmp/)\n"
    "  --support DIR       a folder of the host's support path, where shape files and fonts\n"
    "                      are found (repeatable; the drawing's folder is always searched)\n"
    "  --answers FILE      answer the dialogs and pickers of the run with the lines of FILE\n"
    "                      (see Dialogs above)\n"
    "  -v, --verbose       show the modules' load and unload lines\n"
    "  -h, --help          print this text\n"
    "  --version           print the version of mdlx\n";

}  // namespace

// Returns 0 after help or version, 2 for any mistake in the options or the command name, and
// otherwise the command's own status, raised to 1 when a registry failure is reported afterwards.
int run(int argc, char** argv) {
    Options opts;
    int i = 1;
    // Options are read only while an argument starts with '-'; the first one that does not is the
    // command, so anything after it, dashes included, goes to the command as its Args.
    for (; i < argc && argv[i][0] == '-'; ++i) {
        std::string opt = argv[i];
        // Help and version end the run at once, before a command is needed, and ignore whatever
        // follows them.
        if (opt == "--help" || opt == "-h") {
            std::printf("%s\n%s", kUsage, moduleCommandsText().c_str());
            return 0;
        }
        if (opt == "--version") {
            std::printf("%s\n", versionLine().c_str());
            return 0;
        }
        // The verbose flag is the only option without a value; it may appear more than once with
        // the same effect.
        if (opt == "-v" || opt == "--verbose") {
            opts.verbose = true;
            continue;
        }
        // Every other option, known or not, needs a following argument: an unknown last option is
        // reported as needing a value, while an unknown option with something after it is reported
        // as unknown only after that argument has been taken.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "mdlx: option %s needs a value\n%s", opt.c_str(), kUsage);
            return 2;
        }
        // The value is consumed here, so i then points at it and the loop's ++i moves past it; for
        // example `--temp /x lisp ...` leaves i on "lisp".
        std::string value = argv[++i];
        // A repeated --registry, --temp or --answers keeps the last value given.
        if (opt == "--registry") {
            opts.registryFile = value;
        } else if (opt == "--temp") {
            opts.tempDir = value;
        } else if (opt == "--answers") {
            opts.answersFile = value;
        } else if (opt == "--support") {
            // Each --support adds one folder, in the order given.
            opts.supportDirs.push_back(value);
        } else if (opt == "--drive") {
            // The value must be a letter, '=', and at least one character of folder: "d=/mnt/d"
            // passes, "d=" (size 2) and "1=/x" are refused with status 2. The cast to unsigned
            // char keeps isalpha defined for bytes above 127.
            if (value.size() < 3 || value[1] != '=' ||
                !std::isalpha(static_cast<unsigned char>(value[0]))) {
                std::fprintf(stderr, "mdlx: --drive takes X=DIR, not '%s'\n", value.c_str());
                return 2;
            }
            // The letter is stored upper-case, so "d=/mnt/d" becomes ('D', "/mnt/d"); a letter
            // given twice is kept twice, in order.
            opts.drives.emplace_back(static_cast<char>(std::toupper(value[0])), value.substr(2));
        } else {
            std::fprintf(stderr, "mdlx: unknown option %s\n%s", opt.c_str(), kUsage);
            return 2;
        }
    }
    // Options with no command after them are a usage error: the whole usage goes to standard
    // error, status 2.
    if (i >= argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string command = argv[i++];
    Args args(argv + i, argv + argc);
    // Built once for the process. "help" is not in it; it is handled before the lookup, so an
    // unknown name never reaches a command.
    static const std::map<std::string, int (*)(const Options&, const Args&)> table = {
        {"version", cmdVersion}, {"lisp", cmdLisp},       {"settings", cmdSettings},
        {"resave", cmdResave},   {"compare", cmdCompare}, {"command", cmdCommand},
        {"render", cmdRender}};
    // A bare `help` prints the same text as --help.
    if (command == "help" && args.empty()) {
        std::printf("%s\n%s", kUsage, moduleCommandsText().c_str());
        return 0;
    }
    if (command == "help") {
        // A section is looked up only for exactly one argument; `help a b`, or a name commandHelp
        // does not find, leaves the section empty and ends with status 2 and the list of known
        // commands.
        const std::string section = args.size() == 1 ? commandHelp(kUsage, args[0]) : "";
        if (section.empty()) {
            std::fprintf(stderr, "mdlx help: give one of the commands: %s\n",
                         knownCommandsLine().c_str());
            return 2;
        }
        std::fputs(section.c_str(), stdout);
        // For `help command` the modules' own commands follow its section, since those are the
        // names that command accepts.
        if (args[0] == "command") std::printf("\n%s", moduleCommandsText().c_str());
        return 0;
    }
    // Command names are matched exactly, so case matters here, unlike the module command name that
    // cmdCommand upper-cases.
    auto it = table.find(command);
    if (it == table.end()) {
        std::fprintf(stderr,
                     "mdlx: unknown command '%s'; the commands are: %s\n"
                     "(mdlx help lists what they do)\n",
                     command.c_str(), knownCommandsLine().c_str());
        return 2;
    }
    // The command gets the parsed options and its own arguments; reportRegistryFailure runs after
    // every command, whatever its status, and turns only a 0 into 1, so a command's own failure
    // status is kept.
    int status = it->second(opts, args);
    // A registry failure that no box or message has shown (a change that could not be
    // saved, an AutoLISP call that failed on it, ...) is told here, once, and fails the run.
    if (reportRegistryFailure() && status == 0) status = 1;
    return status;
}

}  // namespace mdlx::cli

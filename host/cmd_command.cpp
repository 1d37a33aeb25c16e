// `mdlx command NAME`: runs a command that a module registered, as a user entering it at
// the host's command line, and shows on the terminal what the user would see. For
// MDLX_UI_OPENOPEN the user can be told which job directory to open (--dir): the user types
// it into the open dialog, ticks every choice the directory offers and presses Open; -o
// then keeps the result drawings and reports in a results folder. --answers FILE answers
// the command's dialogs with the lines of FILE (host_config.h).
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "Shared/SH_product.h"
#include "arx/editor/command_stack_internal.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/driver.h"
#include "host/exit_status.h"
#include "host/host_config.h"
#include "host/read_ahead_plan.h"
#include "host/results_folder.h"
#include "ui/resource.h"
#include "win/paths.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::cli {
namespace {

constexpr int kOpenChoices[] = {IDC_OPEN_OLD, IDC_OPEN_NEW, IDC_OPEN_COMBINED, IDC_OPEN_SUMMARY,
                                IDC_OPEN_TABLE};

const char* const kUsage =
    "mdlx command: give one command name, e.g. MDLX_UI_ABT, and optionally --answers FILE "
    "(MDLX_UI_OPENOPEN also takes --dir JOBDIR [-o DIR])\n";

// The person at the open dialog: the job directory typed, every choice it offers ticked,
// Open pressed (and Cancel when the dialog refuses).
void answerOpenDialog(const std::wstring& jobDir) {
    win::user().onDialog(IDD_OPEN, [jobDir](win::DialogView& d) {
        d.type(IDC_OPEN_DIR, jobDir);
        for (int id : kOpenChoices)
            if (d.enabled(id)) d.check(id, true);
        hostapp::readResultDrawingsAhead(jobDir, d.checked(IDC_OPEN_OLD), d.checked(IDC_OPEN_NEW),
                                         d.checked(IDC_OPEN_COMBINED));
        d.click(IDOK);
        if (d.isOpen()) d.click(IDCANCEL);
    });
}

}  // namespace

int cmdCommand(const Options& given, const Args& args) {
    Options opts = given;
    std::string name, dir, resultsFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dir" && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == "--answers" && i + 1 < args.size())
            opts.answersFile = args[++i];
        else if (args[i] == "-o" && i + 1 < args.size())
            resultsFolder = args[++i];
        else if (name.empty())
            name = args[i];
        else
            name.clear(), i = args.size();
    }
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool opensJob = upper == "MDLX_UI_OPENOPEN";
    if (name.empty() || ((!dir.empty() || !resultsFolder.empty()) && !opensJob) ||
        (!resultsFolder.empty() && dir.empty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    if (!resultsFolder.empty() && std::filesystem::exists(resultsFolder, ec)) {
        std::fprintf(stderr, "mdlx command: %s exists; a results folder is never overwritten\n",
                     resultsFolder.c_str());
        return 1;
    }
    int status = 0;
    {
        std::unique_ptr<hostapp::Session> session =
            openSession(opts, &status, [] { hostapp::echoUser(true); });
        if (!session) return status;
        hostapp::configureViewers();
        hostapp::installDriver();
        std::wstring jobDir;
        if (!dir.empty()) {
            jobDir = win::toWindows(std::filesystem::absolute(dir, ec).lexically_normal().string());
            if (jobDir.empty() || jobDir.back() != L'\\') jobDir += L'\\';
            answerOpenDialog(jobDir);
        }
        const std::size_t boxesBefore = win::user().messageBoxes().size();
        std::wstring runError;
        const bool ran = arx::commands::run(wide(name), &runError);
        hostapp::stopReadingAhead();
        if (!ran) {
            std::fprintf(stderr, "mdlx command: %s\n", utf8(runError).c_str());
            status = 1;
        }
        // A command that ended with an error box failed as far as a script can tell; a
        // dialog's refusal that the person corrected before OK is no failure.
        if (reportErrorBoxes(boxesBefore, "command")) status = 1;
        reportUnusedAnswers(opts, "command");
        if (status == 0 && !resultsFolder.empty()) {
            std::vector<std::string> written, unbound;
            std::string error;
            std::vector<std::string> failures;
            // The drawings compared are the job's: named by the page as the old and the new.
            if (!hostapp::writeResultsFolder(resultsFolder, jobDir, &written, &unbound, &error) ||
                !hostapp::writeResultsPictures(resultsFolder, jobDir, "The old drawing",
                                               "the new drawing", "", unbound, &written,
                                               &failures, &error)) {
                std::fprintf(stderr, "mdlx command: %s\n", error.c_str());
                status = 1;
            } else {
                for (const std::string& failure : failures)
                    std::fprintf(stderr, "mdlx command: could not make the picture %s\n",
                                 failure.c_str());
                std::printf("Results folder: %s\n", resultsFolder.c_str());
                for (const std::string& file : written) std::printf("  %s\n", file.c_str());
            }
        }
        hostapp::waitForStartedPrograms();
        hostapp::closeAllDocuments();
    }
    return status;
}

}  // namespace mdlx::cli

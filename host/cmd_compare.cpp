// `mdlx compare [--basic] OLD NEW [-o DIR]`: two drawings compared as the driver compares
// them, up to the result drawings, which are then kept in a results folder with the two
// reports. The job's progress dialog is drawn as a bar on the terminal; Ctrl-C is the Cancel
// button of the progress dialog and of the status window.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "arx/db/file_error_internal.h"
#include "arx/lisp/lisp.h"
#include "arx/runtime/applications.h"
#include "calc/CL_resource_ids.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/driver.h"
#include "host/host_config.h"
#include "host/json_summary.h"
#include "host/lisp_text.h"
#include "host/native_paths.h"
#include "host/results_folder.h"
#include "ui/resource.h"
#include "win/paths.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::cli {
namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int) {
    interrupted = true;
}

// Ctrl-C presses Cancel while the progress dialog is up; the former handler comes back at
// the end of the scope.
class InterruptAsCancel {
public:
    InterruptAsCancel() {
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &saved_);
    }
    ~InterruptAsCancel() { sigaction(SIGINT, &saved_, nullptr); }

private:
    struct sigaction saved_ {};
};

// Shows the status window's step while the result drawings are built.
void showStatus(bool terminal) {
    win::user().onModelessChange(IDD_STATUS,
                                 [terminal](win::DialogView& v, const std::vector<std::wstring>&) {
                                     if (interrupted.exchange(false)) {
                                         v.click(IDCANCEL);
                                         return;
                                     }
                                     if (!terminal || !v.isOpen()) return;
                                     std::wstring step = v.text(IDC_STATUS_TEXT);
                                     for (wchar_t& c : step)
                                         if (c == L'\n') c = L' ';
                                     std::fprintf(stderr, "\r\033[K%s", utf8(step).c_str());
                                     std::fflush(stderr);
                                 });
}

// Draws the progress dialog's bar and text on the terminal at each change.
void showProgress(bool terminal) {
    win::user().onModelessChange(
        IDD_PROGRESS, [terminal](win::DialogView& v, const std::vector<std::wstring>&) {
            if (interrupted.exchange(false)) {
                v.click(IDCANCEL);
                if (terminal) std::fputs("\r\033[K", stderr);
                return;
            }
            if (!terminal || !v.isOpen()) return;
            int low = v.rangeLow(IDC_PROGRESS_BAR), high = v.rangeHigh(IDC_PROGRESS_BAR);
            int pos = v.position(IDC_PROGRESS_BAR);
            int percent = high > low ? static_cast<int>(100.0 * (pos - low) / (high - low)) : 0;
            if (percent > 100) percent = 100;
            std::string status = utf8(v.text(IDC_PROGRESS_TEXT));
            if (!v.visible(IDC_PROGRESS_BAR)) {
                std::fprintf(stderr, "\r\033[K%s", status.c_str());
            } else {
                std::string bar(percent * 30 / 100, '#');
                bar.resize(30, '.');
                std::fprintf(stderr, "\r\033[K%s [%s] %3d%%", status.c_str(), bar.c_str(), percent);
            }
            std::fflush(stderr);
        });
}

// The Windows path of a file the user named on the command line.
std::wstring windowsPathOf(const std::string& file) {
    std::error_code ec;
    return win::toWindows(std::filesystem::absolute(file, ec).lexically_normal().string());
}

// The detailed comparison alone, when the UI module is not there to chain it.
bool runCalcOnly(hostapp::Session& session, const std::wstring& oldPath,
                 const std::wstring& newPath, std::wstring* dirOrMessage, std::wstring* warnings) {
    resbuf* args = acutBuildList(RTSTR, oldPath.c_str(), RTSTR, newPath.c_str(), 0);
    resbuf* value = nullptr;
    bool called = session.call(L"MDLX_CALC_NEW", args, &value, dirOrMessage);
    acutRelRb(args);
    if (!called) return false;
    bool ok = value && value->restype == RTLB && value->rbnext && value->rbnext->restype == RTT;
    *dirOrMessage = hostapp::listElementText(value, ok ? 1 : 2);
    if (ok) *warnings = hostapp::listElementText(value, 2);
    acutRelRb(value);
    return ok;
}

// The job says only that a drawing did not read; the reader said why when it failed, and
// the job stopped right there.
void explainUnreadable(const std::wstring& failure, const Args& files) {
    const db::FileError& error = db::lastReadError();
    if (error.ok()) return;
    for (int i = 0; i < 2; ++i) {
        const wchar_t* which =
            i == 0 ? L"Reading old drawing failed." : L"Reading new drawing failed.";
        if (failure.rfind(which, 0) == 0)
            std::fprintf(stderr, "mdlx: %s: %s\n", files[i].c_str(), error.reason.c_str());
    }
}

bool hasModule(const hostapp::Session& session, const char* name) {
    for (auto* app : session.loaded())
        if (utf8(app->name) == name) return true;
    return false;
}

// The comparison in `session` and the results folder; the exit status. *jobDir is the job
// directory once there is one.
int runCompare(hostapp::Session& session, const Args& args, bool basic,
               const std::string& resultsFolder, std::wstring* jobDir, std::wstring* jobWarnings) {
    const bool withUi = hasModule(session, "mdlx2018_ui.arx");
    if (!hasModule(session, "mdlx2018_calc.arx") || (basic && !withUi)) {
        std::fprintf(stderr, "mdlx compare: the modules it needs are not beside the program\n");
        return 1;
    }
    if (withUi) {
        hostapp::installDriver();
        hostapp::configureViewers();
        hostapp::echoUser(false);
    }
    const bool terminal = ::isatty(STDERR_FILENO);
    showProgress(terminal);
    showStatus(terminal);
    std::wstring dirOrMessage, warnings;
    bool ok;
    {
        InterruptAsCancel ctrlC;
        ok = withUi ? hostapp::runDriverCompare(session, windowsPathOf(args[0]),
                                                windowsPathOf(args[1]), basic, &dirOrMessage,
                                                &warnings, jobDir)
                    : runCalcOnly(session, windowsPathOf(args[0]), windowsPathOf(args[1]),
                                  &dirOrMessage, &warnings);
    }
    if (terminal) std::fputs("\r\033[K", stderr);
    if (!ok) {
        // With the UI module the failure was shown in its message box already; standard
        // error, where a script looks, has its first line (the box's details, once).
        const std::wstring told =
            withUi ? dirOrMessage.substr(0, dirOrMessage.find(L'\n')) : dirOrMessage;
        std::fprintf(stderr, "mdlx compare: %s\n", hostapp::nativeInText(told).c_str());
        if (dirOrMessage.rfind(L"Shape file must be in", 0) == 0)
            std::fprintf(stderr,
                         "mdlx compare: --support DIR names a folder where shape files "
                         "and fonts are searched (repeatable)\n");
        explainUnreadable(dirOrMessage, args);
        // A job whose results could not all be opened still leaves what was built, unless
        // the user cancelled.
        if (jobDir->empty() || dirOrMessage == L"Command canceled.") return 1;
    }
    if (!warnings.empty()) std::printf("%s", utf8(warnings).c_str());
    *jobWarnings = warnings;
    std::vector<std::string> written, unbound;
    std::string error;
    if (basic) {
        std::vector<std::string> failures;
        const bool kept = hostapp::writeBasicResultsFolder(
            resultsFolder, std::filesystem::path(args[0]).filename().string(),
            std::filesystem::path(args[1]).filename().string(), utf8(warnings), &written,
            &unbound, &failures, &error);
        // A picture that cannot be made is reported; it never fails the comparison.
        for (const std::string& failure : failures)
            std::fprintf(stderr, "mdlx compare: could not make the picture %s\n", failure.c_str());
        if (!kept) {
            std::fprintf(stderr, "mdlx compare: %s\n", error.c_str());
            return 1;
        }
        for (const std::string& file : unbound)
            std::fprintf(stderr, "mdlx compare: %s not kept: its markups could not be bound\n",
                         file.c_str());
        if (written.empty()) {
            if (unbound.empty())
                std::fprintf(stderr, "mdlx compare: the basic comparison made no drawing\n");
            return 1;
        }
        std::printf("Results folder: %s\n", resultsFolder.c_str());
        for (const std::string& file : written) std::printf("  %s\n", file.c_str());
        return 0;
    }
    if (!withUi) {
        // Nothing opens or cleans up the job directory: it stays as the job left it.
        std::printf("Job directory: %s\n", win::toNative(dirOrMessage).c_str());
        return 0;
    }
    hostapp::PictureFrames frames;
    if (!hostapp::writeResultsFolder(resultsFolder, *jobDir, &written, &unbound, &error, &frames)) {
        std::fprintf(stderr, "mdlx compare: %s\n", error.c_str());
        return 1;
    }
    // A picture that cannot be made is reported, and the page says so; it never fails the
    // comparison.
    std::vector<std::string> failures;
    const bool page = hostapp::writeResultsPictures(
        resultsFolder, *jobDir, std::filesystem::path(args[0]).filename().string(),
        std::filesystem::path(args[1]).filename().string(), utf8(warnings), unbound, &written,
        &failures, &error, &frames);
    for (const std::string& failure : failures)
        std::fprintf(stderr, "mdlx compare: could not make the picture %s\n", failure.c_str());
    if (!page) {
        std::fprintf(stderr, "mdlx compare: %s\n", error.c_str());
        return 1;
    }
    std::printf("Results folder: %s\n", resultsFolder.c_str());
    for (const std::string& file : written) std::printf("  %s\n", file.c_str());
    for (const std::string& file : unbound)
        std::fprintf(stderr, "mdlx compare: %s not kept: its markups could not be bound\n",
                     file.c_str());
    return ok && unbound.empty() ? 0 : 1;
}

}  // namespace

int cmdCompare(const Options& opts, const Args& given) {
    Args args;
    bool basic = false, json = false;
    std::string resultsFolder;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] == "--basic") {
            basic = true;
        } else if (given[i] == "--json") {
            json = true;
        } else if (given[i] == "-o" && i + 1 < given.size()) {
            resultsFolder = given[++i];
        } else {
            args.push_back(given[i]);
        }
    }
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "mdlx compare: give the old and the new drawing ([--basic] OLD NEW "
                     "[-o DIR])\n");
        return 2;
    }
    for (const std::string& file : args) {
        std::string tooLong;
        if (!hostapp::fitsHostPath(file, &tooLong)) {
            std::fprintf(stderr, "mdlx compare: %s\n", tooLong.c_str());
            return 1;
        }
    }
    // The folder is chosen before the work starts: a given one that exists is refused.
    std::error_code ec;
    if (resultsFolder.empty()) {
        resultsFolder = hostapp::freshResultsFolder(std::filesystem::current_path(ec).string(),
                                                    args[0], args[1]);
    } else if (std::filesystem::exists(resultsFolder, ec)) {
        std::fprintf(stderr, "mdlx compare: %s exists; a results folder is never overwritten\n",
                     resultsFolder.c_str());
        return 1;
    }
    int status = 0;
    std::wstring jobDir, warnings;
    // With --json, standard output carries the document alone.
    std::unique_ptr<hostapp::JsonOutput> jsonOut;
    if (json) jsonOut = std::make_unique<hostapp::JsonOutput>();
    {
        std::unique_ptr<hostapp::Session> started = openSession(opts, &status);
        if (!started) return status;
        status = runCompare(*started, args, basic, resultsFolder, &jobDir, &warnings);
        // The job directory is still there (its clean-up comes with the modules' unload).
        if (json && status == 0 && !basic &&
            !hostapp::writeJsonSummary({args[0], args[1], jobDir, resultsFolder, warnings},
                                       *jsonOut))
            status = 1;
        if (status == 0 || !jobDir.empty()) hostapp::waitForStartedPrograms();
        // The host's exit: its documents close, then the modules unload (and clean up).
        hostapp::closeAllDocuments();
    }
    // What the clean-up setting keeps, the user may open again later.
    const std::string native = jobDir.empty() ? "" : win::toNative(jobDir);
    if (!native.empty() && std::filesystem::exists(native, ec))
        std::printf("Job directory: %s\n", native.c_str());
    return status;
}

}  // namespace mdlx::cli

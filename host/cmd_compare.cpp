// `mdlx compare [--basic] OLD NEW`: two drawings compared as the driver compares them, with
// the job's progress dialog drawn as a bar on the terminal and Ctrl-C as its Cancel button.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "arx/applications.h"
#include "arx/lisp.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/driver.h"
#include "host/host_config.h"
#include "host/lisp_text.h"
#include "host/unreadable_drawing.h"
#include "mfc/user.h"
#include "win/paths.h"
#include "win/window_messages.h"

namespace mdlx::cli {
namespace {

constexpr int kProgressDialog = 141;
constexpr int kProgressBar = 1115;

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

// Draws the progress dialog's bar and text on the terminal at each change.
void showProgress(bool terminal) {
    mfc::user().onModelessChange(
        kProgressDialog, [terminal](mfc::DialogView& v, const std::vector<std::wstring>&) {
            if (interrupted.exchange(false)) {
                v.click(IDCANCEL);
                if (terminal) std::fputs("\r\033[K", stderr);
                return;
            }
            if (!terminal || !v.isOpen()) return;
            int low = v.rangeLow(kProgressBar), high = v.rangeHigh(kProgressBar);
            int pos = v.position(kProgressBar);
            int percent = high > low ? static_cast<int>(100.0 * (pos - low) / (high - low)) : 0;
            if (percent > 100) percent = 100;
            std::string status = utf8(v.text(1118));
            if (!v.visible(kProgressBar)) {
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

// The job says only that a drawing did not read; the reader knows why.
void explainUnreadable(const std::wstring& failure, const Args& files) {
    for (int i = 0; i < 2; ++i) {
        const wchar_t* which =
            i == 0 ? L"Reading old drawing failed." : L"Reading new drawing failed.";
        if (failure.rfind(which, 0) != 0) continue;
        const std::string reason = hostapp::unreadableReason(windowsPathOf(files[i]));
        if (!reason.empty())
            std::fprintf(stderr, "mdlx: %s: %s\n", files[i].c_str(), reason.c_str());
    }
}

bool hasModule(const hostapp::Session& session, const char* name) {
    for (auto* app : session.loaded())
        if (utf8(app->name) == name) return true;
    return false;
}

}  // namespace

int cmdCompare(const Options& opts, const Args& given) {
    Args args = given;
    bool basic = false;
    if (!args.empty() && args[0] == "--basic") {
        basic = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "mdlx compare: give the old and the new drawing ([--basic] OLD NEW)\n");
        return 2;
    }
    int status = 0;
    std::unique_ptr<hostapp::Session> started = openSession(opts, &status);
    if (!started) return status;
    hostapp::Session& session = *started;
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
    std::wstring dirOrMessage, warnings;
    bool ok;
    {
        InterruptAsCancel ctrlC;
        ok = withUi ? hostapp::runDriverCompare(session, windowsPathOf(args[0]),
                                                windowsPathOf(args[1]), basic, &dirOrMessage,
                                                &warnings)
                    : runCalcOnly(session, windowsPathOf(args[0]), windowsPathOf(args[1]),
                                  &dirOrMessage, &warnings);
    }
    if (terminal) std::fputs("\r\033[K", stderr);
    if (!ok) {
        // With the UI module the failure was shown in its message box already.
        if (!withUi) std::fprintf(stderr, "%s\n", utf8(dirOrMessage).c_str());
        explainUnreadable(dirOrMessage, args);
        return 1;
    }
    if (!dirOrMessage.empty())
        std::printf("Job directory: %s\n", win::toNative(dirOrMessage).c_str());
    if (!warnings.empty()) std::printf("%s", utf8(warnings).c_str());
    if (withUi) hostapp::waitForStartedPrograms();
    return 0;
}

}  // namespace mdlx::cli

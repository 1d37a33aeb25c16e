// The host's AutoLISP driver: the legend functions in every document and the chaining of
// the modules through one comparison, up to the result drawings.
#include "host/driver.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Shared/SH_product.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/command_stack_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/runtime/applications.h"
#include "core/host_state.h"
#include "core/text.h"
#include "host/legend.h"
#include "host/lisp_text.h"
#include "host/native_paths.h"
#include "host/read_ahead_plan.h"
#include "ui/resource.h"
#include "win/process_internal.h"
#include "win/user.h"
#include "win/window_messages.h"

namespace mdlx::hostapp {
namespace {

const wchar_t* const kDriverName = L"mdlx driver";

// Draws a legend into the current document and tells the command line so; answers nil.
bool legend(bool basic, resbuf** result, std::wstring* error) {
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    arx::commandLine::print(std::wstring(L"\n[driver] ") + (basic ? L"basic legend" : L"legend") +
                            L" of " + (doc ? doc->docTitle() : L"no document") + L"\n");
    *result = nullptr;
    return basic ? drawBasicLegend(error) : drawLegend(error);
}

void defineLegends(arx::lisp::Namespace& ns) {
    arx::lisp::Function detailed;
    detailed.native = [](const resbuf*, resbuf** r, std::wstring* e) {
        return legend(false, r, e);
    };
    ns.define(L"mdlx_define_legend", detailed);
    arx::lisp::Function basic;
    basic.native = [](const resbuf*, resbuf** r, std::wstring* e) { return legend(true, r, e); };
    ns.define(L"mdlx_define_legend_basic", basic);
}

// The driver takes part in the host's messages like a loaded application, so that each
// new document gets its functions.
AcRx::AppRetCode driverEntry(AcRx::AppMsgCode msg, void*) {
    if (msg == AcRx::kLoadDwgMsg) {
        if (arx::lisp::Namespace* ns = arx::lisp::currentNamespace()) defineLegends(*ns);
    }
    return AcRx::kRetOK;
}

// What ended the opening of results: its first error box, or its cancel, or null.
const std::wstring* openFailure(std::size_t boxesBefore) {
    if (const std::wstring* error = errorBoxSince(boxesBefore)) return error;
    const auto& boxes = win::user().messageBoxes();
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i)
        if (boxes[i].text == L"Command canceled.") return &boxes[i].text;
    return nullptr;
}

bool callNoArgs(Session& session, const wchar_t* name, resbuf** value, std::wstring* error) {
    return session.call(name, nullptr, value, error);
}

}  // namespace

void installDriver() {
    if (!arx::findApplicationByName(kDriverName))
        arx::addApplication(kDriverName, "", &driverEntry, nullptr);
    for (int i = 0; i < arx::docs::count(); ++i)
        defineLegends(arx::docs::lispNamespace(arx::docs::at(i)));
}

void configureViewers() {
    win::setProgramFolders({executableDir() + "/viewers"});
    std::string drives;
    for (auto& [letter, folder] : hoststate::config().drives) {
        if (!drives.empty()) drives += ';';
        drives += static_cast<char>(letter);
        drives += '=';
        drives += folder;
    }
    ::setenv("MDLX_DRIVES", drives.c_str(), 1);
}

void echoUser(bool everything) {
    echoUser(everything ? Echo::Everything : Echo::Boxes);
}

void echoUser(Echo what) {
    auto inBox = std::make_shared<bool>(false);
    win::user().setEcho([what, inBox](const std::wstring& line) {
        if (line.rfind(L"[message box", 0) == 0)
            *inBox = true;
        else if (line.rfind(L"  ", 0) != 0)
            *inBox = false;
        if (what == Echo::Everything || (what == Echo::Boxes && *inBox) ||
            win::user().answering()) {
            // A box names files as the user knows them; a dialog shows what it holds.
            std::fputs(
                *inBox ? hostapp::nativeInText(line + L"\n").c_str() : utf8(line + L"\n").c_str(),
                stdout);
            std::fflush(stdout);
        }
    });
}

const std::wstring* errorBoxSince(std::size_t boxesBefore) {
    const auto& boxes = win::user().messageBoxes();
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i)
        if (boxes[i].caption == MDLX_ERROR_CAPTION) return &boxes[i].text;
    return nullptr;
}

void waitForStartedPrograms() {
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
}

bool runDriverCompare(Session& session, const std::wstring& oldPath, const std::wstring& newPath,
                      bool basic, std::wstring* jobDirOrMessage, std::wstring* warnings,
                      std::wstring* jobDirectory) {
    installDriver();
    jobDirOrMessage->clear();
    if (warnings) warnings->clear();
    if (jobDirectory) jobDirectory->clear();

    // The person at the Compare dialog. A path the dialog refuses leaves it open; the
    // person reads the box and cancels.
    win::user().onDialog(IDD_NEW, [oldPath, newPath, basic](win::DialogView& d) {
        d.type(IDC_OLD_PATH, oldPath);
        d.type(IDC_NEW_PATH, newPath);
        d.choose(basic ? IDC_KIND_BASIC : IDC_KIND_DETAILED);
        d.click(IDOK);
        if (d.isOpen()) d.click(IDCANCEL);
    });
    std::size_t boxesBefore = win::user().messageBoxes().size();
    resbuf* value = nullptr;
    std::wstring error;
    if (!callNoArgs(session, L"MDLX_UI_NEW", &value, &error)) {
        *jobDirOrMessage = error;
        return false;
    }
    const int kind = !value                      ? -1
                     : value->restype == RTLONG  ? value->resval.rlong
                     : value->restype == RTSHORT ? value->resval.rint
                                                 : -1;
    acutRelRb(value);
    if (kind != 0 && kind != 1) {
        const auto& boxes = win::user().messageBoxes();
        *jobDirOrMessage =
            boxes.size() > boxesBefore ? boxes.back().text : L"The comparison was cancelled.";
        return false;
    }

    if (kind == 1) {
        const std::size_t boxesBeforeCommand = win::user().messageBoxes().size();
        if (!arx::commands::run(L"MDLX_UI_FAST", jobDirOrMessage)) return false;
        if (const std::wstring* error = errorBoxSince(boxesBeforeCommand)) {
            *jobDirOrMessage = *error;
            return false;
        }
        return true;
    }

    if (!callNoArgs(session, L"MDLX_CALC_NEW", &value, &error)) {
        *jobDirOrMessage = error;
        return false;
    }
    const bool ok =
        value && value->restype == RTLB && value->rbnext && value->rbnext->restype == RTT;
    if (!ok) {
        *jobDirOrMessage = listElementText(value, 2);
        acutRelRb(value);
        resbuf* alertArgs = acutBuildList(RTSTR, jobDirOrMessage->c_str(), 0);
        resbuf* alerted = nullptr;
        session.call(L"MDLX_UI_ALERT", alertArgs, &alerted, &error);
        acutRelRb(alertArgs);
        acutRelRb(alerted);
        return false;
    }
    *jobDirOrMessage = listElementText(value, 1);
    if (warnings) *warnings = listElementText(value, 2);
    if (jobDirectory) *jobDirectory = *jobDirOrMessage;
    acutRelRb(value);

    // The person at the open-results dialog keeps the choices it proposes and opens them;
    // when it refuses (nothing chosen) the person reads the box and cancels. As Open is
    // pressed, the host starts reading the difference drawings the chosen results overlay.
    win::user().onDialog(IDD_OPEN, [jobDir = *jobDirOrMessage](win::DialogView& d) {
        readResultDrawingsAhead(jobDir, d.checked(IDC_OPEN_OLD), d.checked(IDC_OPEN_NEW),
                                d.checked(IDC_OPEN_COMBINED));
        d.click(IDOK);
        if (d.isOpen()) d.click(IDCANCEL);
    });
    const std::size_t boxesBeforeOpen = win::user().messageBoxes().size();
    const bool ran = arx::commands::run(L"MDLX_UI_OPENNEW", &error);
    stopReadingAhead();
    if (!ran) {
        *jobDirOrMessage = error;
        return false;
    }
    if (const std::wstring* failure = openFailure(boxesBeforeOpen)) {
        *jobDirOrMessage = *failure;
        return false;
    }
    return true;
}

}  // namespace mdlx::hostapp

// Loading and unloading modules with dlopen, and the host's start and end of a run.
#include "host/session.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "arx/documents/documents_internal.h"
#include "arx/editor/support_path_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/runtime/applications.h"
#include "core/text.h"

namespace mdlx::hostapp {

// The modules looked for, in this order, when the config names none; only those whose file exists
// in moduleDir are loaded.
const char* const kModuleFiles[2] = {"mdlx2018_calc.arx", "mdlx2018_ui.arx"};

// Resolves the /proc/self/exe link, which readlink does not end with a null, so the string is
// built from the returned length; one byte of buf is kept spare. Falls back to "." when the link
// cannot be read or has no slash, e.g. "/opt/mdlx/bin/mdlx" gives "/opt/mdlx/bin".
std::string executableDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, n);
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? "." : path.substr(0, cut);
}

// The order matters: the host state is reset and the support path and first document exist before
// beforeLoad runs and before any module gets kInitAppMsg.
Session::Session(const SessionConfig& cfg) : beforeUnload_(cfg.beforeUnload) {
    hoststate::resetHost(cfg.platform);
    arx::setSupportPath(cfg.supportPath);
    arx::docs::create(cfg.firstDocument);
    if (cfg.beforeLoad) cfg.beforeLoad();
    std::vector<std::string> files = cfg.modules;
    // An explicit module list always wins; findModules is consulted only when that list is empty.
    if (files.empty() && cfg.findModules) {
        for (const char* name : kModuleFiles) {
            std::string path = cfg.moduleDir + "/" + name;
            if (::access(path.c_str(), F_OK) == 0) files.push_back(name);
        }
    }
    for (const std::string& file : files) {
        std::wstring error;
        // A failed load is recorded and the remaining modules are still tried, so construction
        // never stops at a bad module.
        if (!load(cfg.moduleDir + "/" + file, &error)) loadErrors_.push_back(error);
    }
}

// Runs beforeUnload, then unloads the modules newest first, then closes the documents.
Session::~Session() {
    if (beforeUnload_) beforeUnload_();
    while (!loaded_.empty()) unload(loaded_.back());
    closeAllDocuments();
}

// Closes the last document each time, so the count shrinks to zero.
void closeAllDocuments() {
    while (arx::docs::count() > 0) arx::docs::close(arx::docs::at(arx::docs::count() - 1));
}

bool Session::load(const std::string& path, std::wstring* error) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // this module's symbols from resolving another's.
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        *error = L"cannot load " + wide(path) + L": " + wide(::dlerror());
        return false;
    }
    // Both exports are required; a rejected library is closed before returning, so nothing stays
    // open.
    auto entry = reinterpret_cast<arx::EntryPoint>(::dlsym(lib, "acrxEntryPoint"));
    auto version = reinterpret_cast<int (*)()>(::dlsym(lib, "acrxGetApiVersion"));
    if (!entry || !version) {
        ::dlclose(lib);
        *error =
            wide(path) + L" is not a host module: it lacks acrxEntryPoint or acrxGetApiVersion";
        return false;
    }
    // The version must match exactly; older and newer builds are both refused.
    if (version() != kMdlxArxApiVersion) {
        ::dlclose(lib);
        *error = wide(path) + L" was built for another host version";
        return false;
    }
    // The name after the last slash; with no slash, rfind gives npos, npos + 1 wraps to 0, and the
    // whole path is kept.
    std::string name = path.substr(path.rfind('/') + 1);
    arx::Application* app = arx::addApplication(wide(name), path, entry, lib);
    // Recorded before kInitAppMsg is sent, and true is returned whatever the module does with it,
    // so the destructor unloads it.
    loaded_.push_back(app);
    arx::sendMessage(app, AcRx::kInitAppMsg, app);
    return true;
}

// The module is told first, while its code is still mapped; its functions are dropped from every
// document's namespace; dlclose comes last, after the application record and the loaded_ entry are
// gone.
void Session::unload(arx::Application* app) {
    arx::sendMessage(app, AcRx::kUnloadAppMsg, app);
    for (int i = 0; i < arx::docs::count(); ++i)
        arx::docs::lispNamespace(arx::docs::at(i)).forget(app);
    // The library handle is read before removeApplication.
    void* lib = app->library;
    arx::removeApplication(app);
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), app), loaded_.end());
    if (lib) ::dlclose(lib);
}

bool Session::call(const std::wstring& name, const resbuf* args, resbuf** result,
                   std::wstring* error) {
    return arx::lisp::call(name, args, result, error);
}

}  // namespace mdlx::hostapp

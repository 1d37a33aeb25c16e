// One run of the host: a fresh platform state, a first document, the modules loaded from
// a folder and initialised as the host does, and their unloading at the end.
//
// The `mdlx` program makes one Session per run; module tests make one per test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "arx/editor/support_path_internal.h"
#include "arx/lisp/resbuf.h"
#include "core/host_state.h"

namespace mdlx::arx {
struct Application;
}

namespace mdlx::hostapp {

// The file names of the modules, in load order.
extern const char* const kModuleFiles[2];

struct SessionConfig {
    hoststate::Config platform;
    std::string moduleDir;             // folder holding the .arx files
    std::vector<std::string> modules;  // file names to load...
    bool findModules = true;           // ...or, when empty and this is set, all present
    std::wstring firstDocument = L"Drawing1.dwg";
    std::function<void()> beforeLoad;       // after the reset, before the first load
    std::function<void()> beforeUnload;     // at the end, before the modules unload
    std::vector<std::wstring> supportPath;  // the host's support folders (Windows paths)
};

class Session {
public:
    explicit Session(const SessionConfig& cfg);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads one module: dlopen, its two exports, the API version, kInitAppMsg. False with
    // *error when it cannot be loaded.
    bool load(const std::string& path, std::wstring* error);
    // Sends kUnloadAppMsg, forgets its functions and closes the library.
    void unload(mdlx::arx::Application* app);

    // Calls an AutoLISP function of the current document. *result as lisp::call.
    bool call(const std::wstring& name, const resbuf* args, resbuf** result, std::wstring* error);

    const std::vector<std::wstring>& loadErrors() const { return loadErrors_; }
    const std::vector<mdlx::arx::Application*>& loaded() const { return loaded_; }

private:
    std::vector<mdlx::arx::Application*> loaded_;
    std::vector<std::wstring> loadErrors_;
    std::function<void()> beforeUnload_;
};

// The folder of the running executable.
std::string executableDir();

// Closes every open document, newest first, as the host does when it exits (before it
// unloads the applications).
void closeAllDocuments();

}  // namespace mdlx::hostapp

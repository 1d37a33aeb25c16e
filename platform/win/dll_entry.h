// The entry point of a module, called when it is loaded and unloaded.
//
// Windows calls a DLL's DllMain when the DLL is attached to and detached from the process.
// A shared object has no such call, so a module declares, after its DllMain,
//     static mdlx::win::DllEntryCaller dllEntry(&DllMain);
// whose construction (when the module is loaded) calls DllMain with the handle of the
// module that contains DllMain and DLL_PROCESS_ATTACH, and whose destruction (when it is
// unloaded) calls it with DLL_PROCESS_DETACH.
#pragma once

#include "win/module.h"
#include "win/types.h"

#define WINAPI
#define APIENTRY

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

namespace mdlx::win {

class DllEntryCaller {
public:
    using Entry = BOOL (*)(HINSTANCE, DWORD, LPVOID);

    explicit DllEntryCaller(Entry entry)
        : entry_(entry), module_(moduleHandleOf(reinterpret_cast<const void*>(entry))) {
        attached_ = entry_(module_, DLL_PROCESS_ATTACH, nullptr) != FALSE;
    }
    ~DllEntryCaller() { entry_(module_, DLL_PROCESS_DETACH, nullptr); }
    DllEntryCaller(const DllEntryCaller&) = delete;
    DllEntryCaller& operator=(const DllEntryCaller&) = delete;

    // What DllMain answered to DLL_PROCESS_ATTACH.
    bool attached() const { return attached_; }
    HMODULE module() const { return module_; }

private:
    Entry entry_;
    HMODULE module_;
    bool attached_ = false;
};

}  // namespace mdlx::win

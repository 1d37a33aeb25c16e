// The host's table of loaded applications (modules) and the sending of entry messages.
//
// The host program loads a module, adds it here with its entry point, and sends it
// messages through `sendMessage`, which makes it the current application for the length
// of the message (acedDefun binds functions to the current application). The package
// pointer of kInitAppMsg is the Application record itself.
#pragma once

#include <string>
#include <vector>

#include "arx/runtime/app_messages.h"

namespace mdlx::arx {

using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);

struct Application {
    std::wstring name;  // file name without folder, e.g. "mdlx2018_calc.arx"
    std::string path;   // native path of the loaded file
    EntryPoint entry = nullptr;
    void* library = nullptr;  // the loader's handle
    bool mdiAware = false;
    bool locked = true;
};

// Adds a loaded module. The record lives until removeApplication or the next host reset.
Application* addApplication(const std::wstring& name, const std::string& path, EntryPoint entry,
                            void* library);
void removeApplication(Application* app);
Application* findApplication(const void* appId);
Application* findApplicationByName(const std::wstring& name);

// Sends `msg` to `app` with `packet`, the application being current meanwhile.
AcRx::AppRetCode sendMessage(Application* app, AcRx::AppMsgCode msg, void* packet);

// Sends `msg` to every loaded application in load order.
void broadcast(AcRx::AppMsgCode msg, void* packet);

// The application whose message is being handled, or null.
Application* currentApplication();

}  // namespace mdlx::arx

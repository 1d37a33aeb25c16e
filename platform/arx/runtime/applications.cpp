// The loaded applications and the dispatch of entry messages to them.
#include "arx/runtime/applications.h"

#include <algorithm>

#include "core/host_state.h"

namespace mdlx::arx {
namespace {

// Owns the records still registered when the process ends.
struct Table : std::vector<Application*> {
    // Deletes the records still registered when this static is destroyed at process exit.
    ~Table() {
        for (Application* app : *this) delete app;
    }
};

std::vector<Application*>& table() {
    // A function-local static exists on first use, even when called from other static
    // initialisers.
    static Table apps;
    return apps;
}

Application*& current() {
    static Application* app = nullptr;
    return app;
}

// A fresh host has no applications: what an earlier host left registered (the host's own
// driver, say) goes.
const bool registered = (hoststate::registerReset(1,
                                             [](const hoststate::Config&) {
                                                 // On a host reset every record is deleted and the
                                                 // current application cleared; pointers to old
                                                 // records are invalid afterwards.
                                                 for (Application* app : table()) delete app;
                                                 table().clear();
                                                 current() = nullptr;
                                             }),
                         true);

}  // namespace

Application* addApplication(const std::wstring& name, const std::string& path, EntryPoint entry,
                            void* library) {
    // The record is made with new and owned by the table until removeApplication, a reset or exit.
    auto* app = new Application;
    app->name = name;
    app->path = path;
    app->entry = entry;
    app->library = library;
    table().push_back(app);
    return app;
}

void removeApplication(Application* app) {
    auto& apps = table();
    // Erase-remove drops every entry equal to `app`.
    apps.erase(std::remove(apps.begin(), apps.end(), app), apps.end());
    // Cleared so currentApplication never answers a deleted record.
    if (current() == app) current() = nullptr;
    delete app;
}

Application* findApplication(const void* appId) {
    // Matches by address, since the package of kInitAppMsg is the record itself.
    for (auto* app : table())
        if (app == appId) return app;
    return nullptr;
}

Application* findApplicationByName(const std::wstring& name) {
    for (auto* app : table())
        if (app->name == name) return app;
    return nullptr;
}

AcRx::AppRetCode sendMessage(Application* app, AcRx::AppMsgCode msg, void* packet) {
    // A null application or entry point fails without touching the current application.
    if (!app || !app->entry) return AcRx::kRetError;
    // Saving and restoring lets a handler send to another application and be current again on
    // return.
    Application* saved = current();
    current() = app;
    AcRx::AppRetCode rc = app->entry(msg, packet);
    current() = saved;
    return rc;
}

void broadcast(AcRx::AppMsgCode msg, void* packet) {
    // Works on a copy of the table, so a handler that adds or removes applications does not upset
    // the loop; one added meanwhile gets no message.
    auto apps = table();
    for (auto* app : apps) sendMessage(app, msg, packet);
}

Application* currentApplication() {
    return current();
}

}  // namespace mdlx::arx

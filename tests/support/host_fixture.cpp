// The per-test host: configuration, module loading and AutoLISP evaluation.
#include "support/host_fixture.h"

#include "core/fault.h"
#include "core/text.h"
#include "host/lisp_text.h"
#include "support/scripted_user.h"
#include "win/paths.h"

namespace mdlx::test {

void HostTest::SetUp() {
    driveC = temp.mkdir("c");
    temp.mkdir("c/tmp");
    registryFile = temp.file("registry.ini");
}

void HostTest::TearDown() {
    stopHost();
}

void HostTest::startHost(std::vector<std::string> modules, std::function<void()> beforeLoad) {
    stopHost();
    hostapp::SessionConfig cfg;
    cfg.platform.registryFile = registryFile;
    cfg.platform.drives[L'C'] = driveC;
    // The modules' folder lies on a drive, as on a real host, so that what ships beside
    // them (the variable selection file) is found under the module directory.
    cfg.platform.drives[L'M'] = MDLX_BIN_DIR;
    cfg.platform.tempPrefix = L"C:\\tmp\\";
    cfg.moduleDir = MDLX_BIN_DIR;
    cfg.beforeLoad = std::move(beforeLoad);
    cfg.modules = std::move(modules);
    cfg.findModules = false;
    session = std::make_unique<hostapp::Session>(cfg);
    for (auto& e : session->loadErrors()) ADD_FAILURE() << utf8(e);
}

void HostTest::stopHost() {
    fault::disarmAll();
    if (session) expectEveryScriptUsed();
    session.reset();
}

std::wstring HostTest::lisp(const std::wstring& expression) {
    hostapp::LispExpr expr;
    std::wstring error;
    if (!hostapp::readLisp(expression, &expr, &error)) return L"error: " + error;
    resbuf* value = nullptr;
    if (!hostapp::evalLisp(expr, &value, &error)) return L"error: " + error;
    std::wstring printed = hostapp::printLisp(value);
    acutRelRb(value);
    return printed;
}

std::string HostTest::native(const std::wstring& windowsPath) const {
    return win::toNative(windowsPath);
}

}  // namespace mdlx::test

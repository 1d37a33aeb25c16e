// The command stack registered in the system registry, and the host's running of commands.
#include "arx/editor/command_stack_internal.h"

#include <algorithm>

#include "arx/documents/command_queue.h"
#include "arx/documents/documents_internal.h"
#include "arx/runtime/applications.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"

MDLX_RX_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {

const wchar_t* const kRegistryEntry = L"ACAD_REGISTERED_COMMANDS";

AcEdCommandStack& theStack() {
    static AcEdCommandStack stack;
    return stack;
}

// Every host reset starts with an empty stack in the system registry.
const bool registered =
    (mdlx::hoststate::registerReset(40,
                               [](const mdlx::hoststate::Config&) {
                                   theStack().clear();
                                   acrxSysRegistry()->atPut(kRegistryEntry, &theStack());
                               }),
     true);

bool blank(const wchar_t* text) {
    return !text || !*text;
}

}  // namespace

AcEdCommandStack::~AcEdCommandStack() {
    clear();
}

void AcEdCommandStack::clear() {
    for (auto& g : groups_)
        for (AcEdCommand* c : g.commands) delete c;
    groups_.clear();
}

Acad::ErrorStatus AcEdCommandStack::addCommand(
    const wchar_t* cmdGroupName, const wchar_t* cmdGlobalName, const wchar_t* cmdLocalName,
    Adesk::Int32 commandFlags, AcRxFunctionPtr functionAddr, AcEdUIContext*, int fcode,
    const AcRxResourceInstance&, AcEdCommand** cmdPtrRet) {
    if (mdlx::fault::shouldFail("AcEdCommandStack::addCommand")) return Acad::eInvalidContext;
    if (blank(cmdGroupName) || blank(cmdGlobalName) || !functionAddr) return Acad::eInvalidInput;
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
        return mdlx::equalsNoCase(g.name, cmdGroupName);
    });
    if (group == groups_.end()) {
        groups_.push_back(Group{cmdGroupName, {}});
        group = groups_.end() - 1;
    }
    for (AcEdCommand* c : group->commands)
        if (mdlx::equalsNoCase(c->global_, cmdGlobalName)) return Acad::eDuplicateKey;
    auto* cmd = new AcEdCommand;
    cmd->group_ = group->name;
    cmd->global_ = cmdGlobalName;
    cmd->local_ = blank(cmdLocalName) ? cmdGlobalName : cmdLocalName;
    cmd->flags_ = commandFlags;
    cmd->function_ = functionAddr;
    cmd->code_ = fcode;
    cmd->app_ = mdlx::arx::currentApplication();
    group->commands.push_back(cmd);
    if (cmdPtrRet) *cmdPtrRet = cmd;
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const wchar_t* groupName) {
    if (mdlx::fault::shouldFail("AcEdCommandStack::removeGroup")) return Acad::eInvalidContext;
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
        return groupName && mdlx::equalsNoCase(g.name, groupName);
    });
    if (group == groups_.end()) return Acad::eKeyNotFound;
    for (AcEdCommand* c : group->commands) delete c;
    groups_.erase(group);
    return Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const wchar_t* cmdName) const {
    if (blank(cmdName)) return nullptr;
    for (auto g = groups_.rbegin(); g != groups_.rend(); ++g)
        for (AcEdCommand* c : g->commands)
            if (mdlx::equalsNoCase(c->global_, cmdName)) return c;
    return nullptr;
}

std::vector<std::wstring> AcEdCommandStack::commandNames(const std::wstring& group) const {
    std::vector<std::wstring> names;
    for (auto& g : groups_)
        if (mdlx::equalsNoCase(g.name, group))
            for (AcEdCommand* c : g.commands) names.push_back(c->global_);
    return names;
}

AcEdCommandStack* acedRegCmdsPtr() {
    return AcEdCommandStack::cast(acrxSysRegistry()->at(kRegistryEntry));
}

namespace mdlx::arx::commands {

bool run(const std::wstring& name, std::wstring* error) {
    AcEdCommandStack* stack = acedRegCmdsPtr();
    AcEdCommand* cmd = stack ? stack->lookupGlobalCmd(name.c_str()) : nullptr;
    // A command whose module went away without removing it cannot run.
    if (!cmd || !cmd->functionAddr() || !findApplication(cmd->application())) {
        if (error) *error = L"Unknown command \"" + upperAscii(name) + L"\".";
        return false;
    }
    // Commands are not given to an application's entry point: the host calls the function
    // directly. A command registered with ACRX_CMD_SESSION runs in the application context;
    // any other in the context of the current document, which is locked for it (unless it
    // asks for ACRX_CMD_NOINTERNALLOCK). Strings queued for documents meanwhile run once
    // the outermost command has ended.
    static int depth = 0;
    AcRxFunctionPtr fn = cmd->functionAddr();
    bool session = (cmd->commandFlags() & ACRX_CMD_SESSION) != 0;
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    bool lock = !session && doc && (cmd->commandFlags() & ACRX_CMD_NOINTERNALLOCK) == 0 &&
                acDocManagerPtr()->lockDocument(doc, AcAp::kWrite) == Acad::eOk;
    docs::setApplicationContext(session);
    ++depth;
    fn();
    --depth;
    docs::restoreApplicationContext();
    if (lock && docs::isOpen(doc)) acDocManagerPtr()->unlockDocument(doc);
    if (depth == 0) commandQueue::drain();
    return true;
}

}  // namespace mdlx::arx::commands

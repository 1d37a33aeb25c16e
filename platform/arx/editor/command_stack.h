// The host's command stack: commands that modules register by group and name, and the
// host's running of a command by name.
//
// A module finds the stack under "ACAD_REGISTERED_COMMANDS" in acrxSysRegistry() (the entry
// exists from the first host reset on), adds its commands with addCommand while it
// initialises and takes them away again with removeGroup when it is unloaded. Names are
// compared without regard to case. A command remembers the application that was current
// when it was added, and does not run once that application is gone. A command registered
// with ACRX_CMD_SESSION runs in the application context: no document is locked for it and
// it may switch documents; a command that changes a drawing locks it itself. Other
// commands run in the document context with the current document locked for write. Strings
// queued with sendStringToExecute run when the outermost command has ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arx/runtime/rx_object.h"
#include "arx/runtime/status.h"

namespace mdlx::arx {
struct Application;
}

using AcRxFunctionPtr = void (*)();

namespace Adesk {
using Int32 = std::int32_t;
}

// Command flags.
constexpr Adesk::Int32 ACRX_CMD_MODAL = 0x0;
constexpr Adesk::Int32 ACRX_CMD_TRANSPARENT = 0x1;
constexpr Adesk::Int32 ACRX_CMD_USEPICKSET = 0x2;
constexpr Adesk::Int32 ACRX_CMD_REDRAW = 0x4;
constexpr Adesk::Int32 ACRX_CMD_NOINTERNALLOCK = 0x100000;
constexpr Adesk::Int32 ACRX_CMD_SESSION = 0x200000;

// Menus and toolbars of a command; none exist here, commands accept a null context.
class AcEdUIContext;

// Where a command's resources come from; the empty instance means the module's own.
class AcRxResourceInstance {
public:
    static const AcRxResourceInstance& empty() {
        static const AcRxResourceInstance none;
        return none;
    }
};

// One registered command.
class AcEdCommand {
public:
    const wchar_t* globalName() const { return global_.c_str(); }
    const wchar_t* localName() const { return local_.c_str(); }
    const wchar_t* groupName() const { return group_.c_str(); }
    Adesk::Int32 commandFlags() const { return flags_; }
    AcRxFunctionPtr functionAddr() const { return function_; }
    int functionCode() const { return code_; }
    // The application that was current when the command was added (the host's side).
    mdlx::arx::Application* application() const { return app_; }

private:
    friend class AcEdCommandStack;
    std::wstring group_, global_, local_;
    Adesk::Int32 flags_ = 0;
    AcRxFunctionPtr function_ = nullptr;
    int code_ = -1;
    mdlx::arx::Application* app_ = nullptr;
};

class AcEdCommandStack : public AcRxObject {
    MDLX_RX_DECLARE_MEMBERS(AcEdCommandStack)
public:
    AcEdCommandStack() = default;
    ~AcEdCommandStack() override;
    AcEdCommandStack(const AcEdCommandStack&) = delete;
    AcEdCommandStack& operator=(const AcEdCommandStack&) = delete;

    // Adds a command to `group` (made when new). eOk; eInvalidInput for an empty group or
    // name or a null function; eDuplicateKey when the group already has a command of that
    // global name; eInvalidContext under fault "AcEdCommandStack::addCommand".
    Acad::ErrorStatus addCommand(
        const wchar_t* cmdGroupName, const wchar_t* cmdGlobalName, const wchar_t* cmdLocalName,
        Adesk::Int32 commandFlags, AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = nullptr,
        int fcode = -1,
        const AcRxResourceInstance& resourceInstance = AcRxResourceInstance::empty(),
        AcEdCommand** cmdPtrRet = nullptr);

    // Removes a group with all its commands. eOk; eKeyNotFound when there is no such group;
    // eInvalidContext under fault "AcEdCommandStack::removeGroup".
    Acad::ErrorStatus removeGroup(const wchar_t* groupName);

    // The command of that global name in any group (the most recently added group first),
    // or null.
    AcEdCommand* lookupGlobalCmd(const wchar_t* cmdName) const;

    // The host's side.
    std::vector<std::wstring> commandNames(const std::wstring& group) const;
    void clear();

private:
    struct Group {
        std::wstring name;
        std::vector<AcEdCommand*> commands;
    };
    std::vector<Group> groups_;  // oldest first
};

// The stack registered under "ACAD_REGISTERED_COMMANDS".
AcEdCommandStack* acedRegCmdsPtr();
#define acedRegCmds acedRegCmdsPtr()

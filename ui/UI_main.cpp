// The UI module's entry point: DLL attach, the host's application messages, the four
// AutoLISP functions and their dispatch, the eleven commands, and the small commands for
// help, tips, the About dialog and the update page.
#include "UI_main.h"

#include "CTemporaryResourceOverride.h"
#include "Shared/SH_product.h"
#include "Shared/SH_registry.h"
#include "UI_close.h"
#include "UI_commands.h"
#include "UI_placements.h"
#include "UI_resources.h"
#include "UI_util.h"
#include "arx/runtime/app_messages.h"
#include "arx/editor/command_stack.h"
#include "arx/lisp/lisp.h"
#include "arx/editor/main_window.h"
#include "arx/runtime/rx_object.h"
#include "clsDialogAbout.h"
#include "mfc/extension_module.h"
#include "win/crt_stdio.h"
#include "win/module_hooks.h"
#include "win/shell.h"
#include "win/window_messages.h"

namespace {

const wchar_t* const kUnit = L"UI_main";

AFX_EXTENSION_MODULE uiDLL;
HINSTANCE hModuleInstance = nullptr;

struct LispFunction {
    const wchar_t* name;
    bool (*handler)();
};

// Indexed by the function code given to acedDefun.
const LispFunction kFunctions[] = {
    {L"MDLX_UI_NEW", NewCompareJob},
    {L"MDLX_UI_ALERT", AlertText},
    {L"MDLX_UI_VRS", ReturnVersion},
    {L"MDLX_UI_XDATA", CompareXdata},
};
const int kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

struct Command {
    const wchar_t* name;
    AcRxFunctionPtr handler;
};

// Registered in this order.
const Command kCommands[] = {
    {L"MDLX_UI_OPENNEW", OpenResultsNew},   {L"MDLX_UI_OPENOPEN", OpenResultsOpen},
    {L"MDLX_UI_PRF", PreferencesCommand},   {L"MDLX_UI_HLP", HelpCommand},
    {L"MDLX_UI_TIP", TipsCommand},          {L"MDLX_UI_ABT", AboutCommand},
    {L"MDLX_UI_UPDATES", UpdatesCommand},   {L"MDLX_UI_RTD", TableReportCommand},
    {L"MDLX_UI_RSM", SummaryReportCommand}, {L"MDLX_UI_VIS", VisibilityCommand},
    {L"MDLX_UI_FAST", BasicCompareCommand},
};

// Registers each AutoLISP name with its index as the function code, so that DispatchFunction can
// find the handler again by acedGetFunCode. Stops at the first refusal. It runs at init and again
// on every kLoadDwgMsg.
bool DefineLispFunctions() {
    for (int code = 0; code < kFunctionCount; ++code)
        if (acedDefun(kFunctions[code].name, code) != RTNORM)
            return ReportInternalError(kUnit, __LINE__);
    return true;
}

void DispatchFunction() {
    // The cast to unsigned makes a negative code fail the same bound check as a too large one: -1
    // becomes the largest unsigned value, which is not below 4.
    const int code = acedGetFunCode();
    if (static_cast<unsigned>(code) >= static_cast<unsigned>(kFunctionCount)) {
        ReportInternalError(kUnit, __LINE__);
        return;
    }
    // A handler that fails has normally shown its failure; the flag keeps this one quiet.
    if (!kFunctions[code].handler()) ReportInternalError(kUnit, __LINE__);
}

// Called from DllMain on attach and again from InitModule. Only the first call with a successful
// AfxInitExtensionModule adds the CDynLinkLibrary, while the module directory is set on every
// call.
void InitExtensionModule() {
    // One link in the resource chain, however often the module is initialised.
    if (!uiDLL.bInitialized && AfxInitExtensionModule(uiDLL, hModuleInstance))
        new CDynLinkLibrary(uiDLL);
    SH_SetModuleDirectory(hModuleInstance);
}

// A missing command stack registers nothing and stays silent. Each command uses its name as both
// global and local name, is session-wide, and goes into MDLX_COMMAND_GROUP so that UnloadModule
// can remove all of them at once.
void RegisterCommands() {
    AcEdCommandStack* stack =
        AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
    if (!stack) return;
    for (const Command& cmd : kCommands)
        stack->addCommand(MDLX_COMMAND_GROUP, cmd.name, cmd.name, ACRX_CMD_SESSION, cmd.handler,
                          nullptr, -1, AcRxResourceInstance::empty());
}

// The order matters: a failed AutoLISP definition or a failed load message stops before the
// commands are registered. hAcadMainWindow is set here, before any command can open a dialog
// parented to it.
void InitModule() {
    if (!DefineLispFunctions()) {
        ReportInternalError(kUnit, __LINE__);
        return;
    }
    InitExtensionModule();
    hAcadMainWindow = adsw_acadMainWnd();
    if (acutPrintf(L"\nLoaded ARX for Mirandolex 2018 version " MDLX_VERSION_TEXT L"\n") !=
        RTNORM) {
        ReportInternalError(kUnit, __LINE__);
        return;
    }
    ResetVisibilityPlacements();
    RegisterCommands();
}

// A clean-up or group removal that fails returns early and leaves the system variable stack and
// the help control as they are. acrxEntryPoint then prints no farewell.
bool UnloadModule() {
    AfxTermExtensionModule(uiDLL);
    if (!CleanUpJobDirectories()) return ReportInternalError(kUnit, __LINE__);
    AcEdCommandStack* stack =
        AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
    if (!stack || stack->removeGroup(MDLX_COMMAND_GROUP) != Acad::eOk)
        return ReportInternalError(kUnit, __LINE__);
    ClearSysVarStack();
    ReleaseHelpControl();
    return true;
}

}  // namespace

// Null until DllMain has seen DLL_PROCESS_ATTACH.
HINSTANCE UiModuleInstance() {
    return hModuleInstance;
}

// Needs a string as the first argument; other arguments are ignored. It answers T to AutoLISP once
// the text was shown.
bool AlertText() {
    const resbuf* args = acedGetArgs();
    if (!args || args->restype != RTSTR) {
        ShowFailureOnce(L"Missing string parameter for alert");
        return false;
    }
    // The text is shown as it is: a percent sign in it is no placeholder.
    InfoBox(L"%s", args->resval.rstring);
    if (acedRetT() != RTNORM) return ReportInternalError(kUnit, __LINE__);
    return true;
}

bool ReturnVersion() {
    if (acedRetStr(MDLX_VERSION_TEXT) != RTNORM) return ReportInternalError(kUnit, __LINE__);
    return true;
}

// Any nonzero setting answers T, so a stored 2 gives T and only 0 gives nil.
bool CompareXdata() {
    int compare = 0;
    if (!SH_ReadInt(L"CompareXdata", &compare)) return ReportInternalError(kUnit, __LINE__);
    const int status = compare != 0 ? acedRetT() : acedRetNil();
    if (status != RTNORM) return ReportInternalError(kUnit, __LINE__);
    return true;
}

// Clearing errorShown at the start of each command lets this command show its own first failure.
void HelpCommand() {
    errorShown = false;
    ShowHelpTopic(MDLX_HELP_FILE);
}

void TipsCommand() {
    errorShown = false;
    ShowHelpTopic(MDLX_HELP_TOPIC(L"support-2/top-ten-user-tips.html"));
}

void AboutCommand() {
    errorShown = false;
    CTemporaryResourceOverride resources;
    clsDialogAbout dialog(CWnd::FromHandle(hAcadMainWindow));
    dialog.DoModal();
}

// The query is formatted first and then embedded in the page address, which the shell opens with
// its default handler.
void UpdatesCommand() {
    errorShown = false;
    wchar_t query[256];
    swprintf(query, 256, MDLX_UPDATE_QUERY_FORMAT, MDLX_UPDATE_MODULE_NAME, MDLX_VERSION_TEXT);
    wchar_t address[512];
    swprintf(address, 512, MDLX_UPDATE_PAGE_FORMAT, MDLX_WEB_SITE, query);
    ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    // Cleared for every message, so a failure in one message does not silence the next one.
    errorShown = false;
    switch (msg) {
        // The module declares itself MDI-aware, then unlocks itself so it can be unloaded. It
        // initialises only when the unlock succeeds.
        case AcRx::kInitAppMsg: {
            AcRxDynamicLinker* linker =
                AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
            if (linker) linker->registerAppMDIAware(pkt);
            if (acrxUnlockApplication(pkt)) InitModule();
            break;
        }
        case AcRx::kUnloadAppMsg:
            if (UnloadModule()) acutPrintf(L"\nThank you for using Mirandolex 2018\n");
            break;
        case AcRx::kLoadDwgMsg:
            DefineLispFunctions();
            break;
        case AcRx::kInvkSubrMsg:
            DispatchFunction();
            break;
        default:
            break;
    }
    // kRetOK on every path, also after a reported failure.
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    // The instance handle must be stored before InitExtensionModule, which passes it to
    // AfxInitExtensionModule and SH_SetModuleDirectory.
    if (reason == DLL_PROCESS_ATTACH) {
        hModuleInstance = hInstance;
        InitExtensionModule();
        RegisterUiResources(hInstance);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(uiDLL);
        UnregisterUiResources(hInstance);
    }
    return TRUE;
}

static mdlx::win::DllEntryCaller dllEntry(&DllMain);

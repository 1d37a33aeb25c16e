// The calc module's entry point: DLL attach, the host's application messages, the two
// AutoLISP functions and the frame around each of their calls, and the failure mechanism.
#include "calc/CL_main.h"

#include "Shared/SH_product.h"
#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/documents/documents.h"
#include "arx/editor/main_window.h"
#include "arx/editor/sysvars.h"
#include "arx/lisp/lisp.h"
#include "arx/runtime/app_messages.h"
#include "arx/runtime/rx_object.h"
#include "calc/CL_resources.h"
#include "mfc/extension_module.h"
#include "win/crt_dir.h"
#include "win/crt_stdio.h"
#include "win/dll_entry.h"
#include "win/module_hooks.h"
#include "win/mutex.h"

std::wstring ResultMessage;
bool resultReturned = false;
AcDbDatabase* pOldDatabase = nullptr;
AcDbDatabase* pNewDatabase = nullptr;
clsNew2* pProgressDialog = nullptr;
FILE* pSummaryReport = nullptr;
FILE* pTableReport = nullptr;
HWND hAcadMainWindow = nullptr;

namespace {

const wchar_t* const kUnit = L"CL_main";

AFX_EXTENSION_MODULE calcDLL;

// The side databases of a failed call, old then new, deleted once the call has unwound.
AcDbDatabase* discardedDatabases[2] = {nullptr, nullptr};

void DeleteDiscardedDatabases() {
    for (AcDbDatabase*& db : discardedDatabases) {
        delete db;
        db = nullptr;
    }
}
HINSTANCE hModuleInstance = nullptr;

bool ReturnVersion() {
    if (acedRetStr(MDLX_VERSION_TEXT) != RTNORM) return InternalError(kUnit, __LINE__);
    return true;
}

struct LispFunction {
    const wchar_t* name;
    bool (*handler)();
};

// Indexed by the function code given to acedDefun.
const LispFunction kFunctions[] = {
    {L"MDLX_CALC_NEW", CompareDrawings},
    {L"MDLX_CALC_VRS", ReturnVersion},
};
const int kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

void DefineFunctions() {
    for (int code = 0; code < kFunctionCount; ++code)
        if (acedDefun(kFunctions[code].name, code) != RTNORM)
            acedAlert(L"Error while defining commands");
}

bool SetShortVar(const wchar_t* name, short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    return acedSetVar(name, &rb) == RTNORM;
}

// The frame around one AutoLISP call: quiet command echo and sorted entity order while the
// handler runs, both given back afterwards.
bool DispatchCall() {
    resbuf rb{};
    if (acedGetVar(L"CMDECHO", &rb) != RTNORM) return InternalError(kUnit, __LINE__);
    const short cmdecho = rb.resval.rint;
    if (!SetShortVar(L"CMDECHO", 0)) return InternalError(kUnit, __LINE__);

    if (acedGetVar(L"SORTENTS", &rb) != RTNORM) return InternalError(kUnit, __LINE__);
    const short sortents = rb.resval.rint;
    if (!SetShortVar(L"SORTENTS", static_cast<short>(sortents | 16)))
        return InternalError(kUnit, __LINE__);

    const int code = acedGetFunCode();
    if (static_cast<unsigned>(code) >= static_cast<unsigned>(kFunctionCount))
        return InternalError(kUnit, __LINE__);

    if (!kFunctions[code].handler()) {
        // The failure is already with AutoLISP; the user's variables are still given back.
        SetShortVar(L"SORTENTS", sortents);
        SetShortVar(L"CMDECHO", cmdecho);
        return InternalError(kUnit, __LINE__);
    }

    if (!SetShortVar(L"SORTENTS", sortents)) return InternalError(kUnit, __LINE__);
    if (!SetShortVar(L"CMDECHO", cmdecho)) return InternalError(kUnit, __LINE__);
    return true;
}

void InitExtensionModule() {
    if (AfxInitExtensionModule(calcDLL, hModuleInstance)) new CDynLinkLibrary(calcDLL);
    SH_SetModuleDirectory(hModuleInstance);
}

}  // namespace

HINSTANCE CalcModuleInstance() {
    return hModuleInstance;
}

void AppendMessage(const wchar_t* text) {
    if (!resultReturned) ResultMessage += text;
}

bool ReturnFailure(const wchar_t* text) {
    ResultMessage = text;
    FinishFailure();
    return false;
}

bool InternalError(const wchar_t* unit, int line) {
    wchar_t text[1024];
    swprintf(text, 1024, MDLX_INTERNAL_ERROR_FORMAT, unit, line);
    ResultMessage = text;
    FinishFailure();
    return false;
}

void SH_ReportInternalError(const wchar_t* unit, int code) {
    InternalError(unit, code);
}

void FinishFailure() {
    if (resultReturned) return;
    resbuf* list = acutBuildList(RTLB, RTNIL, RTSTR, L"", RTSTR, ResultMessage.c_str(), RTLE, 0);
    acedRetList(list);
    acutRelRb(list);
    CloseReports();
    // The failing step and its callers may still hold objects and iterators of the side
    // databases while they unwind; the databases go when the call has returned.
    discardedDatabases[0] = pOldDatabase;
    discardedDatabases[1] = pNewDatabase;
    pOldDatabase = nullptr;
    pNewDatabase = nullptr;
    DestroyProgressDialog();
    resultReturned = true;
}

ACRX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
    resultReturned = false;
    ResultMessage.clear();
    switch (msg) {
        case AcRx::kInitAppMsg: {
            AcRxDynamicLinker* linker =
                AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
            if (linker) linker->registerAppMDIAware(pkt);
            if (acrxUnlockApplication(pkt)) {
                DefineFunctions();
                InitExtensionModule();
                hAcadMainWindow = adsw_acadMainWnd();
            }
            break;
        }
        case AcRx::kUnloadAppMsg:
            AfxTermExtensionModule(calcDLL);
            break;
        case AcRx::kLoadDwgMsg:
            DefineFunctions();
            break;
        case AcRx::kInvkSubrMsg:
            acDocManager->disableDocumentActivation();
            DispatchCall();
            DeleteDiscardedDatabases();
            _wchdir(L"\\");
            acDocManager->enableDocumentActivation();
            break;
        default:
            break;
    }
    return AcRx::kRetOK;
}

ACRX_DEFINE_API_VERSION

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    // The mutex tells installers that the module is in use; it lives as long as the host.
    CreateMutexW(nullptr, FALSE, L"Mirandolex_ARX");
    if (reason == DLL_PROCESS_ATTACH) {
        hModuleInstance = hInstance;
        InitExtensionModule();
        RegisterCalcResources(hInstance);
    } else if (reason == DLL_PROCESS_DETACH) {
        mdlx::win::unregisterResources(hInstance);
    }
    return TRUE;
}

static mdlx::win::DllEntryCaller dllEntry(&DllMain);

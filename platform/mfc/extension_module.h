// MFC extension-module records, the resource chain and the module state's resource handle.
//
// A module registers itself with AfxInitExtensionModule and a CDynLinkLibrary when it is
// attached; its dialogs are built from the resources of whatever instance is the current
// resource handle (the module switches it with a temporary resource override).
#pragma once

#include "win/types.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

// Initialises `state` for the module `hModule`. Fails (FALSE) only under fault injection
// ("AfxInitExtensionModule"). A second call for an initialised record succeeds and changes
// nothing.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Ends the record; the module's CDynLinkLibrary entries leave the resource chain.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One link of the resource chain. Created with `new` by the module, owned by the chain:
// AfxTermExtensionModule deletes the links of its module.
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    HMODULE m_hResource;
    CDynLinkLibrary* m_pNextDLL = nullptr;
};

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
};

AFX_MODULE_STATE* AfxGetModuleState();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

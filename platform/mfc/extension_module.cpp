// Extension-module records and the resource chain of the one MFC module state.
#include "mfc/extension_module.h"

#include "core/fault.h"
#include "core/host_state.h"
#include "win/resources.h"

namespace {

// Head of a singly linked list, newest link first.
CDynLinkLibrary*& chainHead() {
    static CDynLinkLibrary* head = nullptr;
    return head;
}

// The one module state of the process, shared by all modules.
AFX_MODULE_STATE& moduleState() {
    static AFX_MODULE_STATE state;
    return state;
}

// Walking pointer-to-pointer unlinks the head and inner links alike; a link not in the chain
// changes nothing.
void unlink(CDynLinkLibrary* link) {
    for (CDynLinkLibrary** p = &chainHead(); *p; p = &(*p)->m_pNextDLL) {
        if (*p == link) {
            *p = link->m_pNextDLL;
            return;
        }
    }
}

// Outside any module's override the current resources are the host's own, as in the host
// process where its resource library is the default.
const bool registered = (mdlx::hoststate::registerReset(10,
                                                   [](const mdlx::hoststate::Config&) {
                                                       // On each host-state reset the current resources go
                                                       // back to the host's.
                                                       moduleState().m_hCurrentResourceHandle =
                                                           mdlx::win::hostResourceInstance();
                                                   }),
                         true);

}  // namespace

// The fault check precedes the initialised check, so an injected fault fails even a record that is
// already initialised.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (mdlx::fault::shouldFail("AfxInitExtensionModule")) return FALSE;
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

// next is read before delete because the destructor unlinks the link. Every link of the module
// goes, and a current handle pointing at its resources returns to the host's.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.hModule) return;
    CDynLinkLibrary* link = chainHead();
    while (link) {
        CDynLinkLibrary* next = link->m_pNextDLL;
        if (link->m_hModule == state.hModule) delete link;
        link = next;
    }
    if (moduleState().m_hCurrentResourceHandle == state.hResource)
        moduleState().m_hCurrentResourceHandle = mdlx::win::hostResourceInstance();
    state.bInitialized = FALSE;
}

// Pushes itself onto the head of the chain.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL)
    : m_hModule(state.hModule), m_hResource(state.hResource) {
    m_pNextDLL = chainHead();
    chainHead() = this;
}

// Deleting a link directly also takes it out of the chain.
CDynLinkLibrary::~CDynLinkLibrary() {
    unlink(this);
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return &moduleState();
}
HINSTANCE AfxGetResourceHandle() {
    return moduleState().m_hCurrentResourceHandle;
}
void AfxSetResourceHandle(HINSTANCE h) {
    moduleState().m_hCurrentResourceHandle = h;
}

namespace mdlx::mfc {

}  // namespace mdlx::mfc

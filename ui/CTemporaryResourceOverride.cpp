// The resource switch around the UI module's dialogs.
#include "CTemporaryResourceOverride.h"

#include "UI_resources.h"
#include "mfc/extension_module.h"

// The current handle is saved before it is replaced; since the object cannot be copied, the
// destructor restores it exactly once.
CTemporaryResourceOverride::CTemporaryResourceOverride()
    : saved_(AfxGetModuleState()->m_hCurrentResourceHandle) {
    AfxGetModuleState()->m_hCurrentResourceHandle = UiModuleInstance();
}

CTemporaryResourceOverride::~CTemporaryResourceOverride() {
    AfxGetModuleState()->m_hCurrentResourceHandle = saved_;
}

// Runtime classes, the system registry and the dynamic linker's registration calls.
#include "arx/runtime/rx_object.h"

#include "arx/runtime/applications.h"
#include "core/fault.h"

AcRxClass::AcRxClass(const wchar_t* name, const AcRxClass* parent, const wchar_t* dxfName)
    : name_(name), dxfName_(dxfName ? dxfName : L""), parent_(parent) {}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    // Walks from this class up through its parents; a class counts as derived from itself.
    for (const AcRxClass* c = this; c; c = c->parent_)
        if (c == other) return true;
    return false;
}

AcRxClass* AcRxObject::desc() {
    // The root class has no parent and is built once, on the first call.
    static AcRxClass cls(L"AcRxObject", nullptr);
    return &cls;
}

MDLX_RX_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)
MDLX_RX_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

AcRxObject* AcRxDictionary::at(const wchar_t* key) const {
    // A null key answers null instead of building a wstring from it.
    if (!key) return nullptr;
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const wchar_t* key, AcRxObject* obj) {
    // For an absent key, operator[] inserts a null slot, so a fresh key answers null as the former
    // entry.
    AcRxObject*& slot = entries_[key];
    AcRxObject* former = slot;
    slot = obj;
    return former;
}

AcRxDictionary* acrxSysRegistry() {
    // Built once on the first call and never deleted; the linker is a static that the registry
    // only points to.
    static AcRxDictionary* registry = [] {
        auto* dict = new AcRxDictionary;
        static AcRxDynamicLinker linker;
        dict->atPut(L"DynamicLinker", &linker);
        return dict;
    }();
    return registry;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
    // The injected fault is checked first and answers false before any lookup.
    if (mdlx::fault::shouldFail("AcRxDynamicLinker::registerAppMDIAware")) return false;
    auto* app = mdlx::arx::findApplication(appId);
    if (!app) return false;
    app->mdiAware = true;
    return true;
}

bool acrxUnlockApplication(void* appId) {
    if (mdlx::fault::shouldFail("acrxUnlockApplication")) return false;
    auto* app = mdlx::arx::findApplication(appId);
    if (!app) return false;
    app->locked = false;
    return true;
}

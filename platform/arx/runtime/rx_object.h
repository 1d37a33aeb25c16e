// Runtime classes and the objects that carry them: AcRxClass, AcRxObject, the system
// registry dictionary and the dynamic linker.
//
// A class knows its name and its parent; `isKindOf` walks the parents. Classes declared
// with MDLX_RX_DECLARE_MEMBERS / MDLX_RX_DEFINE_MEMBERS get `desc`, `cast` and `isA`.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "arx/runtime/status.h"

class AcRxClass {
public:
    AcRxClass(const wchar_t* name, const AcRxClass* parent, const wchar_t* dxfName = L"");
    const wchar_t* name() const { return name_.c_str(); }
    const wchar_t* dxfName() const { return dxfName_.c_str(); }
    const AcRxClass* myParent() const { return parent_; }
    bool isDerivedFrom(const AcRxClass* other) const;

private:
    std::wstring name_;
    std::wstring dxfName_;
    const AcRxClass* parent_;
};

class AcRxObject {
public:
    virtual ~AcRxObject() = default;
    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* obj) { return const_cast<AcRxObject*>(obj); }
    virtual AcRxClass* isA() const { return desc(); }
    bool isKindOf(const AcRxClass* cls) const { return cls && isA()->isDerivedFrom(cls); }
};

#define MDLX_RX_DECLARE_MEMBERS(CLASS)                                 \
public:                                                                \
    static AcRxClass* desc();                                          \
    static CLASS* cast(const AcRxObject* obj) {                        \
        return obj && obj->isKindOf(CLASS::desc())                     \
                   ? static_cast<CLASS*>(const_cast<AcRxObject*>(obj)) \
                   : nullptr;                                          \
    }                                                                  \
    AcRxClass* isA() const override {                                  \
        return CLASS::desc();                                          \
    }

#define MDLX_RX_DEFINE_MEMBERS(CLASS, PARENT)             \
    AcRxClass* CLASS::desc() {                            \
        static AcRxClass cls(L## #CLASS, PARENT::desc()); \
        return &cls;                                      \
    }

// A dictionary of named runtime objects. The system registry holds "DynamicLinker" and,
// once the command stack exists, "ACAD_REGISTERED_COMMANDS".
class AcRxDictionary : public AcRxObject {
    MDLX_RX_DECLARE_MEMBERS(AcRxDictionary)
public:
    AcRxObject* at(const wchar_t* key) const;
    // Stores `obj` under `key` (the dictionary does not own it); answers the former entry.
    AcRxObject* atPut(const wchar_t* key, AcRxObject* obj);

private:
    std::map<std::wstring, AcRxObject*> entries_;
};

AcRxDictionary* acrxSysRegistry();

// The host's module loader, as the modules see it.
class AcRxDynamicLinker : public AcRxObject {
    MDLX_RX_DECLARE_MEMBERS(AcRxDynamicLinker)
public:
    // `appId` is the package pointer of kInitAppMsg. False for an unknown package or under
    // fault "AcRxDynamicLinker::registerAppMDIAware".
    bool registerAppMDIAware(void* appId) const;
};

#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"))

// Allows the host to unload the module. False for an unknown package or under fault
// "acrxUnlockApplication".
bool acrxUnlockApplication(void* appId);

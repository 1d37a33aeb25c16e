// The messages the host sends to a module's entry point, and the entry point's answers.
#pragma once

namespace AcRx {

enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
    kSuspendMsg = 16,
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

// The API version a module reports through its exported acrxGetApiVersion.
constexpr int kMdlxArxApiVersion = 22;

// Defines the module's exported acrxGetApiVersion; written once in a module's entry unit.
#define ACRX_DEFINE_API_VERSION                                                 \
    extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { \
        return kMdlxArxApiVersion;                                              \
    }

// Marks a module's exported entry point.
#define ACRX_EXPORT extern "C" __attribute__((visibility("default")))

// A scope in which the UI module's own resources are MFC's current resources, so that its
// dialogs and strings are found; the former resources come back when the scope ends.
#pragma once

#include "win/types.h"

class CTemporaryResourceOverride {
public:
    CTemporaryResourceOverride();
    ~CTemporaryResourceOverride();
    CTemporaryResourceOverride(const CTemporaryResourceOverride&) = delete;
    CTemporaryResourceOverride& operator=(const CTemporaryResourceOverride&) = delete;

private:
    HINSTANCE saved_;
};

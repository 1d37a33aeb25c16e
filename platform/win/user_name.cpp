// The login name comes from the account database; the environment is not asked, since a
// process's environment is the caller's to set.
#include "win/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/fault.h"
#include "core/text.h"
#include "win/types.h"

BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer) {
    if (!pcbBuffer || mdlx::fault::shouldFail("GetUserNameW")) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<char> scratch(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || !found) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    const std::wstring name = mdlx::wide(found->pw_name);
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!lpBuffer || *pcbBuffer < needed) {
        *pcbBuffer = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    name.copy(lpBuffer, name.size());
    lpBuffer[name.size()] = L'\0';
    *pcbBuffer = needed;
    return TRUE;
}

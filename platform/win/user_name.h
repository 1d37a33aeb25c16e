// The name of the user the process runs for, as Windows gives it.
#pragma once

#include "win/types.h"

// The user's login name into lpBuffer; *pcbBuffer holds its size in characters and receives
// the length written with the terminator. FALSE with ERROR_INSUFFICIENT_BUFFER (and the size
// needed in *pcbBuffer) when it does not fit, and under the fault point "GetUserNameW".
BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer);

// The host's system variables: read and set by name from a fixed table with types,
// defaults and read-only entries.
#pragma once

#include <string>
#include <vector>

#include "arx/lisp/resbuf.h"

// Reads a variable into `result` (its restype and value; a text is a new copy the caller
// releases with acutRelRb-style delete[] of rstring, as the host gives it). RTNORM;
// RTERROR for an unknown name or under fault "acedGetVar".
int acedGetVar(const wchar_t* name, resbuf* result);

// Sets a variable. RTNORM; RTERROR for an unknown or read-only name, a value of the wrong
// type or range, or under fault "acedSetVar".
int acedSetVar(const wchar_t* name, const resbuf* value);

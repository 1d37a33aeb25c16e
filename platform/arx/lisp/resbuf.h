// Result buffers: the linked lists in which AutoLISP values, entity data lists and system
// variable values travel between the host and the modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "arx/runtime/status.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = std::int64_t[2];
using ads_pointp = ads_real*;
using ads_namep = std::int64_t*;

enum { X = 0, Y = 1, Z = 2 };

struct ads_binary {
    short clen;
    char* buf;
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    wchar_t* rstring;
    std::int64_t rlname[2];
    std::int32_t rlong;
    std::int64_t mnInt64;
    ads_binary rbinary;
    unsigned char ihandle[8];
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;

    // A comparison makes and releases buffers by the hundred thousand: they come from a free
    // list before the general heap (except in sanitizer builds, which must see every
    // buffer's life). Like all host state, result buffers belong to the host's one thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
};

// One new buffer of type `type`, zeroed, no next. Null under fault "acutNewRb".
resbuf* acutNewRb(int type);

// Releases a whole list with the texts and binary chunks it owns. Null is fine. Lists may
// have been cut or joined (one list's end linked to another's head) before; a text a module
// took out of a list it frees with acutDelString, the list's buffer then holding null. RTNORM, or
// RTERROR under fault "acutRelRb" (counted only for a list, not for null), which still
// releases the list so that a test that arms it leaks nothing.
int acutRelRb(resbuf* rb);

// Builds a list from (type, value) pairs ended by 0. RT codes take their RT value kinds
// (RTSTR a wide text, RTSHORT an int, RTLONG a 32-bit int, RTREAL a double, RTPOINT and
// RT3DPOINT a point, RTENAME an ads_name, RTLB/RTLE/RTDOTE/RTNIL/RTT/RTVOID nothing);
// DXF group codes (below 5000, and the extended-data codes 1000 to 1071) take the value
// kind of the group code. Null when a type is unknown or under fault "acutBuildList".
resbuf* acutBuildList(int type, ...);

// The C runtime's 64-bit time functions with the Windows contracts.
//
// Times are seconds since 1970-01-01 00:00:00 UTC. The conversions accept the Windows range
// 0 .. 32535215999 (the end of the year 3000); outside it they fail with EINVAL, as the
// Windows runtime does, instead of producing a date. Each conversion can be made to fail by
// fault injection under its own name.
#pragma once

#include <ctime>

using __time64_t = long long;
using errno_t = int;

// The current time; stored in *timer too when timer is not null.
__time64_t _time64(__time64_t* timer);

// The time of a local calendar time (fields normalised, tm_wday and tm_yday set); -1 when
// the date is outside the range.
__time64_t _mktime64(struct tm* timeptr);

// Local calendar time of *timer in a per-thread record; null with errno EINVAL outside the
// range.
struct tm* _localtime64(const __time64_t* timer);

// Local (UTC) calendar time of *timer into *tmDest: 0, or EINVAL with every field of *tmDest
// set to -1 when the time is outside the range or an argument is null.
errno_t _localtime64_s(struct tm* tmDest, const __time64_t* timer);
errno_t _gmtime64_s(struct tm* tmDest, const __time64_t* timer);

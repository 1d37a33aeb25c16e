// 64-bit time conversions with the Windows range checks.
#include "win/crt_time.h"

#include <cerrno>
#include <cstring>

#include "core/fault.h"

namespace {

constexpr __time64_t kMaxTime = 32535215999LL;  // 3000-12-31 23:59:59 UTC

// False for a null pointer, so every conversion reports a missing timer as EINVAL instead of
// reading through it; both ends of the range are accepted.
bool inRange(const __time64_t* timer) {
    return timer && *timer >= 0 && *timer <= kMaxTime;
}

void invalidate(struct tm* t) {
    t->tm_sec = t->tm_min = t->tm_hour = t->tm_mday = t->tm_mon = t->tm_year = -1;
    t->tm_wday = t->tm_yday = t->tm_isdst = -1;
}

// Shared by the three conversions. A null destination gives EINVAL with nothing written, while a
// later failure (fault point, range or the library call) first sets every field of *out to -1. The
// result is built in a local and copied out only on success.
errno_t convert(struct tm* out, const __time64_t* timer, bool local, const char* point) {
    if (!out) return errno = EINVAL;
    if (mdlx::fault::shouldFail(point) || !inRange(timer)) {
        invalidate(out);
        return errno = EINVAL;
    }
    time_t t = static_cast<time_t>(*timer);
    struct tm result;
    if (!(local ? localtime_r(&t, &result) : gmtime_r(&t, &result))) {
        invalidate(out);
        return errno = EINVAL;
    }
    *out = result;
    return 0;
}

struct tm* perThread(const __time64_t* timer, bool local, const char* point) {
    // One record per thread, overwritten by each call, so a pointer from an earlier call on the
    // same thread sees the newer value.
    thread_local struct tm record;
    return convert(&record, timer, local, point) == 0 ? &record : nullptr;
}

}  // namespace

__time64_t _time64(__time64_t* timer) {
    __time64_t now =
        mdlx::fault::shouldFail("_time64") ? -1 : static_cast<__time64_t>(time(nullptr));
    if (timer) *timer = now;
    return now;
}

__time64_t _mktime64(struct tm* timeptr) {
    if (!timeptr || mdlx::fault::shouldFail("_mktime64")) {
        errno = EINVAL;
        return -1;
    }
    // Works on a copy so a rejected time leaves the caller's fields untouched; only an accepted
    // time writes back the normalised fields.
    struct tm copy = *timeptr;
    time_t t = mktime(&copy);
    if (t == static_cast<time_t>(-1) || t < 0 || t > kMaxTime) {
        errno = EINVAL;
        return -1;
    }
    *timeptr = copy;
    return t;
}

struct tm* _localtime64(const __time64_t* timer) {
    return perThread(timer, true, "_localtime64");
}

errno_t _localtime64_s(struct tm* tmDest, const __time64_t* timer) {
    return convert(tmDest, timer, true, "_localtime64_s");
}

errno_t _gmtime64_s(struct tm* tmDest, const __time64_t* timer) {
    return convert(tmDest, timer, false, "_gmtime64_s");
}

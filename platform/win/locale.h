// Dates in the user's regional format: GetDateFormatW and the SYSTEMTIME it formats.
//
// The user's short and long date pictures are host state: at each host reset they are
// taken from the process's LC_TIME locale (its date format, "%m/%d/%y" in the C locale,
// becomes the picture "MM/dd/yy"); the host or a test may set other pictures.
#pragma once

#include <string>

#include "win/types.h"

using LCID = DWORD;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr DWORD DATE_SHORTDATE = 0x1;
constexpr DWORD DATE_LONGDATE = 0x2;

// Formats `date` (null: today) with the picture `format`, or, when it is null, with the
// user's short or long date picture as `flags` asks. Pictures use d, dd (day), ddd, dddd
// (weekday name), M, MM (month), MMM, MMMM (month name), y, yy, yyyy (year); text in single
// quotes and every other character is copied. Writes at most `cchDate` characters with the
// terminator and answers their number; with cchDate 0 answers the size needed. 0 with
// ERROR_INSUFFICIENT_BUFFER when it does not fit, ERROR_INVALID_PARAMETER for an invalid
// date, and under fault "GetDateFormatW".
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR dateStr,
                   int cchDate);

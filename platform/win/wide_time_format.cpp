// wcsftime with the Windows conversions of the "C" locale, including the '#' forms.
//
// Names and the %c, %x, %X layouts are fixed English texts whatever the process's locale,
// as the Windows runtime gives them in its default locale; only the week-based numbers are
// left to strftime, which computes them alike in every locale.
#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "core/fault.h"
#include "win/crt_stdio.h"

namespace {

// Fixed English names indexed by tm_wday and tm_mon; abbreviations are their first three letters.
const wchar_t* const kDays[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonths[] = {L"January",   L"February", L"March",    L"April",
                                  L"May",       L"June",     L"July",     L"August",
                                  L"September", L"October",  L"November", L"December"};

// Rejects out-of-range fields before any is used as an array index; the year range admits years 0
// to 9999, and tm_sec may be 60.
bool valid(const struct tm& t) {
    return t.tm_sec >= 0 && t.tm_sec <= 60 && t.tm_min >= 0 && t.tm_min <= 59 && t.tm_hour >= 0 &&
           t.tm_hour <= 23 && t.tm_mday >= 1 && t.tm_mday <= 31 && t.tm_mon >= 0 &&
           t.tm_mon <= 11 && t.tm_wday >= 0 && t.tm_wday <= 6 && t.tm_yday >= 0 &&
           t.tm_yday <= 365 && t.tm_year >= -1900 && t.tm_year <= 8099;
}

// Writes value in decimal, zero-padded to digits unless the '#' form drops leading zeros. Example:
// 7 with 2 digits gives "07", and "7" under '#'.
void number(std::wstring& out, long value, int digits, bool noLeadingZeros) {
    std::wstring text = std::to_wstring(value < 0 ? -value : value);
    if (!noLeadingZeros && text.size() < static_cast<size_t>(digits))
        text.insert(0, digits - text.size(), L'0');
    if (value < 0) out += L'-';
    out += text;
}

// Formats one conversion with the narrow strftime and widens its bytes; a result that does not fit
// 64 bytes makes strftime return 0, so nothing is appended.
void delegate(std::wstring& out, char conversion, const struct tm& t) {
    char fmt[] = {'%', conversion, '\0'};
    char text[64];
    size_t n = std::strftime(text, sizeof text, fmt, &t);
    for (size_t i = 0; i < n; ++i) out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
}

void formatTime(std::wstring& out, const wchar_t* format, const struct tm& t);

void conversion(std::wstring& out, wchar_t c, bool alt, const struct tm& t) {
    // Hour 0 and hour 12 give 12; hour 13 gives 1.
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    switch (c) {
        case L'a':
            out.append(kDays[t.tm_wday], 3);
            break;
        case L'A':
            out += kDays[t.tm_wday];
            break;
        case L'b':
        case L'h':
            out.append(kMonths[t.tm_mon], 3);
            break;
        case L'B':
            out += kMonths[t.tm_mon];
            break;
        case L'c':
            // '#' selects the long form, whose day of month has no leading zero.
            formatTime(out, alt ? L"%A, %B %#d, %Y, %H:%M:%S" : L"%m/%d/%y %H:%M:%S", t);
            break;
        case L'x':
            formatTime(out, alt ? L"%A, %B %#d, %Y" : L"%m/%d/%y", t);
            break;
        case L'X':
        case L'T':
            formatTime(out, L"%H:%M:%S", t);
            break;
        case L'D':
            formatTime(out, L"%m/%d/%y", t);
            break;
        case L'F':
            formatTime(out, L"%Y-%m-%d", t);
            break;
        case L'R':
            formatTime(out, L"%H:%M", t);
            break;
        case L'r':
            formatTime(out, L"%I:%M:%S %p", t);
            break;
        case L'C':
            number(out, (t.tm_year + 1900) / 100, 2, alt);
            break;
        case L'd':
            number(out, t.tm_mday, 2, alt);
            break;
        case L'e':
            // %e pads the day with a space to two places; under '#' the space is dropped.
            if (t.tm_mday < 10 && !alt) out += L' ';
            number(out, t.tm_mday, 1, alt);
            break;
        case L'H':
            number(out, t.tm_hour, 2, alt);
            break;
        case L'I':
            number(out, hour12, 2, alt);
            break;
        case L'j':
            number(out, t.tm_yday + 1, 3, alt);
            break;
        case L'm':
            number(out, t.tm_mon + 1, 2, alt);
            break;
        case L'M':
            number(out, t.tm_min, 2, alt);
            break;
        case L'S':
            number(out, t.tm_sec, 2, alt);
            break;
        case L'p':
            out += t.tm_hour < 12 ? L"AM" : L"PM";
            break;
        case L'u':
            number(out, t.tm_wday == 0 ? 7 : t.tm_wday, 1, alt);
            break;
        case L'w':
            number(out, t.tm_wday, 1, alt);
            break;
        case L'y':
            number(out, (t.tm_year + 1900) % 100, 2, alt);
            break;
        case L'Y':
            number(out, t.tm_year + 1900, 4, alt);
            break;
        case L'U':
            // Week of the year with Sunday as first day; days before the first Sunday are week 0.
            // Example: January 1 on a Monday, yday 0 and wday 1, gives (0 + 7 - 1) / 7 = 0; on a
            // Sunday it gives 1.
            number(out, (t.tm_yday + 7 - t.tm_wday) / 7, 2, alt);
            break;
        case L'W':
            // Same with Monday as first day: (tm_wday + 6) % 7 counts the days since Monday.
            number(out, (t.tm_yday + 7 - (t.tm_wday + 6) % 7) / 7, 2, alt);
            break;
        case L'g':
        case L'G':
        case L'V':
            delegate(out, static_cast<char>(c), t);
            break;
        case L'z': {
            // tm_gmtoff holds seconds east of UTC; the minutes are printed as hhmm. Example:
            // -19800 gives -330 minutes and prints "-0530".
            long offset = t.tm_gmtoff / 60;
            out += offset < 0 ? L'-' : L'+';
            if (offset < 0) offset = -offset;
            number(out, offset / 60 * 100 + offset % 60, 4, false);
            break;
        }
        case L'Z':
            // Zone name bytes are widened one by one; a null tm_zone prints nothing.
            if (t.tm_zone)
                for (const char* z = t.tm_zone; *z; ++z) out += static_cast<wchar_t>(*z);
            break;
        case L'n':
            out += L'\n';
            break;
        case L't':
            out += L'\t';
            break;
        case L'%':
            out += L'%';
            break;
        default:
            // Unknown conversions are copied as written, '%' included.
            out += L'%';
            out += c;
            break;
    }
}

void formatTime(std::wstring& out, const wchar_t* format, const struct tm& t) {
    for (const wchar_t* p = format; *p; ++p) {
        // A '%' at the very end is copied as plain text.
        if (*p != L'%' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        bool alt = false;
        // '#' sets the alternate form only when another character follows; "%#" at the end reaches
        // the default case and prints "%#".
        if (*p == L'#' && p[1]) {
            alt = true;
            ++p;
        }
        conversion(out, *p, alt, t);
    }
}

}  // namespace

size_t mdlx_wcsftime(wchar_t* buffer, size_t maxSize, const wchar_t* format,
                     const struct tm* time) {
    // Nothing is written when there is no room for even a terminator.
    if (!buffer || maxSize == 0) return 0;
    // Every failure after this point leaves an empty string in buffer.
    buffer[0] = L'\0';
    if (mdlx::fault::shouldFail("wcsftime")) {
        errno = ERANGE;
        return 0;
    }
    if (!format || !time || !valid(*time)) {
        errno = EINVAL;
        return 0;
    }
    std::wstring text;
    formatTime(text, format, *time);
    // The text and its terminator must fit together, else 0 with ERANGE; the count returned
    // excludes the terminator.
    if (text.size() + 1 > maxSize) {
        errno = ERANGE;
        return 0;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return text.size();
}

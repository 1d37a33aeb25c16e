// GetDateFormatW over the user's date pictures, which come from the LC_TIME locale.
#include "win/locale_internal.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "core/fault.h"
#include "core/host_state.h"
#include "core/text.h"

namespace mdlx::win {
namespace {

// The pictures GetDateFormatW uses when no format is given. The defaults hold until a reset reads
// the locale or setDatePictures replaces them.
struct Pictures {
    std::wstring shortDate = L"MM/dd/yy";
    std::wstring longDate = L"dddd, MMMM dd, yyyy";
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

// A strftime date format ("%d.%m.%Y") as a picture ("dd.MM.yyyy").
std::wstring pictureOf(const std::string& strftimeFormat) {
    std::wstring out;
    for (std::size_t i = 0; i < strftimeFormat.size(); ++i) {
        char c = strftimeFormat[i];
        // A '%' that ends the string is copied like any other character. Letters outside a
        // conversion are quoted so that format copies them instead of reading them as fields, e.g.
        // "T" becomes "'T'".
        if (c != '%' || i + 1 == strftimeFormat.size()) {
            if (std::isalpha(static_cast<unsigned char>(c)))
                out += L'\'' + std::wstring(1, static_cast<wchar_t>(c)) + L'\'';
            else
                out += static_cast<wchar_t>(c);
            continue;
        }
        // Conversions with no picture equivalent are dropped, so "%d %H" gives "dd ".
        switch (strftimeFormat[++i]) {
            case 'd':
                out += L"dd";
                break;
            case 'e':
                out += L"d";
                break;
            case 'm':
                out += L"MM";
                break;
            case 'y':
                out += L"yy";
                break;
            case 'Y':
                out += L"yyyy";
                break;
            case 'b':
            case 'h':
                out += L"MMM";
                break;
            case 'B':
                out += L"MMMM";
                break;
            case 'a':
                out += L"ddd";
                break;
            case 'A':
                out += L"dddd";
                break;
            case 'D':
                out += L"MM/dd/yy";
                break;
            case 'F':
                out += L"yyyy-MM-dd";
                break;
            case '%':
                out += L"%";
                break;
            default:
                break;
        }
    }
    return out;
}

// The user's LC_TIME locale comes from the environment (the "" name); the C locale is tried if
// that fails, and the defaults stay if both fail. Only the short picture is read from the locale,
// and an empty result keeps the default.
Pictures fromLocale() {
    Pictures p;
    locale_t loc = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!loc) loc = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (!loc) return p;
    std::wstring shortDate = pictureOf(::nl_langinfo_l(D_FMT, loc));
    if (!shortDate.empty()) p.shortDate = shortDate;
    ::freelocale(loc);
    return p;
}

const bool registered =
    (hoststate::registerReset(5, [](const hoststate::Config&) { pictures() = fromLocale(); }), true);

const wchar_t* const kDays[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonths[] = {L"January",   L"February", L"March",    L"April",
                                  L"May",       L"June",     L"July",     L"August",
                                  L"September", L"October",  L"November", L"December"};

// Pads with zeros on the left to at least `digits` and never cuts, e.g. (7,2) gives "07" and
// (123,2) gives "123".
std::wstring number(int value, int digits) {
    std::wstring s = std::to_wstring(value);
    while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), L'0');
    return s;
}

// timegm and gmtime_r compute the weekday, 0 for Sunday, matching the order of kDays.
int weekday(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    std::time_t when = ::timegm(&t);
    std::tm out{};
    ::gmtime_r(&when, &out);
    return out.tm_wday;
}

// Accepts years 1601 to 30827. February's table entry is 29 and is cut to 28 outside leap years:
// 1900 is not leap (divisible by 100, not by 400), 2000 is.
bool validDate(const SYSTEMTIME& d) {
    static const int kDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.wYear < 1601 || d.wYear > 30827 || d.wMonth < 1 || d.wMonth > 12 || d.wDay < 1)
        return false;
    bool leap = (d.wYear % 4 == 0 && d.wYear % 100 != 0) || d.wYear % 400 == 0;
    int limit = d.wMonth == 2 && !leap ? 28 : kDaysIn[d.wMonth - 1];
    return d.wDay <= limit;
}

std::wstring format(const std::wstring& picture, const SYSTEMTIME& d) {
    std::wstring out;
    for (std::size_t i = 0; i < picture.size();) {
        wchar_t c = picture[i];
        // A quote opens literal text up to the next quote; an unclosed quote runs to the end. The
        // quotes themselves are not written.
        if (c == L'\'') {
            std::size_t close = picture.find(L'\'', i + 1);
            if (close == std::wstring::npos) close = picture.size();
            out += picture.substr(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        // A field is a run of one repeated letter, so "d", "dd" and "dddd" differ only in run
        // length.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        if (c == L'd') {
            if (run == 1)
                out += std::to_wstring(d.wDay);
            else if (run == 2)
                out += number(d.wDay, 2);
            else {
                // Three or more d give the weekday name, cut to its first three letters for
                // exactly three.
                std::wstring name = kDays[weekday(d.wYear, d.wMonth, d.wDay)];
                out += run == 3 ? name.substr(0, 3) : name;
            }
        } else if (c == L'M') {
            if (run == 1)
                out += std::to_wstring(d.wMonth);
            else if (run == 2)
                out += number(d.wMonth, 2);
            else {
                std::wstring name = kMonths[d.wMonth - 1];
                out += run == 3 ? name.substr(0, 3) : name;
            }
        } else if (c == L'y') {
            // One or two y both take the year modulo 100, e.g. 1999 gives "99"; one y drops the
            // leading zero, so 2005 gives "5". Three or more y give at least four digits.
            if (run <= 2)
                out += number(d.wYear % 100, run == 1 ? 1 : 2);
            else
                out += number(d.wYear, 4);
        } else {
            // Any other character, letters included, is copied as many times as it repeats.
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

}  // namespace

void setDatePictures(const std::wstring& shortDate, const std::wstring& longDate) {
    pictures().shortDate = shortDate;
    pictures().longDate = longDate;
}

std::wstring shortDatePicture() {
    return pictures().shortDate;
}

}  // namespace mdlx::win

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR dateStr,
                   int cchDate) {
    // A size of 0 with a null buffer is accepted: it asks only for the length.
    if (mdlx::fault::shouldFail("GetDateFormatW") || cchDate < 0 || (cchDate > 0 && !dateStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Only year, month and day are set, from the argument or from today's local date; the other
    // fields do not affect the text.
    SYSTEMTIME when{};
    if (date) {
        when = *date;
    } else {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        ::localtime_r(&now, &t);
        when.wYear = static_cast<WORD>(t.tm_year + 1900);
        when.wMonth = static_cast<WORD>(t.tm_mon + 1);
        when.wDay = static_cast<WORD>(t.tm_mday);
    }
    if (!mdlx::win::validDate(when)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const mdlx::win::Pictures& p = mdlx::win::pictures();
    // An explicit format wins over the flags; otherwise DATE_LONGDATE chooses the long picture and
    // anything else the short one.
    std::wstring picture = format ? format : (flags & DATE_LONGDATE) ? p.longDate : p.shortDate;
    std::wstring text = mdlx::win::format(picture, when);
    // The count includes the terminating null, e.g. a text of 8 characters answers 9.
    int needed = static_cast<int>(text.size()) + 1;
    if (cchDate == 0) return needed;
    // A buffer that is too small receives nothing.
    if (needed > cchDate) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), dateStr);
    dateStr[text.size()] = L'\0';
    return needed;
}

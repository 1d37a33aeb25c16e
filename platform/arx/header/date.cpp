// Julian day numbers to and from the Gregorian calendar.
#include "arx/header/date.h"

#include <cmath>

AcDbDate::AcDbDate(double julian) {
    // floor, unlike truncation, keeps the fraction in [0, 1) for negative values too: -1.25 gives
    // day -2 and fraction 0.75.
    double d = std::floor(julian);
    day_ = static_cast<std::int32_t>(d);
    fraction_ = julian - d;
}

void AcDbDate::getDate(short& month, short& day, short& year) const {
    // The civil-from-days conversion for the proleptic Gregorian calendar.
    long long a = static_cast<long long>(day_) + 32044;
    // Months are counted from March (m = 0), so January and February fall in the year before. The
    // m / 10 terms move them back. Traced: day 2451545 gives a = 2483589, b = 67, c = 36465, d =
    // 99, e = 306, m = 10, which is 1 January 2000.
    long long b = (4 * a + 3) / 146097;
    long long c = a - 146097 * b / 4;
    long long d = (4 * c + 3) / 1461;
    long long e = c - 1461 * d / 4;
    long long m = (5 * e + 2) / 153;
    day = static_cast<short>(e - (153 * m + 2) / 5 + 1);
    month = static_cast<short>(m + 3 - 12 * (m / 10));
    year = static_cast<short>(100 * b + d - 4800 + m / 10);
}

void AcDbDate::setDate(int month, int day, int year) {
    // a is 1 for January and February and 0 otherwise, which shifts those months to the end of the
    // previous year. For example, setDate(1, 1, 2000) yields day 2451545, the inverse of getDate.
    long long a = (14 - month) / 12;
    long long y = year + 4800 - a;
    long long m = month + 12 * a - 3;
    day_ = static_cast<std::int32_t>(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 -
                                     32045);
}

void AcDbDate::getTime(short& hour, short& min, short& sec, short& msec) const {
    // A fraction that rounds to a whole day is held at 23:59:59.999, because the day number is not
    // carried.
    long long ms = std::llround(fraction_ * 86400000.0);
    if (ms >= 86400000) ms = 86399999;
    hour = static_cast<short>(ms / 3600000);
    min = static_cast<short>(ms / 60000 % 60);
    sec = static_cast<short>(ms / 1000 % 60);
    msec = static_cast<short>(ms % 1000);
}

void AcDbDate::setTime(int hour, int min, int sec, int msec) {
    // The parts are not range-checked, so hour 25 gives a fraction above 1.
    fraction_ = ((hour * 60.0 + min) * 60.0 + sec + msec / 1000.0) / 86400.0;
}

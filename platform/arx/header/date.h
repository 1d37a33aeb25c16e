// AcDbDate: a date and time as the drawing header keeps them (Julian day and fraction).
//
// Header dates are stored as a Julian date: the day number before the point, the time of
// day as a fraction after it. Durations (tdindwg, tdusrtimer) use the same form with the
// day count as the day number.
#pragma once

#include <cstdint>

class AcDbDate {
public:
    AcDbDate() = default;
    // Ours: from the header's number form (day.fraction).
    explicit AcDbDate(double julian);

    std::int32_t julianDay() const { return day_; }
    // The time of day as a fraction of the day, 0 <= f < 1.
    double julianFraction() const { return fraction_; }
    void setJulianDay(std::int32_t day) { day_ = day; }
    void setJulianFraction(double fraction) { fraction_ = fraction; }
    void setJulianDate(std::int32_t day, std::int32_t msec) {
        day_ = day;
        fraction_ = msec / 86400000.0;
    }
    // The Gregorian calendar date and the time of day.
    void getDate(short& month, short& day, short& year) const;
    void getTime(short& hour, short& min, short& sec, short& msec) const;
    void setDate(int month, int day, int year);
    void setTime(int hour, int min, int sec, int msec);
    // Ours: the header's number form.
    double julian() const { return day_ + fraction_; }

    bool operator==(const AcDbDate& o) const { return day_ == o.day_ && fraction_ == o.fraction_; }
    bool operator!=(const AcDbDate& o) const { return !(*this == o); }
    bool operator>(const AcDbDate& o) const {
        return day_ > o.day_ || (day_ == o.day_ && fraction_ > o.fraction_);
    }
    bool operator<(const AcDbDate& o) const { return o > *this; }

private:
    std::int32_t day_ = 0;
    double fraction_ = 0.0;
};

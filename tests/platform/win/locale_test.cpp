// GetDateFormatW: the pictures, the user's short date, buffer sizes and failures.
#include "win/locale_internal.h"

#include <gtest/gtest.h>

#include "core/fault.h"
#include "core/host_state.h"

namespace mdlx::test {
namespace {

class LocaleTest : public ::testing::Test {
protected:
    // Each test starts from a default host, so date pictures set by one test do not carry into the
    // next; the C-locale short date below depends on this.
    void SetUp() override { hoststate::resetHost(hoststate::Config{}); }
    SYSTEMTIME date(int y, int m, int d) {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(y);
        t.wMonth = static_cast<WORD>(m);
        t.wDay = static_cast<WORD>(d);
        return t;
    }
    // Returns "failed" whenever the call returns zero, so a failure is never mistaken for text
    // left in the buffer.
    std::wstring format(const SYSTEMTIME& t, const wchar_t* picture, DWORD flags = 0) {
        wchar_t out[50] = L"?";
        int n = GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, out, 50);
        return n > 0 ? out : L"failed";
    }
};

TEST_F(LocaleTest, Pictures) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"dd/MM/yyyy", L"01/04/2017"},
        {L"M/d/yy", L"4/1/17"},
        {L"dddd d MMMM", L"Saturday 1 April"},
        {L"ddd MMM", L"Sat Apr"},
        {L"'day' d", L"day 1"},
    };
    // Every picture is applied to 1 April 2017, a Saturday.
    for (auto& [picture, text] : cases) EXPECT_EQ(format(date(2017, 4, 1), picture), text);
}

TEST_F(LocaleTest, TheUsersShortDateComesFromTheLocaleAndCanBeSet) {
    // The C locale's date format.
    EXPECT_EQ(format(date(2017, 4, 1), nullptr, DATE_SHORTDATE), L"04/01/17");
    // A null picture with DATE_SHORTDATE or DATE_LONGDATE uses these two pictures.
    win::setDatePictures(L"d.M.yyyy", L"d MMMM yyyy");
    EXPECT_EQ(format(date(2017, 4, 1), nullptr, DATE_SHORTDATE), L"1.4.2017");
    EXPECT_EQ(format(date(2017, 4, 1), nullptr, DATE_LONGDATE), L"1 April 2017");
}

TEST_F(LocaleTest, SizesAndFailures) {
    SYSTEMTIME t = date(2017, 4, 1);
    // A zero size asks only for the length: the ten characters of "01/04/2017" plus the terminator
    // make 11.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, L"dd/MM/yyyy", nullptr, 0), 11);
    wchar_t small[5];
    // Five characters cannot hold the result, so the call returns 0.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, L"dd/MM/yyyy", small, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // 2017 is no leap year, so 29 February is rejected, while in 2016 it formats.
    EXPECT_EQ(format(date(2017, 2, 29), L"d"), L"failed");
    EXPECT_EQ(format(date(2016, 2, 29), L"d"), L"29");
    // The armed point fails the next call even for a valid date.
    fault::arm("GetDateFormatW");
    EXPECT_EQ(format(t, L"d"), L"failed");
}

}  // namespace
}  // namespace mdlx::test

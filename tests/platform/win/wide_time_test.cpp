// wcsftime with the Windows '#' forms, and the 64-bit time conversions' range rules.
#include <cerrno>

#include "core/fault.h"
#include "core/text.h"
#include "platform/win/win_fixture.h"
#include "win/crt_stdio.h"

namespace mdlx::test {
namespace {

// Formats one fixed instant with wcsftime in the plain and '#' forms and compares each text with
// the expected one, then checks a too-small buffer and an out-of-range month, and last the 64-bit
// gmtime, localtime, mktime and time calls inside and outside the range they accept. Every struct
// tm here comes from kSaturdayEvening through utcOf, so the expected texts are UTC fields. These
// are plain TESTs without a TearDown, so the test that arms a fault must disarm it itself.
constexpr __time64_t kSaturdayEvening = 1797110113;  // 2026-12-12 21:15:13 UTC

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that return
// void.
struct tm utcOf(__time64_t t) {
    struct tm result;
    EXPECT_EQ(_gmtime64_s(&result, &t), 0);
    return result;
}

std::wstring format(const wchar_t* f, const struct tm& t) {
    wchar_t buffer[128];
    size_t n = wcsftime(buffer, 128, f, &t);
    return std::wstring(buffer, n);
}

TEST(WideTime, ConversionsAndLongForms) {
    const struct tm t = utcOf(kSaturdayEvening);
    // Taking 21 hours off turns 21:15:13 into 00:15:13 of the same day, and seven days more lands
    // on the Saturday before, so both instants share a weekday while hour and day of month differ
    // and show leading zeros for the '#' forms to drop.
    const struct tm early = utcOf(kSaturdayEvening - 7 * 86400 - 21 * 3600);  // Dec 5, 00:15:13
    // Worked values: hour 21 prints as 09 PM under %I %p, and %j prints tm_yday 345 plus one, 346.
    const std::pair<std::wstring, const wchar_t*> cases[] = {
        {format(L"%#c", t), L"Saturday, December 12, 2026, 21:15:13"},
        {format(L"%#x", t), L"Saturday, December 12, 2026"},
        {format(L"%#c", early), L"Saturday, December 5, 2026, 00:15:13"},
        {format(L"%c", t), L"12/12/26 21:15:13"},
        {format(L"%x|%X", early), L"12/05/26|00:15:13"},
        {format(L"%a %A %b %B", t), L"Sat Saturday Dec December"},
        {format(L"%d.%m.%Y %H:%M:%S", early), L"05.12.2026 00:15:13"},
        {format(L"%#d.%#m.%#H", early), L"5.12.0"},
        {format(L"%I %p %j %y %w", t), L"09 PM 346 26 6"},
        {format(L"%U %W %V", t), L"49 49 50"},
        {format(L"%F %T %%", t), L"2026-12-12 21:15:13 %"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(WideTime, TooSmallBufferGivesZero) {
    const struct tm t = utcOf(kSaturdayEvening);
    wchar_t small[10];
    // The long form does not fit in ten characters, so wcsftime returns 0 rather than a truncated
    // count.
    EXPECT_EQ(wcsftime(small, 10, L"%#c", &t), 0u);
    EXPECT_STREQ(small, L"");
    // "21:15" is five characters and fits together with its terminator.
    EXPECT_EQ(wcsftime(small, 10, L"%H:%M", &t), 5u);
    struct tm bad = t;
    // tm_mon runs from 0 to 11, so 12 is out of range and %m is expected to yield nothing.
    bad.tm_mon = 12;
    EXPECT_EQ(wcsftime(small, 10, L"%m", &bad), 0u);
}

TEST(WideTime, SixtyFourBitConversionsCheckTheWindowsRange) {
    const struct tm t = utcOf(kSaturdayEvening);
    // tm_year counts from 1900 and tm_yday from 0, so 2026 is 126 and December 12 is day 345.
    EXPECT_EQ(t.tm_year, 126);
    EXPECT_EQ(t.tm_yday, 345);
    EXPECT_EQ(t.tm_wday, 6);

    struct tm local;
    ASSERT_EQ(_localtime64_s(&local, &kSaturdayEvening), 0);
    struct tm copy = local;
    EXPECT_EQ(_mktime64(&copy), kSaturdayEvening);
    ASSERT_NE(_localtime64(&kSaturdayEvening), nullptr);

    // One value below zero and one far above the instants the conversions accept; each must fail
    // with EINVAL and leave the result's fields at -1.
    const __time64_t outside[] = {-1, 32535216000LL};
    for (__time64_t when : outside) {
        struct tm r;
        EXPECT_EQ(_localtime64_s(&r, &when), EINVAL);
        EXPECT_EQ(r.tm_year, -1);
        EXPECT_EQ(_gmtime64_s(&r, &when), EINVAL);
        EXPECT_EQ(_localtime64(&when), nullptr);
    }
    __time64_t now = 0;
    const __time64_t returned = _time64(&now);
    EXPECT_EQ(returned, now);
    // A loose lower bound: ten years of 365 days before the constant, ignoring leap days.
    EXPECT_GT(now, kSaturdayEvening - 10LL * 365 * 86400);

    // The armed fault makes the next _localtime64_s fail although its input is valid; disarming
    // right after keeps the fault from reaching later tests.
    fault::arm("_localtime64_s");
    struct tm r;
    EXPECT_EQ(_localtime64_s(&r, &kSaturdayEvening), EINVAL);
    fault::disarmAll();
}

}  // namespace
}  // namespace mdlx::test

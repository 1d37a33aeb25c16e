// CString: formatting with the wide rules and the editing calls the modules use.
#include "mfc/cstring.h"

#include <gtest/gtest.h>

namespace {

// The mixed conversions show that %s follows the wide rules here: %s takes a wchar_t pointer, %hs
// a narrow char pointer, and %c a wchar_t.
TEST(CStringTest, FormatTakesWideStringsForPercentS) {
    CString s;
    s.Format(L"%s has %d open drawings, %hs %c", L"Host", 5, "narrow", L'x');
    EXPECT_EQ(s, L"Host has 5 open drawings, narrow x");
    s.AppendFormat(L" %.3f", 0.5);
    EXPECT_EQ(s, L"Host has 5 open drawings, narrow x 0.500");
    CString path(L"C:\\jobs\\");
    CString line;
    // The explicit cast passes a wide pointer through the variadic list, which is what %s reads.
    line.Format(L"notepad %s", static_cast<const wchar_t*>(path + L"MDLX_SUM.TXT"));
    EXPECT_EQ(line, L"notepad C:\\jobs\\MDLX_SUM.TXT");
}

TEST(CStringTest, EditingCalls) {
    // Trim removes the two leading and two trailing spaces, leaving the 15 characters of
    // C:\dwg\plan.DWG. The later offsets count from that string, so the first backslash sits at 2
    // and the last at 6.
    CString s(L"  C:\\dwg\\plan.DWG  ");
    s.Trim();
    EXPECT_EQ(s.GetLength(), 15);
    EXPECT_EQ(s.Left(2), L"C:");
    EXPECT_EQ(s.Right(3), L"DWG");
    EXPECT_EQ(s.Mid(3, 3), L"dwg");
    // A start past the end gives an empty string instead of failing.
    EXPECT_EQ(s.Mid(40), L"");
    EXPECT_EQ(s.Find(L'\\'), 2);
    EXPECT_EQ(s.ReverseFind(L'\\'), 6);
    EXPECT_EQ(s.Find(L"plan"), 7);
    EXPECT_EQ(s.Find(L"none"), -1);
    CString upper = s;
    upper.MakeUpper();
    EXPECT_EQ(upper, L"C:\\DWG\\PLAN.DWG");
    EXPECT_EQ(upper.CompareNoCase(s), 0);
    EXPECT_NE(upper.Compare(s), 0);
    EXPECT_EQ(s.Replace(L"\\", L"/"), 2);
    EXPECT_EQ(s, L"C:/dwg/plan.DWG");
    CString dir(L"C:\\dwg\\\\");
    dir.TrimRight(L'\\');
    EXPECT_EQ(dir, L"C:\\dwg");
    // pos carries the scan position from one Tokenize call to the next. The call after the last
    // token sets it to -1, which is how a caller's loop knows to stop.
    int pos = 0;
    CString words(L"OUN OCH ODL");
    EXPECT_EQ(words.Tokenize(L" ", pos), L"OUN");
    EXPECT_EQ(words.Tokenize(L" ", pos), L"OCH");
    EXPECT_EQ(words.Tokenize(L" ", pos), L"ODL");
    words.Tokenize(L" ", pos);
    EXPECT_EQ(pos, -1);
}

TEST(CStringTest, BufferAccess) {
    CString s;
    wchar_t* buf = s.GetBuffer(10);
    buf[0] = L'a';
    buf[1] = L'b';
    buf[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"ab");
    EXPECT_EQ(s.GetLength(), 2);
    const wchar_t* raw = s;
    EXPECT_STREQ(raw, L"ab");
    EXPECT_TRUE(CString().IsEmpty());
    // The narrow constructor reads its bytes as UTF-8, so the two-byte sequence becomes the single
    // character U+00E9.
    EXPECT_EQ(CString("utf8 \xc3\xa9"), L"utf8 \u00e9");
}

}  // namespace

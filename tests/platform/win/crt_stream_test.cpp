// Streams opened with _wfopen: text mode turns "\n" into CR LF and back, binary mode keeps
// bytes, positions and the usual stdio calls work, and failures give the Windows errno.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/fault.h"
#include "platform/win/win_fixture.h"
#include "win/crt_stdio.h"

namespace mdlx::test {
namespace {

class StreamTest : public WinTest {
protected:
    // Everything a stream opened with `mode` delivers, read with fgetc.
    static std::string readAll(const wchar_t* path, const wchar_t* mode) {
        // EXPECT_NE rather than ASSERT_NE, since gtest's ASSERT macros only work in functions
        // returning void; on failure the empty result makes the caller's comparison fail as well.
        FILE* f = _wfopen(path, mode);
        EXPECT_NE(f, nullptr);
        if (!f) return {};
        std::string text;
        // c stays an int so EOF is told apart from a byte of 0xFF; reading byte by byte puts every
        // character through the mode's translation.
        for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        std::fclose(f);
        return text;
    }
};

TEST_F(StreamTest, WrittenBytesDependOnTheMode) {
    struct Case {
        const wchar_t* mode;
        std::string written;
        std::string onDisk;
    };
    // "w+" is text mode too: only the "\n" grows to CR LF and the CR written before it stays,
    // giving "x\r\r\n"; "ccs=UTF-8" keeps the same newline translation for these ASCII bytes.
    const Case cases[] = {
        {L"w", "a\nb\n", "a\r\nb\r\n"},    {L"wt", "\n\n", "\r\n\r\n"},
        {L"wb", "a\nb\r\n", "a\nb\r\n"},   {L"w+", "x\r\n", "x\r\r\n"},
        {L"w, ccs=UTF-8", "q\n", "q\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written));
        FILE* f = _wfopen(L"C:\\out.txt", c.mode);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(c.written.data(), 1, c.written.size(), f), c.written.size());
        // The stream is closed before readFile so its buffered bytes are on disk.
        EXPECT_EQ(std::fclose(f), 0);
        EXPECT_EQ(readFile(onC("out.txt")), c.onDisk);
    }
}

TEST_F(StreamTest, ReadBytesDependOnTheMode) {
    // Reading in text mode collapses only a CR directly followed by LF; a lone CR, even a trailing
    // one, and a lone LF come through unchanged, while "rb" returns the disk bytes as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"x\r\ry\r\n\r", "x\r\ry\n\r"},
        {"\r", "\r"},
        {"\n\r\n", "\n\n"},
        {"", ""},
    };
    for (const auto& [disk, text] : cases) {
        SCOPED_TRACE(disk);
        writeFile(onC("in.txt"), disk);
        EXPECT_EQ(readAll(L"C:\\in.txt", L"r"), text);
        EXPECT_EQ(readAll(L"C:\\in.txt", L"rt"), text);
        EXPECT_EQ(readAll(L"C:\\in.txt", L"rb"), disk);
    }
}

TEST_F(StreamTest, LongTextRoundTripsAcrossBufferBoundaries) {
    std::string text;
    // Lines of 0 to 96 copies of a cycling letter, ended by "\n", until the text reaches 70000
    // characters.
    for (int i = 0; text.size() < 70000; ++i) text += std::string(i % 97, 'a' + i % 26) + "\n";
    FILE* f = _wfopen(L"C:\\long.txt", L"w");
    ASSERT_NE(f, nullptr);
    for (char c : text) std::fputc(c, f);
    std::fclose(f);
    std::string disk;
    for (char c : text) disk += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(readFile(onC("long.txt")), disk);

    f = _wfopen(L"C:\\long.txt", L"rt");
    ASSERT_NE(f, nullptr);
    // Ten bytes more than the text are requested, so fread stops at end of file with exactly
    // text.size() characters, fewer than the file's bytes since each CR LF reads as one "\n", and
    // feof is then set.
    std::vector<char> back(text.size() + 10);
    EXPECT_EQ(std::fread(back.data(), 1, back.size(), f), text.size());
    EXPECT_TRUE(std::feof(f));
    std::fclose(f);
    EXPECT_EQ(std::string(back.data(), text.size()), text);
}

TEST_F(StreamTest, AppendSeekTellAndUpdate) {
    writeFile(onC("a.txt"), "x\r\n");
    // Append mode writes at the end in text mode: the existing "x\r\n" stays and "y\n" becomes
    // "y\r\n".
    FILE* f = _wfopen(L"C:\\a.txt", L"a");
    ASSERT_NE(f, nullptr);
    std::fputs("y\n", f);
    std::fclose(f);
    EXPECT_EQ(readFile(onC("a.txt")), "x\r\ny\r\n");

    // A binary record: written, measured, read back.
    const double record[6] = {1, 2, 3, 4, 5, 6};
    f = _wfopen(L"C:\\ext.dat", L"wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(record, sizeof record, 1, f), 1u);
    // Six doubles, 48 bytes as expected here; ftell counts them before any flush.
    EXPECT_EQ(std::ftell(f), 48);
    std::fclose(f);
    double back[6] = {};
    f = _wfopen(L"C:\\ext.dat", L"rb");
    ASSERT_NE(f, nullptr);
    // Offset 16 skips two doubles, so the four read are 3, 4, 5 and 6.
    ASSERT_EQ(std::fseek(f, 16, SEEK_SET), 0);
    EXPECT_EQ(std::fread(back, sizeof(double), 4, f), 4u);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[3], 6);
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f), 48);
    std::fclose(f);

    // Text update: read a line, go back to the start, overwrite.
    writeFile(onC("u.txt"), "ab\r\ncd\r\n");
    f = _wfopen(L"C:\\u.txt", L"r+");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // The seek between reading and writing on an update stream is required by C stdio; "Z\n" then
    // becomes "Z\r\n" over the old "ab\r", leaving the old "\n" before "cd\r\n".
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    std::fputs("Z\n", f);
    std::fclose(f);
    EXPECT_EQ(readFile(onC("u.txt")), "Z\r\n\ncd\r\n");
}

TEST_F(StreamTest, TextPositionsCountTheFileBytes) {
    FILE* f = _wfopen(L"C:\\t.txt", L"w");
    ASSERT_NE(f, nullptr);
    std::fputs("ab\ncd\n", f);
    // ftell in text mode counts file bytes: "ab\ncd\n" is 8 bytes once each "\n" is CR LF, even
    // before a flush.
    EXPECT_EQ(std::ftell(f), 8);  // "ab\r\ncd\r\n", still in the stream's buffer
    std::fflush(f);
    EXPECT_EQ(std::ftell(f), 8);
    std::fputs("e\n", f);
    // "e\n" adds 3 bytes, 8 + 3 = 11.
    EXPECT_EQ(std::ftell(f), 11);
    std::fclose(f);

    f = _wfopen(L"C:\\t.txt", L"r");
    ASSERT_NE(f, nullptr);
    char line[16];
    // Each line is 2 characters plus CR LF on disk, the last one "e" plus CR LF, so the positions
    // after each fgets are 4, 8 and 11.
    const long ends[] = {4, 8, 11};
    for (long end : ends) {
        ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
        EXPECT_EQ(std::ftell(f), end);
    }
    // Back to a remembered position.
    ASSERT_EQ(std::fseek(f, 4, SEEK_SET), 0);
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "cd\n");
    std::fclose(f);

    f = _wfopen(L"C:\\t.txt", L"a");
    ASSERT_NE(f, nullptr);
    std::fputs("f\n", f);
    // Appending "f\n" to the 11-byte file adds 3 bytes, and ftell reports 14.
    EXPECT_EQ(std::ftell(f), 14);
    std::fclose(f);
}

TEST_F(StreamTest, OpenFailures) {
    std::filesystem::create_directories(onC("dir"));
    writeFile(onC("ro.txt"), "x");
    chmod(onC("ro.txt").c_str(), 0444);
    writeFile(onC("there.txt"), "x");
    struct Case {
        const wchar_t* path;
        const wchar_t* mode;
        int error;
    };
    // A directory or a read-only file opened for writing or update gives EACCES, an unknown mode
    // letter EINVAL, "wx" on an existing file EEXIST, and a missing file, parent or drive ENOENT.
    const Case cases[] = {
        {L"C:\\missing.txt", L"r", ENOENT}, {L"C:\\nodir\\x.txt", L"w", ENOENT},
        {L"Q:\\x.txt", L"w", ENOENT},       {L"C:\\dir", L"r", EACCES},
        {L"C:\\ro.txt", L"w", EACCES},      {L"C:\\ro.txt", L"r+", EACCES},
        {L"C:\\x.txt", L"z", EINVAL},       {L"C:\\there.txt", L"wx", EEXIST},
    };
    for (const auto& c : cases) {
        errno = 0;
        FILE* f = _wfopen(c.path, c.mode);
        EXPECT_EQ(f, nullptr);
        // A stream opened by mistake is closed so the failed expectation does not leave it open.
        if (f) std::fclose(f);
        EXPECT_EQ(errno, c.error);
    }
    FILE* f = _wfopen(L"C:\\ro.txt", L"r");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The refused "wx" open left there.txt as it was.
    EXPECT_EQ(readFile(onC("there.txt")), "x");
}

TEST_F(StreamTest, FaultInjectionFailsTheOpen) {
    // With a count of 2 only the second open fails; the third, through _wfopen_s, returns 0 and a
    // stream again.
    fault::arm("_wfopen", 2);
    FILE* first = _wfopen(L"C:\\f.txt", L"w");
    ASSERT_NE(first, nullptr);
    std::fclose(first);
    errno = 0;
    EXPECT_EQ(_wfopen(L"C:\\f.txt", L"w"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    FILE* third = nullptr;
    EXPECT_EQ(_wfopen_s(&third, L"C:\\f.txt", L"r"), 0);
    ASSERT_NE(third, nullptr);
    std::fclose(third);
}

TEST_F(StreamTest, FaultInjectionFailsTheWideCalls) {
    FILE* f = _wfopen(L"C:\\r.txt", L"w+");
    ASSERT_NE(f, nullptr);
    struct tm t {};
    t.tm_mday = 1;
    wchar_t buffer[32] = L"x";
    int value = 0;
    // Each case arms its point, makes one call and checks that call's own failure result: a
    // negative count, WEOF, EOF, 0, or -1 with swprintf also emptying the buffer.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"fwprintf", [&] { return fwprintf(f, L"%d", 1) < 0; }},
        {"swprintf", [&] { return swprintf(buffer, 32, L"%d", 1) == -1 && buffer[0] == 0; }},
        {"fputws", [&] { return fputws(L"x", f) < 0; }},
        {"fputwc", [&] { return fputwc(L'x', f) == WEOF; }},
        {"fwscanf", [&] { return fwscanf(f, L"%d", &value) == EOF; }},
        {"swscanf", [&] { return swscanf(L"5", L"%d", &value) == EOF; }},
        {"wcsftime", [&] { return wcsftime(buffer, 32, L"%Y", &t) == 0; }},
    };
    for (const auto& [point, fails] : cases) {
        SCOPED_TRACE(point);
        fault::arm(point);
        EXPECT_TRUE(fails());
        EXPECT_EQ(fault::fired(point), 1);
    }
    // No point is armed now; since every armed write failed without output, this line is all the
    // file will hold, and 2 wide characters are written.
    EXPECT_EQ(fwprintf(f, L"%d\n", 7), 2);
    fault::arm("fclose");
    EXPECT_EQ(std::fclose(f), EOF);
    // Even with fclose armed to return EOF, the line reached the disk as "7\r\n".
    EXPECT_EQ(readFile(onC("r.txt")), "7\r\n");
}

}  // namespace
}  // namespace mdlx::test

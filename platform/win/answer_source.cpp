// Answer sources: lines given in advance, and a person typing at a terminal.
#include "win/answer_source.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "core/text.h"

namespace mdlx::win {

const wchar_t* const kEscLine = L"\x1b";

// ---- Lines given in advance ----

LineAnswers::LineAnswers(std::vector<std::wstring> lines) : lines_(std::move(lines)) {}

namespace {

bool skipped(const std::wstring& line) {
    std::size_t first = line.find_first_not_of(L" \t");
    return first == std::wstring::npos || line[first] == L'#';
}

}  // namespace

std::optional<std::wstring> LineAnswers::readLine(const std::wstring&) {
    while (next_ < lines_.size()) {
        const std::wstring& line = lines_[next_++];
        if (!skipped(line)) return line;
    }
    return std::nullopt;
}

std::size_t LineAnswers::unused() const {
    std::size_t n = 0;
    for (std::size_t i = next_; i < lines_.size(); ++i)
        if (!skipped(lines_[i])) ++n;
    return n;
}

std::shared_ptr<LineAnswers> answersFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::wstring> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(wide(line));
    }
    if (in.bad()) return nullptr;
    return std::make_shared<LineAnswers>(std::move(lines));
}

// ---- The terminal ----

namespace {

// The terminal's mode while a line is read, restored by a signal that ends the process.
struct termios savedMode;
int modeFd = -1;

void restoreAndRaise(int sig) {
    if (modeFd >= 0) tcsetattr(modeFd, TCSANOW, &savedMode);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Raw mode for one line: no line discipline, no echo, no signals from the keyboard (Ctrl-C
// is read as Esc), one byte at a time.
class RawMode {
public:
    explicit RawMode(int fd) : fd_(fd) {
        if (tcgetattr(fd, &savedMode) != 0) return;
        struct termios raw = savedMode;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        modeFd = fd;
        struct sigaction on {};
        on.sa_handler = restoreAndRaise;
        sigaction(SIGTERM, &on, &oldTerm_);
        sigaction(SIGHUP, &on, &oldHup_);
        active_ = tcsetattr(fd, TCSANOW, &raw) == 0;
    }
    ~RawMode() {
        if (modeFd < 0) return;
        tcsetattr(fd_, TCSANOW, &savedMode);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGHUP, &oldHup_, nullptr);
        modeFd = -1;
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    bool active() const { return active_; }

private:
    int fd_;
    bool active_ = false;
    struct sigaction oldTerm_ {};
    struct sigaction oldHup_ {};
};

void put(int fd, const std::string& text) {
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// One byte, or -1 at the end of the input.
int getByte(int fd) {
    unsigned char c = 0;
    for (;;) {
        ssize_t n = ::read(fd, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

bool byteWaiting(int fd, int milliseconds) {
    struct pollfd p {};
    p.fd = fd;
    p.events = POLLIN;
    return ::poll(&p, 1, milliseconds) > 0 && (p.revents & POLLIN);
}

}  // namespace

TerminalAnswers::TerminalAnswers(int in, int out) : in_(in), out_(out) {}

std::optional<std::wstring> TerminalAnswers::readLine(const std::wstring& prompt) {
    // Raw mode before the prompt: a key pressed once the prompt shows must not meet the line
    // discipline, which would take a Ctrl-D at an empty line as its own end-of-file mark and
    // leave nothing for this read to see.
    RawMode mode(in_);
    put(out_, utf8(prompt));
    // Without raw mode (not a terminal after all) the line discipline echoes and edits.
    const int echo = mode.active() ? out_ : -1;
    std::string line;
    for (;;) {
        int c = pending_;
        pending_ = -1;
        if (c < 0) c = getByte(in_);
        if (c < 0 || (c == 0x04 && line.empty())) {  // end of input, Ctrl-D
            put(echo, "\r\n");
            return std::nullopt;
        }
        if (c == '\n' || c == '\r') {
            put(echo, "\r\n");
            return wide(line);
        }
        if (c == 0x03) {  // Ctrl-C
            put(echo, "^C\r\n");
            return std::wstring(kEscLine);
        }
        if (c == 0x1b) {
            // A key that sends a sequence (arrows, function keys) begins with Esc too; the
            // sequence follows at once and is passed over.
            if (byteWaiting(in_, 50)) {
                int next = getByte(in_);
                if (next == '[' || next == 'O') {
                    int b = getByte(in_);
                    while (next == '[' && b >= 0x20 && b < 0x40) b = getByte(in_);
                    continue;
                }
                pending_ = next;  // Esc, then the first key of the next line
            }
            put(echo, "\r\n");
            return std::wstring(kEscLine);
        }
        if (c == 0x7f || c == 0x08) {  // Backspace: one character, however many bytes
            if (line.empty()) continue;
            while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                line.pop_back();
            if (!line.empty()) line.pop_back();
            put(echo, "\b \b");
            continue;
        }
        if (c == 0x15) {  // Ctrl-U: the whole line
            line.clear();
            put(echo, "\r\x1b[K" + utf8(prompt));
            continue;
        }
        if (c == '\t') c = ' ';
        if (c < 0x20) continue;
        line += static_cast<char>(c);
        put(echo, std::string(1, static_cast<char>(c)));
    }
}

}  // namespace mdlx::win

// Where a person's answers come from: lines typed on a terminal, or lines of a file given in
// advance. The scripted user (mfc/user.h) asks an answer source whenever a dialog or picker
// opens that no script answers; mfc/answer_dialog.h reads the lines as actions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mdlx::win {

// The line that stands for the Esc key (a terminal gives it when Esc or Ctrl-C is pressed).
extern const wchar_t* const kEscLine;

class AnswerSource {
public:
    virtual ~AnswerSource() = default;
    // The next line, without its line end; nullopt at the end of the input. A terminal shows
    // `prompt` first and waits for the person.
    virtual std::optional<std::wstring> readLine(const std::wstring& prompt) = 0;
    // A person types the lines as they go (the lines are seen as typed); a file's lines are
    // written to the transcript as they are used.
    virtual bool interactive() const = 0;
};

// Lines given in advance (an answers file, a test). Blank lines and lines starting with #
// are skipped.
class LineAnswers : public AnswerSource {
public:
    explicit LineAnswers(std::vector<std::wstring> lines);
    std::optional<std::wstring> readLine(const std::wstring& prompt) override;
    bool interactive() const override { return false; }
    // Lines never asked for.
    std::size_t unused() const;

private:
    std::vector<std::wstring> lines_;
    std::size_t next_ = 0;
};

// The lines of a UTF-8 text file (CR LF or LF line ends); null when it cannot be read.
std::shared_ptr<LineAnswers> answersFromFile(const std::string& path);

// The person at the terminal on file descriptor `in` (a terminal). Each line is edited in
// the terminal's raw mode, so that Esc and Ctrl-C answer at once (kEscLine) and Ctrl-D on an
// empty line ends the input; Backspace and Ctrl-U edit. The prompt and the typed text go to
// `out`. The terminal's mode is restored after each line, also when the process is ended by
// SIGTERM or SIGHUP while waiting.
class TerminalAnswers : public AnswerSource {
public:
    TerminalAnswers(int in, int out);
    std::optional<std::wstring> readLine(const std::wstring& prompt) override;
    bool interactive() const override { return true; }

private:
    int in_;
    int out_;
    int pending_ = -1;  // a byte read after Esc that begins the next line
};

}  // namespace mdlx::win

// The scripted user: the person in front of the headless windows.
//
// Tests and the host program tell the user in advance what to do; the platform asks it
// whenever a person would act:
//  - a modal dialog opens: the first queued script for its template id (or for any dialog,
//    id 0) runs with a DialogView, through which it reads controls and acts as a person can
//    (type, click, check, choose a radio button, press Enter, Esc or F1). Each action runs
//    the dialog's handlers at once. When the script ends and the dialog is still open the
//    user presses Esc; with no script at all the user presses Esc (or Enter, see
//    setUnscriptedDialogs).
//  - a message box: the next queued answer, or else the box's default button.
//  - a file, folder or colour picker: the next queued answer of that picker, or else Cancel.
//  - a shown modeless window changes: every matching change script runs with the window
//    and the lines of the change, and may act on it (press Cancel in the tenth step).
//  - the host looks at the keyboard (PeekMessageW, acedUsrBrk): the keys queued with
//    pressKey wait there.
//  - with an answer source (a person at a terminal, an answers file; mfc/answer_source.h), a
//    dialog or picker that nothing was queued for is answered line by line from it
//    (mfc/answer_dialog.h) instead.
//
// Everything a person would see is written to the transcript: dialogs with their controls
// when they open, each action, each visible change (texts, checks, positions, what was
// painted into owner-drawn controls), message boxes with their answers, pickers, started
// programs and opened documents.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/window_messages.h"

namespace mdlx::win {

class AnswerSource;

// A dialog or window as the user sees and handles it.
class DialogView {
public:
    explicit DialogView(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    int templateId() const;
    std::wstring caption() const;
    // Still there and, for a modal dialog, not yet ended.
    bool isOpen() const;

    // Reading. A control that does not exist reads as empty, unchecked, disabled, hidden.
    bool has(int id) const;
    std::wstring text(int id) const;
    bool checked(int id) const;
    bool enabled(int id) const;
    bool visible(int id) const;
    int position(int id) const;
    int rangeLow(int id) const;
    int rangeHigh(int id) const;
    // The control that has the keyboard focus (0 when none of this window's).
    int focused() const;
    // What the last paint drew into an owner-drawn or coloured control.
    std::vector<std::wstring> drawing(int id) const;

    // Acting. Each answers false (and notes why in the transcript) when a person could not
    // do it: the window is closed, the control is missing, disabled or hidden.
    // Clicks into the edit and replaces its text; what exceeds the edit's limit is not typed.
    bool type(int id, const std::wstring& text);
    bool click(int id);
    // Clicks the check box when it is not already in the wanted state.
    bool check(int id, bool on = true);
    bool choose(int radioId);
    // Puts the keyboard focus on a control (a click into an edit, a tab to a button).
    bool focus(int id);
    bool pressEnter();
    bool pressEsc();
    bool pressF1();
    bool closeBox();

private:
    HWND window_;
};

struct MessageBoxSeen {
    HWND owner;
    std::wstring caption;
    std::wstring text;
    UINT style;
    int answer;
    // Shown while a modal dialog was open that then closed with OK: a refusal the person
    // answered by correcting what they had done.
    bool corrected = false;
};

struct FilePickerRequest {
    std::wstring title;
    std::wstring initialPath;
    std::wstring defaultExtension;
    std::wstring filter;
    bool save = false;
};

class User {
public:
    using DialogScript = std::function<void(DialogView&)>;
    using ChangeScript = std::function<void(DialogView&, const std::vector<std::wstring>&)>;

    // Scripts and answers, consumed in order.
    void onDialog(int templateId, DialogScript script);
    void onModelessChange(int templateId, ChangeScript script);  // stays until reset
    void answerMessageBox(int answer);
    void answerFilePicker(std::optional<std::wstring> path);    // nullopt: Cancel
    void answerFolderPicker(std::optional<std::wstring> path);  // nullopt: Cancel
    void answerColorPicker(std::optional<int> colorIndex);      // nullopt: Cancel
    // A key pressed while the host works, for `target` (the host's main window if null).
    void pressKey(UINT virtualKey, HWND target = nullptr);

    enum class Unscripted { PressEsc, PressEnter };
    void setUnscriptedDialogs(Unscripted what) { unscripted_ = what; }
    // Where the answers come from that no script gives (null: none, as without a person).
    // Kept until the next reset.
    void setAnswers(std::shared_ptr<AnswerSource> answers) { answers_ = std::move(answers); }
    AnswerSource* answers() const { return answers_.get(); }
    // True while the answer source is being asked: from the picture of a dialog it answers
    // until the dialog ends, and while it answers a picker.
    bool answering() const { return answering_ > 0; }

    // What the user saw.
    const std::vector<std::wstring>& transcript() const { return transcript_; }
    bool saw(const std::wstring& fragment) const;
    const std::vector<MessageBoxSeen>& messageBoxes() const { return boxes_; }
    // Queued scripts and answers nobody asked for, and change scripts that never ran, each
    // named ("dialog 141", "message box answer", ...): a test's end checks that all were used.
    std::vector<std::wstring> unusedScriptNames() const;
    int unusedScripts() const { return static_cast<int>(unusedScriptNames().size()); }
    // Called with every transcript line as it is written (the host prints them).
    void setEcho(std::function<void(const std::wstring&)> echo) { echo_ = std::move(echo); }
    // The message the host sends a modeless window when it is shown to ask whether the
    // window keeps the keyboard focus (0: none is sent). The host's layer hands it over;
    // like the echo it stays through resets.
    void setKeepFocusMessage(UINT message) { keepFocusMessage_ = message; }

    // Platform side.
    void note(const std::wstring& line);
    void runModal(HWND dialog);
    void showModeless(HWND window);
    void windowChanged(HWND top, const std::vector<std::wstring>& lines);
    int messageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);
    std::optional<std::wstring> pickFile(const FilePickerRequest& request);
    std::optional<std::wstring> pickFolder(const std::wstring& title);
    // A colour index from `low` to `high` (1 to 255: no BYLAYER or BYBLOCK); an answer
    // outside them is refused and cancels.
    std::optional<int> pickColor(int current, int low = 1, int high = 255);

    void reset();

private:
    void snapshot(HWND window, const std::wstring& head);

    struct QueuedScript {
        int templateId;
        DialogScript script;
    };
    struct ChangeWatcher {
        int templateId;
        ChangeScript script;
        bool ran = false;
    };
    std::vector<QueuedScript> dialogs_;
    std::vector<ChangeWatcher> watchers_;
    std::vector<int> boxAnswers_;
    std::vector<std::optional<std::wstring>> files_;
    std::vector<std::optional<std::wstring>> folders_;
    std::vector<std::optional<int>> colors_;
    Unscripted unscripted_ = Unscripted::PressEsc;
    std::shared_ptr<AnswerSource> answers_;
    int answering_ = 0;
    std::vector<std::wstring> transcript_;
    std::vector<MessageBoxSeen> boxes_;
    std::function<void(const std::wstring&)> echo_;
    UINT keepFocusMessage_ = 0;
};

// The host's one user, fresh at every host reset (its echo and keep-focus message stay).
User& user();

}  // namespace mdlx::win

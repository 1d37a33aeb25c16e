// The scripted user: answering dialogs, boxes and pickers, watching modeless windows, and
// the transcript of what it saw.
#include "win/user.h"

#include <algorithm>

#include "core/host_state.h"
#include "core/text.h"
#include "win/answer_dialog.h"
#include "win/message_box_internal.h"
#include "win/window_table.h"

namespace mdlx::win {
namespace {

// Registers the user's reset with the host reset during static initialisation, so each host reset
// clears scripts, answers and the transcript; the comma expression only gives the registration a
// variable to initialise.
const bool registered =
    (hoststate::registerReset(25, [](const hoststate::Config&) { user().reset(); }), true);

// Splits at each '\n' and drops every '\r', so "a\r\nb" gives {"a", "b"}; an empty text gives one
// empty line, and a trailing newline gives a trailing empty line.
std::vector<std::wstring> splitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != L'\r') {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// Only the icon bits of the style choose the suffix, which carries its own leading space for the
// message box heading; a style without a known icon adds nothing.
const wchar_t* iconName(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONERROR:
            return L" error";
        case MB_ICONQUESTION:
            return L" question";
        case MB_ICONWARNING:
            return L" warning";
        case MB_ICONINFORMATION:
            return L" information";
        default:
            return L"";
    }
}

// The kinds handed to clickButton; every other kind is clicked with raw mouse messages in click.
bool isButton(const Window& w) {
    return w.kind == WindowKind::PushButton || w.kind == WindowKind::CheckBox ||
           w.kind == WindowKind::RadioButton || w.kind == WindowKind::OwnerDraw;
}

}  // namespace

// Created on first use and shared by all callers for the life of the program.
User& user() {
    static User u;
    return u;
}

// ---- DialogView: reading ----

int DialogView::templateId() const {
    // Every reader looks the handle up afresh, because a handler may have destroyed the window
    // since the view was made; a gone window reads as 0 or empty.
    Window* w = findWindow(window_);
    return w ? w->templateId : 0;
}

std::wstring DialogView::caption() const {
    Window* w = findWindow(window_);
    return w ? w->text : L"";
}

bool DialogView::isOpen() const {
    Window* w = findWindow(window_);
    return w && !w->ended && w->visible;
}

bool DialogView::has(int id) const {
    return childById(window_, id) != nullptr;
}

std::wstring DialogView::text(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c ? c->text : L"";
}

bool DialogView::checked(int id) const {
    Window* c = findWindow(childById(window_, id));
    // Only check state 1 counts as checked; any other value reads as unchecked.
    return c && c->check == 1;
}

bool DialogView::enabled(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c && c->enabled;
}

bool DialogView::visible(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c && c->visible;
}

int DialogView::position(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c ? c->pos : 0;
}

int DialogView::rangeLow(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c ? c->low : 0;
}

int DialogView::rangeHigh(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c ? c->high : 0;
}

int DialogView::focused() const {
    Window* f = findWindow(focusWindow());
    // Only a direct child of this window counts; focus on another window, or on a grandchild,
    // reads as 0.
    return f && f->parent == window_ ? f->id : 0;
}

std::vector<std::wstring> DialogView::drawing(int id) const {
    Window* c = findWindow(childById(window_, id));
    return c ? c->drawing : std::vector<std::wstring>{};
}

// ---- DialogView: acting ----

namespace {

// The control a person can act on, or null with the reason noted.
Window* reachable(HWND dialog, int id, const std::wstring& action) {
    // The tests run in this order and only the first failing one is reported, so a hidden and
    // disabled control is refused as hidden.
    Window* d = findWindow(dialog);
    std::wstring why;
    Window* c = nullptr;
    if (!d || d->ended || !d->visible) {
        why = L"the window is closed";
    } else if (!(c = findWindow(childById(dialog, id)))) {
        why = L"no such control";
    } else if (!c->visible) {
        why = L"hidden";
    } else if (!c->enabled) {
        why = L"disabled";
    }
    if (why.empty()) return c;
    // The refusal is written with the full action text, so the transcript shows what was tried as
    // well as why it failed.
    user().note(L"> " + action + L" (refused: " + why + L")");
    return nullptr;
}

// The window-wide keys and the close box need only an open window, not a reachable control.
bool windowOpen(HWND dialog, const std::wstring& action) {
    Window* d = findWindow(dialog);
    if (d && !d->ended && d->visible) return true;
    user().note(L"> " + action + L" (refused: the window is closed)");
    return false;
}

}  // namespace

bool DialogView::type(int id, const std::wstring& text) {
    std::wstring action = L"type " + std::to_wstring(id) + L" " + quoted(text);
    Window* c = reachable(window_, id, action);
    if (!c) return false;
    if (c->kind != WindowKind::Edit || (c->style & ES_READONLY)) {
        user().note(L"> " + action + L" (refused: not an edit field)");
        return false;
    }
    // A negative limit is clamped to 0, so nothing is typed; with limit 3, typing "hello" sets
    // "hel" and notes that the text was cut.
    std::wstring typed = text.substr(0, static_cast<std::size_t>(std::max(0, c->limit)));
    // The action is noted before focus moves, so lines written by the handlers appear after it.
    user().note(L"> " + action + (typed.size() < text.size() ? L" (cut at the limit)" : L""));
    HWND h = c->handle;
    CallScope scope;
    moveFocus(h);
    // Moving the focus runs handlers that may destroy the edit, hence the second lookup before its
    // text is replaced.
    if (findWindow(h)) SetWindowTextW(h, typed.c_str());
    return true;
}

bool DialogView::click(int id) {
    // The label is read before the reachability check, so even a refused click names the control's
    // text.
    Window* c0 = findWindow(childById(window_, id));
    std::wstring action =
        L"click " + std::to_wstring(id) + (c0 ? L" " + quoted(c0->text) : std::wstring());
    Window* c = reachable(window_, id, action);
    if (!c) return false;
    user().note(L"> " + action);
    HWND h = c->handle;
    CallScope scope;
    if (isButton(*c)) {
        clickButton(h);
    } else {
        dispatchMessage(h, WM_LBUTTONDOWN, 0, 0);
        dispatchMessage(h, WM_LBUTTONUP, 0, 0);
        // The mouse handlers may have destroyed the control, so it is looked up again before a
        // notifying static sends STN_CLICKED to its parent.
        Window* again = findWindow(h);
        if (again && again->kind == WindowKind::Static && (again->style & SS_NOTIFY))
            dispatchMessage(again->parent, WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(id), STN_CLICKED),
                            reinterpret_cast<LPARAM>(h));
    }
    return true;
}

bool DialogView::check(int id, bool on) {
    Window* c = findWindow(childById(window_, id));
    // Skips only a check box already in the wanted state; anything else, including a radio button
    // or a missing control, goes through click, which may refuse it.
    if (c && c->kind == WindowKind::CheckBox && (c->check == 1) == on) return true;
    return click(id);
}

bool DialogView::choose(int radioId) {
    return click(radioId);
}

bool DialogView::focus(int id) {
    Window* c = reachable(window_, id, L"focus " + std::to_wstring(id));
    if (!c) return false;
    user().note(L"> focus " + std::to_wstring(id));
    SetFocus(c->handle);
    return true;
}

bool DialogView::pressEnter() {
    if (!windowOpen(window_, L"Enter")) return false;
    user().note(L"> Enter");
    CallScope scope;
    Window* f = findWindow(focusWindow());
    // A focused push button of this dialog wins over the default button.
    if (f && f->parent == window_ && f->kind == WindowKind::PushButton) {
        clickButton(f->handle);
        return true;
    }
    int defId = LOWORD(static_cast<std::uintptr_t>(SendMessageW(window_, DM_GETDEFID, 0, 0)));
    HWND button = childById(window_, defId);
    Window* b = findWindow(button);
    // A disabled or hidden default button swallows Enter but still answers true; when no control
    // has the default id, the command is sent anyway with a null control handle.
    if (b && (!b->enabled || !b->visible)) return true;  // nothing happens
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(defId), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

bool DialogView::pressEsc() {
    if (!windowOpen(window_, L"Esc")) return false;
    user().note(L"> Esc");
    // IDCANCEL is sent even when the dialog has no Cancel control; the control handle is then
    // null.
    SendMessageW(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(childById(window_, IDCANCEL)));
    return true;
}

bool DialogView::pressF1() {
    if (!windowOpen(window_, L"F1")) return false;
    user().note(L"> F1");
    HWND target = window_;
    // Value-initialised, so iCtrlId stays 0 when the focus is outside this dialog and the help
    // goes to the dialog itself.
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    Window* f = findWindow(focusWindow());
    // Any focused window under this top-level window counts, not only direct children, and it
    // receives the WM_HELP message itself.
    if (f && topLevelOf(f->handle) == window_) {
        target = f->handle;
        info.iCtrlId = f->id;
        info.hItemHandle = f->handle;
    } else {
        info.hItemHandle = window_;
    }
    SendMessageW(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

bool DialogView::closeBox() {
    if (!windowOpen(window_, L"close box")) return false;
    user().note(L"> close box");
    SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

// ---- User ----

void User::onDialog(int templateId, DialogScript script) {
    // Appended to the back; runModal takes the first match in queue order and removes it.
    dialogs_.push_back({templateId, std::move(script)});
}

void User::onModelessChange(int templateId, ChangeScript script) {
    watchers_.push_back({templateId, std::move(script)});
}

void User::answerMessageBox(int answer) {
    boxAnswers_.push_back(answer);
}
void User::answerFilePicker(std::optional<std::wstring> path) {
    files_.push_back(std::move(path));
}
void User::answerFolderPicker(std::optional<std::wstring> path) {
    folders_.push_back(std::move(path));
}
void User::answerColorPicker(std::optional<int> colorIndex) {
    colors_.push_back(colorIndex);
}

void User::pressKey(UINT virtualKey, HWND target) {
    // The key is only queued as WM_KEYDOWN; the host sees it when it next reads its messages. Only
    // Esc, Enter and F1 get names, other keys are shown by number.
    if (!target) target = mainFrame();
    MSG msg{};
    msg.hwnd = target;
    msg.message = WM_KEYDOWN;
    msg.wParam = virtualKey;
    queueMessage(msg);
    std::wstring name = virtualKey == VK_ESCAPE   ? L"Esc"
                        : virtualKey == VK_RETURN ? L"Enter"
                        : virtualKey == VK_F1     ? L"F1"
                                                  : L"key " + std::to_wstring(virtualKey);
    note(L"> " + name + L" (pressed while the host works)");
}

// A substring match against each transcript line, not a whole-line comparison.
bool User::saw(const std::wstring& fragment) const {
    return std::any_of(transcript_.begin(), transcript_.end(), [&](const std::wstring& l) {
        return l.find(fragment) != std::wstring::npos;
    });
}

// Consumed dialog scripts and answers are already removed from their queues, so whatever is left
// is unused; change scripts stay queued and count only while their ran flag is false.
std::vector<std::wstring> User::unusedScriptNames() const {
    std::vector<std::wstring> names;
    for (const QueuedScript& d : dialogs_)
        names.push_back(d.templateId ? L"dialog " + std::to_wstring(d.templateId) : L"any dialog");
    for (const ChangeWatcher& w : watchers_)
        if (!w.ran) names.push_back(L"changes of window " + std::to_wstring(w.templateId));
    for (int answer : boxAnswers_)
        names.push_back(L"message box answer " + std::wstring(win::answerName(answer)));
    names.insert(names.end(), files_.size(), L"file picker answer");
    names.insert(names.end(), folders_.size(), L"folder picker answer");
    names.insert(names.end(), colors_.size(), L"colour picker answer");
    return names;
}

void User::note(const std::wstring& line) {
    transcript_.push_back(line);
    // The echo sees each line after it is stored, in the same order.
    if (echo_) echo_(line);
}

void User::snapshot(HWND window, const std::wstring& head) {
    Window* w = findWindow(window);
    // A vanished window writes no heading and no controls.
    if (!w) return;
    note(head);
    for (HWND c : w->children)
        if (Window* cw = findWindow(c)) note(L"  " + describeControl(*cw));
    // Setting shown is what lets windowChanged pass later changes of this window on to the change
    // scripts.
    w->shown = true;
    invalidate(*w);
}

void User::runModal(HWND dialog) {
    // Call scopes are suspended for the whole dialog and resumed on every exit, the early return
    // included.
    int depth = suspendCallScopes();
    Window* w = findWindow(dialog);
    if (!w) {
        resumeCallScopes(depth);
        return;
    }
    int id = w->templateId;
    DialogScript script;
    // The first entry that names this template or 0 wins, so an earlier any-dialog script catches
    // the dialog before a later script made for it.
    auto it = std::find_if(dialogs_.begin(), dialogs_.end(), [&](const QueuedScript& q) {
        return q.templateId == id || q.templateId == 0;
    });
    if (it != dialogs_.end()) {
        script = std::move(it->script);
        dialogs_.erase(it);
    }
    // The person answers what no script does, from the moment they see the dialog.
    std::shared_ptr<AnswerSource> person = script ? nullptr : answers_;
    if (person) ++answering_;
    // Remembers how many message boxes existed, so only those shown while this dialog was open can
    // be marked corrected.
    const std::size_t boxesBefore = boxes_.size();
    {
        // The snapshot is written inside its own scope, which closes before any script runs.
        CallScope scope;  // paints the dialog when the snapshot is written
        snapshot(dialog, L"[dialog " + std::to_wstring(id) + L" " + quoted(w->text) + L"]");
    }
    DialogView view(dialog);
    if (script) {
        script(view);
    } else if (person) {
        answerDialog(view, *person);
    } else if (unscripted_ == Unscripted::PressEnter) {
        view.pressEnter();
    }
    // Whatever ran, the user then presses Esc; a dialog that still stays open is forced to end
    // with IDCANCEL.
    if (view.isOpen()) view.pressEsc();
    if (view.isOpen()) {
        note(L"  (the dialog does not close on Esc; it is closed with Cancel)");
        if (Window* still = findWindow(dialog)) {
            still->ended = true;
            still->result = IDCANCEL;
        }
    }
    if (person) --answering_;
    // An OK result marks each message box shown during this dialog as corrected.
    if (Window* ended = findWindow(dialog); ended && ended->result == IDOK)
        for (std::size_t i = boxesBefore; i < boxes_.size(); ++i) boxes_[i].corrected = true;
    resumeCallScopes(depth);
}

void User::showModeless(HWND window) {
    Window* w = findWindow(window);
    if (!w) return;
    // Modeless windows get a snapshot too, which marks them shown for the change scripts.
    snapshot(window, L"[window " + std::to_wstring(w->templateId) + L" " + quoted(w->text) + L"]");
    // The host asks a shown window whether it keeps the keyboard focus.
    if (keepFocusMessage_ != 0 && SendMessageW(window, keepFocusMessage_, 0, 0))
        note(L"  [" + std::to_wstring(w->templateId) + L"] keeps the focus");
}

void User::windowChanged(HWND top, const std::vector<std::wstring>& lines) {
    for (auto& l : lines) note(l);
    Window* w = findWindow(top);
    // The change lines are always written; the scripts run only for a shown, non-modal window.
    if (!w || w->modal || !w->shown) return;
    int id = w->templateId;
    // The loop runs over a copy, so watchers added by a script wait for the next change.
    auto watchers = watchers_;  // a script may add watchers
    for (std::size_t i = 0; i < watchers.size(); ++i) {
        if (watchers[i].templateId != id && watchers[i].templateId != 0) continue;
        // A script may destroy the window; the remaining watchers are then skipped.
        if (!findWindow(top)) break;
        // The index guard covers a queue that shrank during an earlier script, such as through a
        // reset.
        if (i < watchers_.size()) watchers_[i].ran = true;
        DialogView view(top);
        watchers[i].script(view, lines);
    }
}

int User::messageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                     UINT style) {
    int depth = suspendCallScopes();
    note(L"[message box " + quoted(caption) + iconName(style) + L"]");
    for (auto& line : splitLines(text)) note(L"  | " + line);
    int buttons[4];
    int n = win::buttonsOf(style, buttons);
    // The default-button bits select an index: MB_DEFBUTTON2 gives index 1, and an index past the
    // box's buttons falls back to the first.
    int defIndex = static_cast<int>((style & MB_DEFMASK) >> 8);
    int answer = buttons[defIndex < n ? defIndex : 0];
    // A queued answer is consumed even when the box lacks that button; the default then stands and
    // the mismatch is noted.
    if (!boxAnswers_.empty()) {
        int wanted = boxAnswers_.front();
        boxAnswers_.erase(boxAnswers_.begin());
        if (std::find(buttons, buttons + n, wanted) != buttons + n)
            answer = wanted;
        else
            note(L"  (the box has no " + std::wstring(win::answerName(wanted)) + L" button)");
    }
    note(L"> " + std::wstring(win::answerName(answer)));
    boxes_.push_back({owner, caption, text, style, answer});
    resumeCallScopes(depth);
    return answer;
}

namespace {

// Takes the first queued answer, or asks `person` (who is then answering) when none is
// queued; nullopt (Cancel) without either.
template <typename T, typename Ask>
std::optional<T> takeAnswer(std::vector<std::optional<T>>& queue,
                            const std::shared_ptr<AnswerSource>& person, int& answering,
                            const std::function<void()>& title, Ask ask) {
    // A queued answer is preferred over the source; with neither, the title is still written and
    // the result is Cancel.
    if (!queue.empty() || !person) {
        title();
        if (queue.empty()) return std::nullopt;
        std::optional<T> answer = queue.front();
        queue.erase(queue.begin());
        return answer;
    }
    // answering is raised before the title is written, so an echo of the title line already sees
    // the source answering.
    std::shared_ptr<AnswerSource> keep = person;  // a reset while asking keeps it alive
    ++answering;
    title();
    std::optional<T> answer = ask(*keep);
    --answering;
    return answer;
}

}  // namespace

std::optional<std::wstring> User::pickFile(const FilePickerRequest& request) {
    int depth = suspendCallScopes();  // what happened before the picker is seen first
    std::optional<std::wstring> answer = takeAnswer(
        files_, answers_, answering_,
        [&] {
            // The initial path is mentioned only when it is non-empty.
            note(L"[file picker " + quoted(request.title) +
                 (request.initialPath.empty() ? L"" : L" at " + quoted(request.initialPath)) +
                 L"]");
        },
        [](AnswerSource& person) { return answerPathPicker(person, L"file"); });
    note(answer ? L"> choose " + quoted(*answer) : L"> Cancel");
    resumeCallScopes(depth);
    return answer;
}

std::optional<std::wstring> User::pickFolder(const std::wstring& title) {
    int depth = suspendCallScopes();  // what happened before the picker is seen first
    std::optional<std::wstring> answer = takeAnswer(
        folders_, answers_, answering_, [&] { note(L"[folder picker " + quoted(title) + L"]"); },
        [](AnswerSource& person) { return answerPathPicker(person, L"folder"); });
    note(answer ? L"> choose " + quoted(*answer) : L"> Cancel");
    resumeCallScopes(depth);
    return answer;
}

std::optional<int> User::pickColor(int current, int low, int high) {
    int depth = suspendCallScopes();  // what happened before the picker is seen first
    const bool queued = !colors_.empty();
    std::optional<int> answer = takeAnswer(
        colors_, answers_, answering_,
        [&] { note(L"[colour picker at " + std::to_wstring(current) + L"]"); },
        [&](AnswerSource& person) { return win::answerColorPicker(person, current, low, high); });
    // Only queued answers are checked here; the source is asked with low and high itself. A queued
    // 300 with high 255 is noted and becomes Cancel.
    if (queued && answer && (*answer < low || *answer > high)) {
        note(L"  (the colour dialog has no colour " + std::to_wstring(*answer) + L")");
        answer.reset();
    }
    note(answer ? L"> choose " + std::to_wstring(*answer) : L"> Cancel");
    resumeCallScopes(depth);
    return answer;
}

// The echo and the keep-focus message survive the reset; unscripted dialogs go back to Esc.
void User::reset() {
    dialogs_.clear();
    watchers_.clear();
    boxAnswers_.clear();
    files_.clear();
    folders_.clear();
    colors_.clear();
    unscripted_ = Unscripted::PressEsc;
    answers_.reset();
    answering_ = 0;
    transcript_.clear();
    boxes_.clear();
}

}  // namespace mdlx::win

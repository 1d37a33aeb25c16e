// Lines as actions on a dialog, and the answers to pickers.
#include "win/answer_dialog.h"

#include <cwctype>
#include <vector>

#include "core/text.h"
#include "win/paths.h"
#include "win/window_messages.h"
#include "win/window_table.h"

namespace mdlx::win {
namespace {

// Only spaces and tabs are trimmed. An all-blank string gives "".
std::wstring trim(const std::wstring& s) {
    std::size_t a = s.find_first_not_of(L" \t");
    if (a == std::wstring::npos) return L"";
    std::size_t b = s.find_last_not_of(L" \t");
    return s.substr(a, b - a + 1);
}

std::wstring lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

// A label as a person reads it: without the mnemonic's &, ignoring case, blanks around it
// and a trailing colon.
std::wstring plain(const std::wstring& text) {
    std::wstring out;
    // "&&" keeps one literal &; a single & (the mnemonic) is dropped. "&Save && Exit:" gives "save
    // & exit".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    out = trim(out);
    while (!out.empty() && out.back() == L':') out.pop_back();
    return lower(trim(out));
}

// An empty string is not all digits, so an empty name never matches an id.
bool allDigits(const std::wstring& s) {
    if (s.empty()) return false;
    for (wchar_t c : s)
        if (c < L'0' || c > L'9') return false;
    return true;
}

enum Act { Type, Check, Choose, Press, Focus };

bool pressable(const Window& w) {
    return w.kind == WindowKind::PushButton || w.kind == WindowKind::CheckBox ||
           w.kind == WindowKind::RadioButton || w.kind == WindowKind::OwnerDraw;
}

// Focus accepts anything pressable and edit fields too.
bool fits(const Window& w, Act act) {
    switch (act) {
        case Type:
            return w.kind == WindowKind::Edit;
        case Check:
            return w.kind == WindowKind::CheckBox;
        case Choose:
            return w.kind == WindowKind::RadioButton;
        case Press:
            return pressable(w);
        case Focus:
            return pressable(w) || w.kind == WindowKind::Edit;
    }
    return false;
}

const wchar_t* kindName(const Window& w) {
    switch (w.kind) {
        case WindowKind::PushButton:
            return L"button";
        case WindowKind::CheckBox:
            return L"check box";
        case WindowKind::RadioButton:
            return L"radio button";
        case WindowKind::OwnerDraw:
            return L"swatch";
        case WindowKind::Edit:
            return L"edit field";
        default:
            return L"label";
    }
}

// The controls a person can name, each with the labels that name it.
struct Named {
    Window* window;
    std::vector<std::wstring> labels;  // plain
    std::wstring shown;                // the first label as it reads, without the &
};

// The same & rule as plain, but keeping case and colons; it gives the label help shows.
std::wstring withoutAmpersand(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && !(i + 1 < text.size() && text[i + 1] == L'&')) continue;
        if (text[i] == L'&') ++i;
        out += text[i];
    }
    return trim(out);
}

// The children are walked in the dialog's order. An edit field is named by the static just before
// it. A swatch is named by the static just after it and then by its own text, so that label comes
// first. Pressables are named by their own text. Other controls are left out. A listed control may
// end up with no labels, and then only its id names it.
std::vector<Named> namedControls(HWND dialog) {
    std::vector<Named> out;
    Window* d = findWindow(dialog);
    if (!d) return out;
    std::vector<Window*> kids;
    for (HWND h : d->children)
        if (Window* w = findWindow(h)) kids.push_back(w);
    auto isLabel = [](const Window* w) { return w && w->kind == WindowKind::Static; };
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Window* w = kids[i];
        Named n{w, {}, L""};
        auto add = [&](const std::wstring& text) {
            // A text whose plain form is empty adds no label.
            if (plain(text).empty()) return;
            n.labels.push_back(plain(text));
            if (n.shown.empty()) n.shown = withoutAmpersand(text);
        };
        if (w->kind == WindowKind::Edit) {
            if (i > 0 && isLabel(kids[i - 1])) add(kids[i - 1]->text);
        } else if (w->kind == WindowKind::OwnerDraw) {
            if (i + 1 < kids.size() && isLabel(kids[i + 1])) add(kids[i + 1]->text);
            add(w->text);
        } else if (pressable(*w)) {
            add(w->text);
        } else {
            continue;
        }
        out.push_back(n);
    }
    return out;
}

// The controls `name` can mean for `act`.
std::vector<Window*> resolve(HWND dialog, const std::wstring& name, Act act) {
    std::vector<Window*> found;
    const std::wstring key = plain(name);
    for (const Named& n : namedControls(dialog)) {
        if (!fits(*n.window, act)) continue;
        // A name of digits matches the control's id, and also any label equal to those digits.
        bool match = allDigits(key) ? std::to_wstring(n.window->id) == key : false;
        for (const std::wstring& l : n.labels) match = match || l == key;
        if (match) found.push_back(n.window);
    }
    return found;
}

void tell(const std::wstring& text) {
    user().note(L"  (" + text + L")");
}

// The one control `name` means, or null after telling the person why there is none.
Window* single(HWND dialog, const std::wstring& name, Act act, bool quiet = false) {
    // Only a single match counts. quiet suppresses the messages so that the caller can try another
    // reading of the line.
    std::vector<Window*> found = resolve(dialog, name, act);
    if (found.size() == 1) return found[0];
    if (quiet) return nullptr;
    if (found.empty()) {
        // Indexed by Act, so these words must keep the order Type, Check, Choose, Press, Focus.
        static const wchar_t* const what[] = {L"edit field", L"check box", L"radio button",
                                              L"button", L"control"};
        tell(L"no " + std::wstring(what[act]) + L" \"" + trim(name) +
             L"\" here; type help for what you can do");
        return nullptr;
    }
    // Three matches read "3, 5 and 7"; two read "3 and 5".
    std::wstring ids;
    for (std::size_t i = 0; i < found.size(); ++i)
        ids +=
            (i ? (i + 1 == found.size() ? L" and " : L", ") : L"") + std::to_wstring(found[i]->id);
    tell(L"\"" + trim(name) + L"\" names " + ids + L"; give the id");
    return nullptr;
}

void help(HWND dialog) {
    user().note(L"  What you can do (name a control by its id or its label, without the &):");
    // A label that names this control alone, else the id (with the label as a reminder).
    auto unique = [&](const Named& n, Act act) {
        if (n.shown.empty()) return std::to_wstring(n.window->id);
        if (resolve(dialog, n.shown, act).size() == 1) return n.shown;
        return std::to_wstring(n.window->id) + L" (" + n.shown + L")";
    };
    for (const Named& n : namedControls(dialog)) {
        const Window& w = *n.window;
        std::wstring how;
        if (w.kind == WindowKind::Edit) {
            how = unique(n, Type) + L" = VALUE";
        } else if (w.kind == WindowKind::CheckBox) {
            how = L"check " + unique(n, Check) + L" / uncheck ...";
        } else if (w.kind == WindowKind::RadioButton) {
            how = L"choose " + unique(n, Choose);
        } else {
            how = L"press " + unique(n, Press);
        }
        std::wstring state = L"    " + how + L"  ";
        // Padding to 44 characters lines up the kind and id column; a longer line just keeps its
        // two spaces.
        if (state.size() < 44) state.resize(44, L' ');
        state += std::wstring(kindName(w)) + L" " + std::to_wstring(w.id);
        if (w.kind == WindowKind::Edit) state += L", now \"" + w.text + L"\"";
        if (w.kind == WindowKind::CheckBox) state += w.check ? L", checked" : L", not checked";
        if (w.kind == WindowKind::RadioButton && w.check) state += L", chosen";
        if (!w.enabled) state += L" (disabled)";
        if (!w.visible) state += L" (hidden)";
        user().note(state);
    }
    user().note(
        L"    enter / esc / f1                        press that key (esc: Cancel; so "
        L"do Ctrl-C and the end of input)");
    user().note(L"    help                                    this list");
}

// Does one line; false when it named nothing that could be done.
void act(DialogView& view, const std::wstring& line) {
    const HWND dialog = view.handle();
    const std::wstring text = trim(line);
    const std::wstring key = lower(text);
    if (text == kEscLine || key == L"esc" || key == L"escape") {
        view.pressEsc();
        return;
    }
    if (key == L"help" || key == L"?") {
        help(dialog);
        return;
    }
    if (key == L"enter") {
        view.pressEnter();
        return;
    }
    if (key == L"f1") {
        view.pressF1();
        return;
    }
    // Any line with '=' types into an edit field. A leading "type " on the name is dropped and
    // surrounding quotes come off the value: type Name = "a b" puts a b into the field labelled
    // Name.
    const std::size_t eq = text.find(L'=');
    if (eq != std::wstring::npos) {
        std::wstring name = trim(text.substr(0, eq));
        if (lower(name).rfind(L"type ", 0) == 0) name = trim(name.substr(5));
        std::wstring value = trim(text.substr(eq + 1));
        if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
            value = value.substr(1, value.size() - 2);
        if (Window* w = single(dialog, name, Type)) view.type(w->id, value);
        return;
    }
    struct Verb {
        const wchar_t* word;
        Act act;
    };
    static const Verb verbs[] = {{L"check ", Check},   {L"uncheck ", Check}, {L"choose ", Choose},
                                 {L"select ", Choose}, {L"press ", Press},   {L"click ", Press},
                                 {L"focus ", Focus}};
    for (const Verb& v : verbs) {
        const std::wstring word = v.word;
        if (key.rfind(word, 0) != 0) continue;
        // The name is cut from the trimmed text, not the lowered key; plain lowers it anyway when
        // matching.
        const std::wstring name = text.substr(word.size());
        // First a quiet try with the verb's own act. If that fails and the whole line names one
        // pressable, break falls through to the click below. So "Check for updates" presses that
        // button when no check box is called "for updates".
        Window* w = single(dialog, name, v.act, /*quiet=*/true);
        // "Check for updates" may be a button's own label.
        if (!w && single(dialog, text, Press, true)) break;
        // Repeated aloud, so the person is told what was missing or ambiguous.
        if (!w) w = single(dialog, name, v.act);
        if (!w) return;
        if (word == L"uncheck ")
            view.check(w->id, false);
        else if (word == L"check ")
            view.check(w->id, true);
        else if (v.act == Focus)
            view.focus(w->id);
        else
            view.click(w->id);
        return;
    }
    // A line with no known verb is taken as the label or id of something to press.
    if (Window* w = single(dialog, text, Press)) view.click(w->id);
}

std::wstring pickerLine(AnswerSource& source, const std::wstring& prompt) {
    for (;;) {
        std::optional<std::wstring> line = source.readLine(prompt);
        // End of input, the Esc line, cancel and esc all give "", which the pickers take as
        // cancelling; blank lines ask again.
        if (!line || *line == kEscLine) return L"";
        std::wstring text = trim(*line);
        if (text.empty()) continue;
        if (!source.interactive()) user().note(L"< " + text);
        std::wstring key = lower(text);
        if (key == L"cancel" || key == L"esc" || key == L"escape") return L"";
        // A leading "choose " is accepted and dropped, as in dialogs.
        if (key.rfind(L"choose ", 0) == 0) text = trim(text.substr(7));
        return text;
    }
}

}  // namespace

void answerDialog(DialogView& view, AnswerSource& source) {
    if (source.interactive()) user().note(L"  (type help for what you can do here; Esc cancels)");
    // The prompt carries the template id, for example "[101]> ".
    const std::wstring prompt = L"[" + std::to_wstring(view.templateId()) + L"]> ";
    while (view.isOpen()) {
        std::optional<std::wstring> line = source.readLine(prompt);
        // End of input leaves the dialog as it is and returns.
        if (!line) {
            user().note(L"  (end of the answers)");
            return;  // the user presses Esc
        }
        if (trim(*line).empty()) continue;
        // Without a person typing, each answer is echoed so that the log shows it, except the Esc
        // line.
        if (!source.interactive() && *line != kEscLine) user().note(L"< " + trim(*line));
        act(view, *line);
    }
}

std::optional<std::wstring> answerPathPicker(AnswerSource& source, const std::wstring& what) {
    if (source.interactive())
        user().note(L"  (type the " + what + L"'s path; cancel or Esc cancels)");
    const std::wstring text = pickerLine(source, L"path> ");
    if (text.empty()) return std::nullopt;
    // A person on this system types its own paths; the host works with Windows paths.
    if (text.size() >= 2 && text[1] == L':') return text;
    std::wstring windows = win::toWindows(utf8(text));
    // When no host drive holds the path, the typed text is still returned after the note.
    if (windows.empty()) {
        user().note(L"  (" + text + L" lies on no drive of the host)");
        return text;
    }
    return windows;
}

std::optional<int> answerColorPicker(AnswerSource& source, int current, int low, int high) {
    const std::wstring range = std::to_wstring(low) + L" to " + std::to_wstring(high);
    if (source.interactive())
        user().note(L"  (type a colour index from " + range + L", now " + std::to_wstring(current) +
                    L"; cancel or Esc cancels)");
    for (;;) {
        const std::wstring text = pickerLine(source, L"colour> ");
        if (text.empty()) return std::nullopt;
        // At most three digits, so stoi cannot overflow. Text that is not digits or is out of
        // range brings a note and another prompt; only a cancel ends the loop without an index.
        if (allDigits(text) && text.size() <= 3) {
            int index = std::stoi(text);
            if (index >= low && index <= high) return index;
        }
        user().note(L"  (the colour dialog offers the indexes " + range + L", not " + text + L")");
    }
}

}  // namespace mdlx::win

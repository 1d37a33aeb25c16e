// The host's command line running queued strings: AutoLISP expressions, built-in
// commands and the commands modules registered.
#include "arx/documents/command_queue.h"

#include <cwctype>
#include <string>
#include <vector>

#include "arx/documents/document_access.h"
#include "arx/documents/documents_internal.h"
#include "arx/editor/command_line.h"
#include "arx/editor/command_stack_internal.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/view/view_commands.h"
#include "core/host_state.h"
#include "core/text.h"

namespace mdlx::arx::commandQueue {
namespace {

// Stays empty until setLispEvaluator installs one; evaluate() then falls back to defaultEvaluate.
LispEvaluator& evaluator() {
    static LispEvaluator e;
    return e;
}

// Reads the text of one parenthesised expression starting at text[pos] == '('; false when
// the parentheses never close.
bool readExpression(const std::wstring& text, std::size_t& pos, std::wstring& expr) {
    // pos must point at '('. Parentheses inside a string literal are skipped, and so is any
    // character after a backslash in one. So in (princ "a)\"(") only the last ')' closes. On
    // success pos ends one past the closing ')'. On failure it ends at text.size().
    std::size_t start = pos;
    int depth = 0;
    bool inString = false;
    for (; pos < text.size(); ++pos) {
        wchar_t c = text[pos];
        if (inString) {
            if (c == L'\\' && pos + 1 < text.size()) {
                ++pos;
            } else if (c == L'"') {
                inString = false;
            }
            continue;
        }
        if (c == L'"') inString = true;
        if (c == L'(') ++depth;
        if (c == L')' && --depth == 0) {
            ++pos;
            expr = text.substr(start, pos - start);
            return true;
        }
    }
    return false;
}

// The default evaluator: (name arg ...) with texts, numbers, nil and T as arguments.
struct Reader {
    // Holds a reference to the text, so a Reader must not outlive the string it reads.
    const std::wstring& s;
    std::size_t i = 0;
    void blanks() {
        while (i < s.size() && std::iswspace(s[i])) ++i;
    }
    // Reads up to a blank, a parenthesis or a quote. It returns false, without moving i, when the
    // next character is one of those stops.
    bool atom(std::wstring& out) {
        std::size_t b = i;
        while (i < s.size() && !std::iswspace(s[i]) && s[i] != L'(' && s[i] != L')' && s[i] != L'"')
            ++i;
        out = s.substr(b, i - b);
        return !out.empty();
    }
};

// The caller guarantees r.i is in range. Inside a string, \n and \t become a line end and a tab;
// any other escaped character is taken as it is, so \" gives ". A string that never closes is an
// error.
resbuf* argument(Reader& r, std::wstring* error) {
    if (r.s[r.i] == L'"') {
        std::wstring text;
        for (++r.i; r.i < r.s.size() && r.s[r.i] != L'"'; ++r.i) {
            wchar_t c = r.s[r.i];
            if (c == L'\\' && r.i + 1 < r.s.size()) {
                c = r.s[++r.i];
                if (c == L'n') c = L'\n';
                if (c == L't') c = L'\t';
            }
            text += c;
        }
        if (r.i >= r.s.size()) {
            *error = L"malformed string on input";
            return nullptr;
        }
        ++r.i;
        resbuf* rb = acutNewRb(RTSTR);
        if (rb) rb->resval.rstring = dupText(text.c_str());
        return rb;
    }
    std::wstring word;
    if (!r.atom(word)) {
        *error = L"bad argument type";
        return nullptr;
    }
    std::wstring upper = upperAscii(word);
    // NIL and T match in any case, so "nil" or "t" typed in lower case work too.
    if (upper == L"NIL") return acutNewRb(RTNIL);
    if (upper == L"T") return acutNewRb(RTT);
    try {
        std::size_t used = 0;
        // A word with no '.', 'e' or 'E' is read as a long: "12" gives RTLONG 12. Any other word
        // is read as a double: "1.5" or "1e3" give RTREAL. If trailing characters are left over
        // ("12abc"), or the parse throws ("abc"), the word becomes a "bad argument type" error.
        if (word.find_first_of(L".eE") == std::wstring::npos) {
            long v = std::stol(word, &used);
            if (used == word.size()) {
                resbuf* rb = acutNewRb(RTLONG);
                if (rb) rb->resval.rlong = static_cast<std::int32_t>(v);
                return rb;
            }
        } else {
            double v = std::stod(word, &used);
            if (used == word.size()) {
                resbuf* rb = acutNewRb(RTREAL);
                if (rb) rb->resval.rreal = v;
                return rb;
            }
        }
    } catch (...) {
    }
    *error = L"bad argument type: " + word;
    return nullptr;
}

std::wstring printValue(const resbuf* v) {
    std::wstring out;
    for (; v; v = v->rbnext) {
        if (!out.empty()) out += L' ';
        switch (v->restype) {
            case RTNIL:
                out += L"nil";
                break;
            case RTT:
                out += L"T";
                break;
            case RTSTR:
                out += L"\"" + std::wstring(v->resval.rstring ? v->resval.rstring : L"") + L"\"";
                break;
            case RTSHORT:
                out += std::to_wstring(v->resval.rint);
                break;
            case RTLONG:
                out += std::to_wstring(v->resval.rlong);
                break;
            case RTREAL:
                out += std::to_wstring(v->resval.rreal);
                break;
            case RTVOID:
                break;
            default:
                out += L"<value>";
        }
    }
    return out;
}

// Handles only a flat call. For (foo "x" 2), foo is called with RTSTR "x" and RTLONG 2, in that
// order, because tail always points at the last rbnext. A nested list such as (foo (bar)) fails
// with "bad argument type", since atom() reads nothing at '('. The argument list is freed on every
// path, and the result once it has been printed.
bool defaultEvaluate(const std::wstring& expr, std::wstring* value, std::wstring* error) {
    Reader r{expr};
    r.i = 1;  // after "("
    r.blanks();
    std::wstring name;
    if (!r.atom(name)) {
        *error = L"bad function: " + expr;
        return false;
    }
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (;;) {
        r.blanks();
        if (r.i >= expr.size()) {
            acutRelRb(head);
            *error = L"malformed list on input";
            return false;
        }
        if (expr[r.i] == L')') break;
        resbuf* a = argument(r, error);
        if (!a) {
            acutRelRb(head);
            return false;
        }
        *tail = a;
        tail = &a->rbnext;
    }
    resbuf* result = nullptr;
    bool ok = lisp::call(name, head, &result, error);
    acutRelRb(head);
    if (ok) *value = printValue(result);
    acutRelRb(result);
    return ok;
}

bool evaluate(const std::wstring& expr, std::wstring* value, std::wstring* error) {
    // An installed evaluator replaces the built-in one entirely.
    if (evaluator()) return evaluator()(expr, value, error);
    return defaultEvaluate(expr, value, error);
}

// A command name or option as typed, without the language-neutral "_", the "." that asks
// for the built-in command and the "'" of a transparent call, in upper case.
std::wstring plainWord(std::wstring word) {
    // Any mix of leading marks is removed, so "_.zoom" and "'_zoom" both give "ZOOM".
    while (!word.empty() && (word[0] == L'_' || word[0] == L'.' || word[0] == L'\''))
        word.erase(0, 1);
    return upperAscii(word);
}

std::vector<std::wstring> words(const std::wstring& text) {
    // Splits on any run of whitespace. Empty words are never produced.
    std::vector<std::wstring> out;
    std::wstring cur;
    for (wchar_t c : text) {
        if (std::iswspace(c)) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Runs one command with the words after it as its input; `used` is how many it took.
bool runCommand(const std::wstring& typed, const std::vector<std::wstring>& input,
                std::size_t& used, std::wstring* error) {
    // ZOOM and Z take at most one following word as their option. The REGEN and REDRAW family
    // succeed without taking input. Any other command takes no input, so the words after it run as
    // commands themselves. For example, "ZOOM _E LINE" zooms with option "E" and then runs LINE.
    std::wstring name = plainWord(typed);
    used = 0;
    if (name == L"ZOOM" || name == L"Z") {
        std::wstring option = input.empty() ? L"" : plainWord(input[0]);
        used = input.empty() ? 0 : 1;
        return view::zoomCommand(option, error);
    }
    if (name == L"REGEN" || name == L"REGENALL" || name == L"REDRAW" || name == L"REDRAWALL")
        return true;
    return commands::run(name, error);
}

// Processing goes on after a failed expression or command. A list that never closes stops the
// whole text, though. Only the first failure message reaches firstError; every failure is printed.
bool executeText(const std::wstring& text, std::wstring* firstError) {
    bool allOk = true;
    std::size_t pos = 0;
    auto fail = [&](const std::wstring& message) {
        if (allOk && firstError) *firstError = message;
        allOk = false;
    };
    while (pos < text.size()) {
        wchar_t c = text[pos];
        if (std::iswspace(c)) {
            ++pos;
            continue;
        }
        if (c == L'(') {
            std::wstring expr;
            if (!readExpression(text, pos, expr)) {
                commandLine::print(L"; error: malformed list on input\n");
                fail(L"malformed list on input");
                break;
            }
            std::wstring value, error;
            if (evaluate(expr, &value, &error)) {
                commandLine::print(value + L"\n");
            } else {
                commandLine::print(L"; error: " + error + L"\n");
                fail(error);
            }
            continue;
        }
        // Words up to the next expression make one command and its input.
        std::size_t end = text.find(L'(', pos);
        if (end == std::wstring::npos) end = text.size();
        std::vector<std::wstring> w = words(text.substr(pos, end - pos));
        pos = end;
        std::size_t i = 0;
        while (i < w.size()) {
            // Each command receives all the words left after it; runCommand reports through used
            // how many it consumed.
            std::vector<std::wstring> input(w.begin() + i + 1, w.end());
            std::size_t used = 0;
            std::wstring error;
            if (!runCommand(w[i], input, used, &error)) {
                commandLine::print(error + L"\n");
                fail(error);
            }
            i += 1 + used;
        }
    }
    return allOk;
}

}  // namespace

void setLispEvaluator(LispEvaluator e) {
    evaluator() = std::move(e);
}

// Runs in whatever document is current; it does not switch documents.
bool execute(const std::wstring& text, std::wstring* error) {
    return executeText(text, error);
}

// Each pass takes the oldest open document that has queued strings and runs them with that
// document current. Strings queued during the run are collected on the document's now-empty queue
// and handled in a later pass. The 1000-pass limit ends the loop even if strings keep queueing
// more. Every string counts toward the result, including failed ones. Per-string errors are only
// printed.
int drain() {
    auto& s = docs::state();
    int ran = 0;
    // A string may queue others; a bound keeps a string that queues itself from looping.
    for (int pass = 0; pass < 1000; ++pass) {
        AcApDocument* doc = nullptr;
        for (AcApDocument* d : s.docs)
            if (!AcApDocumentAccess::queue(d).empty()) {
                doc = d;
                break;
            }
        if (doc == nullptr) break;
        auto strings = std::move(AcApDocumentAccess::queue(doc));
        // A moved-from vector is in a valid but unspecified state; clear() makes sure the queue is
        // empty before new strings arrive.
        AcApDocumentAccess::queue(doc).clear();
        AcApDocument* savedCurrent = s.current;
        s.current = doc;
        for (const auto& q : strings) {
            if (!docs::isOpen(doc)) break;  // a string closed its own document
            if (q.echo)
                commandLine::print(L"Command: " + q.text + (q.text.back() == L'\n' ? L"" : L"\n"));
            std::wstring error;
            executeText(q.text, &error);
            ++ran;
        }
        // The saved current document comes back only if the strings left this document current and
        // the saved one is still open. If the current document was closed, the active one takes
        // its place.
        if (s.current == doc && docs::isOpen(savedCurrent)) s.current = savedCurrent;
        if (!docs::isOpen(s.current)) s.current = s.active;
    }
    return ran;
}

}  // namespace mdlx::arx::commandQueue

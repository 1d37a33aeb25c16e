// Reading, evaluating and printing AutoLISP expressions with literal arguments.
#include "host/lisp_text.h"

#include <cmath>
#include <cstdio>
#include <cwctype>

#include "arx/lisp/lisp.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/lisp/resbuf_internal.h"
#include "core/text.h"

namespace mdlx::hostapp {

// The source's literal is set to null so that its destructor does not release the chain now owned
// here; symbol and args are moved.
LispExpr::LispExpr(LispExpr&& o) noexcept
    : kind(o.kind), literal(o.literal), symbol(std::move(o.symbol)), args(std::move(o.args)) {
    o.literal = nullptr;
}

// Self-move is skipped, since releasing literal and then taking o.literal would free the very
// chain being kept; the old chain is released before the new one is taken, as the object owns one
// at a time.
LispExpr& LispExpr::operator=(LispExpr&& o) noexcept {
    if (this != &o) {
        acutRelRb(literal);
        kind = o.kind;
        literal = o.literal;
        symbol = std::move(o.symbol);
        args = std::move(o.args);
        o.literal = nullptr;
    }
    return *this;
}

// Releases the chain of a Literal or Quoted expression; Symbol and Call expressions read here
// never set literal, and their arguments release their own.
LispExpr::~LispExpr() {
    acutRelRb(literal);
}

namespace {

// A recursive-descent reader: pos_ advances through text_, which is held by reference and so must
// outlive the reader, and the first failure fixes error_ together with its column.
class Reader {
public:
    explicit Reader(const std::wstring& text) : text_(text) {}

    // The first non-blank character chooses the form: a quote reads a datum into a resbuf list,
    // '(' a call, a stray ')' fails, anything else an atom or symbol.
    bool expression(LispExpr* out) {
        skipBlanks();
        if (pos_ >= text_.size()) return fail(L"expression expected");
        wchar_t c = text_[pos_];
        if (c == L'\'') {
            ++pos_;
            resbuf* head = nullptr;
            resbuf** tail = &head;
            // On failure the partly built chain is released here, because out has not yet taken
            // it.
            if (!datum(&tail)) {
                acutRelRb(head);
                return false;
            }
            out->kind = LispExpr::Kind::Quoted;
            out->literal = head;
            return true;
        }
        if (c == L'(') {
            ++pos_;
            skipBlanks();
            std::wstring head;
            // The head must be a bare word, so "()" and "((f))" fail here and every call names its
            // function.
            if (!symbolText(&head)) return fail(L"function name expected");
            out->kind = LispExpr::Kind::Call;
            out->symbol = head;
            for (;;) {
                skipBlanks();
                // Example: "(f" fails with "missing ) at column 3", the end of the text.
                if (pos_ >= text_.size()) return fail(L"missing )");
                if (text_[pos_] == L')') {
                    ++pos_;
                    return true;
                }
                // Each argument is read recursively; on a failed argument out keeps those read so
                // far, and its destructor releases them.
                LispExpr arg;
                if (!expression(&arg)) return false;
                out->args.push_back(std::move(arg));
            }
        }
        if (c == L')') return fail(L"unexpected )");
        resbuf* atom = nullptr;
        std::wstring symbol;
        if (!atomValue(&atom, &symbol)) return false;
        // atomValue leaves atom null for a plain word, which is then kept as a symbol to look up.
        if (atom) {
            out->kind = LispExpr::Kind::Literal;
            out->literal = atom;
        } else {
            out->kind = LispExpr::Kind::Symbol;
            out->symbol = symbol;
        }
        return true;
    }

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }

    std::wstring error() const { return error_; }
    bool fail(const std::wstring& what) {
        // Only the first failure is kept, so an outer fail after an inner one does not overwrite
        // the more precise message; columns are 1-based.
        if (error_.empty()) error_ = what + L" at column " + std::to_wstring(pos_ + 1);
        return false;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size()) {
            // A semicolon starts a comment running to the end of the line; the newline itself is
            // then skipped as a blank.
            if (std::iswspace(text_[pos_])) {
                ++pos_;
            } else if (text_[pos_] == L';') {
                while (pos_ < text_.size() && text_[pos_] != L'\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // A word runs up to a blank, parenthesis, double or single quote, or semicolon; it is empty
    // when the text starts with one of these, which callers treat as an error.
    bool symbolText(std::wstring* out) {
        size_t start = pos_;
        while (pos_ < text_.size() && !std::iswspace(text_[pos_]) && text_[pos_] != L'(' &&
               text_[pos_] != L')' && text_[pos_] != L'"' && text_[pos_] != L'\'' &&
               text_[pos_] != L';')
            ++pos_;
        *out = text_.substr(start, pos_ - start);
        return !out->empty();
    }

    static resbuf* make(int type) {
        resbuf* rb = acutNewRb(type);
        if (!rb) rb = new resbuf{nullptr, static_cast<short>(type), {}};
        return rb;
    }

    bool stringLiteral(resbuf** out) {
        ++pos_;  // opening quote
        std::wstring value;
        while (pos_ < text_.size() && text_[pos_] != L'"') {
            wchar_t c = text_[pos_++];
            if (c == L'\\') {
                // A backslash as the last character ends the loop, and the check below reports the
                // unterminated string.
                if (pos_ >= text_.size()) break;
                wchar_t e = text_[pos_++];
                switch (e) {
                    case L'n':
                        c = L'\n';
                        break;
                    case L't':
                        c = L'\t';
                        break;
                    case L'r':
                        c = L'\r';
                        break;
                    case L'e':
                        c = 27;
                        break;
                    default:
                        c = e;
                        break;
                }
            }
            value += c;
        }
        if (pos_ >= text_.size()) return fail(L"unterminated string");
        ++pos_;
        *out = make(RTSTR);
        (*out)->resval.rstring = mdlx::arx::dupText(value.c_str());
        return true;
    }

    // A string, number, T or nil; any other word is a symbol (*out stays null).
    bool atomValue(resbuf** out, std::wstring* symbol) {
        if (text_[pos_] == L'"') return stringLiteral(out);
        std::wstring word;
        if (!symbolText(&word)) return fail(L"value expected");
        // nil and T match without regard to case, so NIL and t read too.
        if (equalsNoCase(word, L"nil")) {
            *out = make(RTNIL);
            return true;
        }
        if (equalsNoCase(word, L"T")) {
            *out = make(RTT);
            return true;
        }
        std::string narrow = utf8(word);
        char* end = nullptr;
        // Only a word that strtoll consumes whole is an integer: within 32 bits it becomes RTLONG,
        // beyond it RTREAL, so 3000000000 reads as a real; "12x" falls through.
        long long integer = std::strtoll(narrow.c_str(), &end, 10);
        if (*end == '\0') {
            if (integer < INT32_MIN || integer > INT32_MAX) {
                *out = make(RTREAL);
                (*out)->resval.rreal = static_cast<double>(integer);
            } else {
                *out = make(RTLONG);
                (*out)->resval.rlong = static_cast<std::int32_t>(integer);
            }
            return true;
        }
        double real = std::strtod(narrow.c_str(), &end);
        // Requiring a leading digit, point or sign keeps words strtod would accept, such as inf or
        // nan, as symbols; 1.5e3 reads as the real 1500.0.
        if (*end == '\0' && (std::isdigit(static_cast<unsigned char>(narrow[0])) ||
                             narrow[0] == '.' || narrow[0] == '-' || narrow[0] == '+')) {
            *out = make(RTREAL);
            (*out)->resval.rreal = real;
            return true;
        }
        *symbol = word;
        return true;
    }

    // A quoted datum appended at **tail: atoms, symbols as texts, nested lists, dotted pairs.
    bool datum(resbuf*** tail) {
        // Lists become RTLB ... RTLE and dotted pairs RTLB a RTDOTE b RTLE; each node is linked at
        // **tail, which then moves to that node's rbnext so the next value appends after it.
        skipBlanks();
        if (pos_ >= text_.size()) return fail(L"value expected");
        if (text_[pos_] == L'(') {
            ++pos_;
            **tail = make(RTLB);
            *tail = &(**tail)->rbnext;
            for (;;) {
                skipBlanks();
                if (pos_ >= text_.size()) return fail(L"missing )");
                if (text_[pos_] == L')') {
                    ++pos_;
                    **tail = make(RTLE);
                    *tail = &(**tail)->rbnext;
                    return true;
                }
                // A dot is the pair marker only when a blank follows; ".5" or "a.b" reads as an
                // atom. Example: '(1 . 2) gives RTLB 1 RTDOTE 2 RTLE.
                if (text_[pos_] == L'.' && pos_ + 1 < text_.size() &&
                    std::iswspace(text_[pos_ + 1])) {
                    ++pos_;
                    **tail = make(RTDOTE);
                    *tail = &(**tail)->rbnext;
                    if (!datum(tail)) return false;
                    skipBlanks();
                    // Exactly one datum may follow the dot, so '(1 . 2 3) fails here.
                    if (pos_ >= text_.size() || text_[pos_] != L')')
                        return fail(L"missing ) after dotted pair");
                    ++pos_;
                    **tail = make(RTLE);
                    *tail = &(**tail)->rbnext;
                    return true;
                }
                // Nodes linked before a failure stay reachable from the head, which expression
                // releases.
                if (!datum(tail)) return false;
            }
        }
        if (text_[pos_] == L')') return fail(L"unexpected )");
        resbuf* atom = nullptr;
        std::wstring symbol;
        if (!atomValue(&atom, &symbol)) return false;
        if (!atom) {  // a quoted symbol is kept by its name
            // The name is upper-cased in ASCII, so 'abc reads as the string "ABC".
            atom = make(RTSTR);
            atom->resval.rstring = mdlx::arx::dupText(upperAscii(symbol).c_str());
        }
        **tail = atom;
        *tail = &atom->rbnext;
        return true;
    }

    const std::wstring& text_;
    size_t pos_ = 0;
    std::wstring error_;
};

// Appends a copy of a single value (an atom, or a whole list from RTLB to its RTLE) at
// *tail and advances *tail.
void appendValue(const resbuf* value, resbuf*** tail) {
    // The loop walks to the end of the copied chain, leaving *tail at its last rbnext, ready for
    // the next argument.
    resbuf* copy = mdlx::arx::copyList(value);
    **tail = copy;
    while (copy) {
        *tail = &copy->rbnext;
        copy = copy->rbnext;
    }
}

// Six significant digits, with ".0" added to a mantissa lacking a point so the text reads back as
// a real: 2.0 prints 2.0, not 2; 1e20 prints 1.0e+20; 0.1234567 prints 0.123457.
std::wstring realText(double v) {
    if (std::isnan(v)) return L"nan";
    if (std::isinf(v)) return v < 0 ? L"-inf" : L"inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    std::string s = buf;
    size_t e = s.find('e');
    std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
    std::string exponent = e == std::string::npos ? "" : s.substr(e);
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    return wide(mantissa + exponent);
}

// A string as the printer writes it, so that the reader reads it back.
std::wstring lispString(const wchar_t* text) {
    std::wstring out = L"\"";
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        switch (*p) {
            case L'"':
                out += L"\\\"";
                break;
            case L'\\':
                out += L"\\\\";
                break;
            case L'\n':
                out += L"\\n";
                break;
            case L'\t':
                out += L"\\t";
                break;
            case L'\r':
                out += L"\\r";
                break;
            case 27:
                out += L"\\e";
                break;
            default:
                out += *p;
                break;
        }
    }
    return out + L"\"";
}

}  // namespace

// Nodes are counted one by one from the node after RTLB up to the first RTLE. Example: for ("a"
// "b"), n = 1 gives b, and n = 2 gives empty.
std::wstring listElementText(const resbuf* value, int n) {
    if (!value || value->restype != RTLB) return L"";
    const resbuf* rb = value->rbnext;
    for (int i = 0; rb && rb->restype != RTLE; rb = rb->rbnext, ++i)
        if (i == n) return rb->restype == RTSTR ? rb->resval.rstring : L"";
    return L"";
}

bool readLisp(const std::wstring& text, LispExpr* expr, std::wstring* error) {
    Reader reader(text);
    // The text must hold one expression and nothing but blanks and comments after it: "(f) x"
    // fails with "text after the expression at column 5".
    if (!reader.expression(expr)) {
        *error = reader.error();
        return false;
    }
    if (!reader.atEnd()) {
        reader.fail(L"text after the expression");
        *error = reader.error();
        return false;
    }
    return true;
}

// Literal and Quoted values are copied, so releasing the result never touches the expression's own
// chain; a Call evaluates its arguments in order before the function runs.
bool evalLisp(const LispExpr& expr, resbuf** value, std::wstring* error) {
    *value = nullptr;
    switch (expr.kind) {
        case LispExpr::Kind::Literal:
        case LispExpr::Kind::Quoted:
            *value = mdlx::arx::copyList(expr.literal);
            return true;
        case LispExpr::Kind::Symbol:
            // A failed lookup is reported as having no document to read the symbol in.
            if (acedGetSym(expr.symbol.c_str(), value) != RTNORM) {
                *error = L"no document to read " + expr.symbol + L" in";
                return false;
            }
            return true;
        case LispExpr::Kind::Call: {
            resbuf* args = nullptr;
            resbuf** tail = &args;
            for (const LispExpr& a : expr.args) {
                resbuf* v = nullptr;
                // On the first failing argument, the values gathered so far are released and no
                // call is made.
                if (!evalLisp(a, &v, error)) {
                    acutRelRb(args);
                    return false;
                }
                // Each argument's value is copied in and the original released, so args is one
                // chain owned here.
                appendValue(v, &tail);
                acutRelRb(v);
            }
            bool ok = mdlx::arx::lisp::call(expr.symbol, args, value, error);
            acutRelRb(args);
            return ok;
        }
    }
    return false;
}

// needBlank tells whether a separator is due, so elements are spaced but no blank follows '(' or
// precedes ')'. Example: RTLB 1 RTDOTE 2 RTLE prints (1 . 2).
std::wstring printLisp(const resbuf* value) {
    std::wstring out;
    bool needBlank = false;
    auto sep = [&] {
        if (needBlank) out += L' ';
        needBlank = true;
    };
    for (const resbuf* rb = value; rb; rb = rb->rbnext) {
        switch (rb->restype) {
            case RTLB:
                sep();
                out += L'(';
                needBlank = false;
                break;
            case RTLE:
                out += L')';
                needBlank = true;
                break;
            case RTDOTE:
                out += L" .";
                needBlank = true;
                break;
            case RTNIL:
                sep();
                out += L"nil";
                break;
            case RTT:
                sep();
                out += L"T";
                break;
            // RTVOID prints nothing, so a function giving no value prints as empty text.
            case RTVOID:
                break;
            case RTSTR:
                sep();
                out += lispString(rb->resval.rstring);
                break;
            case RTSHORT:
                sep();
                out += std::to_wstring(rb->resval.rint);
                break;
            case RTLONG:
                sep();
                out += std::to_wstring(rb->resval.rlong);
                break;
            case RTREAL:
            case RTANG:
            case RTORINT:
                sep();
                out += realText(rb->resval.rreal);
                break;
            case RTPOINT:
                sep();
                out += L"(" + realText(rb->resval.rpoint[0]) + L" " +
                       realText(rb->resval.rpoint[1]) + L")";
                break;
            case RT3DPOINT:
                sep();
                out += L"(" + realText(rb->resval.rpoint[0]) + L" " +
                       realText(rb->resval.rpoint[1]) + L" " + realText(rb->resval.rpoint[2]) +
                       L")";
                break;
            // Entity names show the first word of rlname in hexadecimal.
            case RTENAME: {
                sep();
                wchar_t buf[64];
                std::swprintf(buf, 64, L"<Entity name: %llx>",
                              static_cast<unsigned long long>(rb->resval.rlname[0]));
                out += buf;
                break;
            }
            // Any other result type prints as its type number in angle brackets.
            default:
                sep();
                out += L"<" + std::to_wstring(rb->restype) + L">";
                break;
        }
    }
    return out;
}

}  // namespace mdlx::hostapp

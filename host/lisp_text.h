// AutoLISP text: reading an expression with literal arguments and printing a value in
// AutoLISP notation, for the `mdlx lisp` command and for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arx/lisp/resbuf.h"

namespace mdlx::hostapp {

// One read expression: a literal value, a symbol, or a call (head symbol and arguments).
struct LispExpr {
    enum class Kind { Literal, Symbol, Call, Quoted } kind = Kind::Literal;
    resbuf* literal = nullptr;   // Literal and Quoted: owned
    std::wstring symbol;         // Symbol, and the function of a Call
    std::vector<LispExpr> args;  // Call
    LispExpr() = default;
    LispExpr(LispExpr&& other) noexcept;
    LispExpr& operator=(LispExpr&& other) noexcept;
    ~LispExpr();
};

// Reads one expression from `text`. False with *error (naming the column) when the text
// is not one well-formed expression.
bool readLisp(const std::wstring& text, LispExpr* expr, std::wstring* error);

// Evaluates in the current document: calls run through the host's AutoLISP functions,
// symbols give their values, literals themselves. *value is a new list (caller releases).
bool evalLisp(const LispExpr& expr, resbuf** value, std::wstring* error);

// The value as AutoLISP prints it: strings quoted with escapes, reals with six significant
// digits and a decimal point, T and nil, lists in parentheses. Empty for no value.
std::wstring printLisp(const resbuf* value);

// The text of the n-th element (0-based) of a list value; empty when the value is no list
// or that element is not a string.
std::wstring listElementText(const resbuf* value, int n);

}  // namespace mdlx::hostapp

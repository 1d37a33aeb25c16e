// The host side of AutoLISP: one namespace per document with its functions and symbols,
// and the calling of a function with the call frame the bridge functions serve.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "arx/lisp/resbuf.h"

namespace mdlx::arx {
struct Application;
}

namespace mdlx::arx::lisp {

// A function the host itself provides (the driver's functions, for instance). It reads
// `args`, sets *result to a new list, and answers false with *error set when it fails.
using Native = std::function<bool(const resbuf* args, resbuf** result, std::wstring* error)>;

struct Function {
    Application* app = nullptr;  // a module's function...
    int code = -1;
    Native native;  // ...or the host's
};

// Function and symbol names are compared without regard to case.
class Namespace {
public:
    Namespace() = default;
    Namespace(const Namespace&) = delete;
    Namespace& operator=(const Namespace&) = delete;
    ~Namespace();

    void define(const std::wstring& name, Function fn);
    bool undefine(const std::wstring& name);
    const Function* find(const std::wstring& name) const;

    // Takes a copy; null or a single RTNIL unbinds.
    void setSymbol(const std::wstring& name, const resbuf* value);
    // The bound value (owned by the namespace) or null.
    const resbuf* symbol(const std::wstring& name) const;

    // Forgets every function of `app` (when it is unloaded).
    void forget(const Application* app);

private:
    std::map<std::wstring, Function> functions_;
    std::map<std::wstring, resbuf*> symbols_;
};

// The namespace of the current document, or null without documents.
Namespace* currentNamespace();

// Calls `name` in the current document. On success *result is the value (a new list the
// caller releases; a single RTNIL for nil, RTVOID for no value).
bool call(const std::wstring& name, const resbuf* args, resbuf** result, std::wstring* error);

// Whether a call frame is open (a module's function is being served).
bool inCall();

}  // namespace mdlx::arx::lisp

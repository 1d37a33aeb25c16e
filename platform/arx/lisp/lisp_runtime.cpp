// AutoLISP namespaces, the call frame stack, and the bridge calls that work on them.
#include "arx/lisp/lisp_runtime.h"

#include "arx/documents/documents_internal.h"
#include "arx/lisp/lisp.h"
#include "arx/lisp/lisp_host_functions.h"
#include "arx/lisp/resbuf_internal.h"
#include "arx/runtime/applications.h"
#include "core/fault.h"
#include "core/text.h"

namespace mdlx::arx::lisp {
namespace {

// One call of a module's function: the code it was defined with, a copy of the arguments the frame
// owns, and the value an acedRet call set; resultSet tells a value that was given from no value at
// all.
struct Frame {
    int code;
    resbuf* args;
    resbuf* result = nullptr;
    bool resultSet = false;
};

// A function-local static stack of frames. Nested calls push onto it, and the bridge calls read
// only the top frame, which is the innermost call.
std::vector<Frame>& frames() {
    static std::vector<Frame> stack;
    return stack;
}

// Builds a one-buffer list of `type`. When acutNewRb refuses under a fault, it falls back to a
// value-initialized (zeroed) buffer, so a call still has a value to answer with.
resbuf* single(int type) {
    resbuf* rb = acutNewRb(type);
    if (!rb) {  // allocation refused by a fault: the call still needs a value
        rb = new resbuf{};
        rb->restype = static_cast<short>(type);
    }
    return rb;
}

// Takes ownership of `value`. Outside any frame it releases the value and answers RTERROR. A later
// acedRet call replaces an earlier one, and the earlier value is released first.
int setResult(resbuf* value) {
    if (frames().empty()) {
        acutRelRb(value);
        return RTERROR;
    }
    Frame& f = frames().back();
    acutRelRb(f.result);
    f.result = value;
    f.resultSet = true;
    return RTNORM;
}

}  // namespace

// Only symbol values are owned buffers here, so they are the only thing released; functions hold
// no buffers.
Namespace::~Namespace() {
    for (auto& entry : symbols_) acutRelRb(entry.second);
}

// The upper-cased key makes "foo" and "FOO" the same function. Defining a name again replaces the
// old definition.
void Namespace::define(const std::wstring& name, Function fn) {
    functions_[upperAscii(name)] = std::move(fn);
}

bool Namespace::undefine(const std::wstring& name) {
    return functions_.erase(upperAscii(name)) > 0;
}

const Function* Namespace::find(const std::wstring& name) const {
    auto it = functions_.find(upperAscii(name));
    return it == functions_.end() ? nullptr : &it->second;
}

// The old binding is released before anything else. A null value or a lone RTNIL leaves the name
// unbound, so symbol() then gives null. A longer list that starts with RTNIL is still bound.
void Namespace::setSymbol(const std::wstring& name, const resbuf* value) {
    std::wstring key = upperAscii(name);
    auto it = symbols_.find(key);
    if (it != symbols_.end()) {
        acutRelRb(it->second);
        symbols_.erase(it);
    }
    if (!value || (value->restype == RTNIL && !value->rbnext)) return;
    symbols_[key] = copyList(value);
}

const resbuf* Namespace::symbol(const std::wstring& name) const {
    auto it = symbols_.find(upperAscii(name));
    return it == symbols_.end() ? nullptr : it->second;
}

// Erasing returns the next iterator, so the loop keeps going while it erases.
void Namespace::forget(const Application* app) {
    for (auto it = functions_.begin(); it != functions_.end();)
        it = it->second.app == app ? functions_.erase(it) : std::next(it);
}

Namespace* currentNamespace() {
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    return doc ? &mdlx::arx::docs::lispNamespace(doc) : nullptr;
}

bool inCall() {
    return !frames().empty();
}

// Looks in the document's namespace first and only then at the host's functions, so a document's
// definition wins. With no document, neither is searched and the call fails.
bool call(const std::wstring& name, const resbuf* args, resbuf** result, std::wstring* error) {
    *result = nullptr;
    Namespace* ns = currentNamespace();
    const Function* fn = ns ? ns->find(name) : nullptr;
    if (!fn && ns) fn = hostFunction(name);
    if (!fn) {
        if (error) *error = L"no function definition: " + upperAscii(name);
        return false;
    }
    // A native function that leaves *result null still yields a single RTNIL.
    if (fn->native) {
        std::wstring err;
        if (!fn->native(args, result, &err)) {
            if (error) *error = err;
            return false;
        }
        if (!*result) *result = single(RTNIL);
        return true;
    }
    Application* app = fn->app;
    // The function's module must still be loaded. Otherwise the call fails as if the name were
    // undefined.
    if (!findApplication(app)) {
        if (error) *error = L"no function definition: " + upperAscii(name);
        return false;
    }
    // The arguments are copied, so the frame owns what acedGetArgs hands out; the copy is released
    // once the module returns.
    frames().push_back(Frame{fn->code, copyList(args)});
    // The module serves the message by calling acedGetFunCode, acedGetArgs and an acedRet call
    // against this top frame.
    sendMessage(app, AcRx::kInvkSubrMsg, nullptr);
    // The frame is copied out only after the message. Nested calls during sendMessage push onto
    // the vector and may reallocate it, so a reference taken earlier could dangle.
    Frame f = frames().back();
    frames().pop_back();
    acutRelRb(f.args);
    *result = f.resultSet && f.result ? f.result : (acutRelRb(f.result), single(RTNIL));
    return true;
}

}  // namespace mdlx::arx::lisp

using namespace mdlx::arx;

// Binds the name to the current application in the current document's namespace. It fails without
// a document, an application or a non-empty name.
int acedDefun(const wchar_t* name, int code) {
    if (mdlx::fault::shouldFail("acedDefun")) return RTERROR;
    lisp::Namespace* ns = lisp::currentNamespace();
    Application* app = currentApplication();
    if (!ns || !app || !name || !*name) return RTERROR;
    ns->define(name, lisp::Function{app, code, nullptr});
    return RTNORM;
}

// Gives the code of the innermost call, or RTERROR outside any call.
int acedGetFunCode() {
    if (mdlx::fault::shouldFail("acedGetFunCode")) return RTERROR;
    auto& stack = lisp::frames();
    return stack.empty() ? RTERROR : stack.back().code;
}

// Gives the frame's own list, not a copy. The list is released when the call returns.
resbuf* acedGetArgs() {
    if (mdlx::fault::shouldFail("acedGetArgs")) return nullptr;
    auto& stack = lisp::frames();
    return stack.empty() ? nullptr : stack.back().args;
}

// Copies the list, so the caller keeps its own. A null list yields nil.
int acedRetList(const resbuf* list) {
    if (mdlx::fault::shouldFail("acedRetList")) return RTERROR;
    return lisp::setResult(copyList(list));
}

int acedRetStr(const wchar_t* text) {
    if (mdlx::fault::shouldFail("acedRetStr")) return RTERROR;
    resbuf* rb = lisp::single(RTSTR);
    rb->resval.rstring = dupText(text);
    return lisp::setResult(rb);
}

// Unlike acedRetStr, it has no fault point, and it answers with an RTLONG.
int acedRetInt(int value) {
    resbuf* rb = lisp::single(RTLONG);
    rb->resval.rlong = value;
    return lisp::setResult(rb);
}

int acedRetT() {
    return lisp::setResult(lisp::single(RTT));
}
int acedRetNil() {
    return lisp::setResult(lisp::single(RTNIL));
}

// Either way the caller gets a new list to release: a copy of the binding, or a new RTNIL when the
// name is unbound.
int acedGetSym(const wchar_t* name, resbuf** value) {
    if (mdlx::fault::shouldFail("acedGetSym")) return RTERROR;
    lisp::Namespace* ns = lisp::currentNamespace();
    if (!ns || !name || !value) return RTERROR;
    const resbuf* bound = ns->symbol(name);
    *value = bound ? copyList(bound) : lisp::single(RTNIL);
    return RTNORM;
}

// A null `value` unbinds the name, just as a lone RTNIL does.
int acedPutSym(const wchar_t* name, resbuf* value) {
    if (mdlx::fault::shouldFail("acedPutSym")) return RTERROR;
    lisp::Namespace* ns = lisp::currentNamespace();
    if (!ns || !name || !*name) return RTERROR;
    ns->setSymbol(name, value);
    return RTNORM;
}

// The first buffer must be the function's name as RTSTR; the buffers after it are the arguments.
// The error text is dropped, and only RTERROR reaches the caller.
int acedInvoke(const resbuf* args, resbuf** result) {
    if (mdlx::fault::shouldFail("acedInvoke")) return RTERROR;
    if (!args || args->restype != RTSTR || !result) return RTERROR;
    std::wstring error;
    return lisp::call(args->resval.rstring, args->rbnext, result, &error) ? RTNORM : RTERROR;
}

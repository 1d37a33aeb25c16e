// The AutoLISP bridge as the modules call it: defining functions, reading the arguments of
// the call being served, returning its value, symbols, invoking other functions, and the
// command line's printing and alert box.
#pragma once

#include "arx/lisp/resbuf.h"

// Defines `name` in the current document's namespace as function `code` of the current
// application (the one whose entry point is running). RTNORM, or RTERROR without a
// document or application, for an empty name, or under fault "acedDefun".
int acedDefun(const wchar_t* name, int code);

// The function code of the call being served; RTERROR outside a call.
int acedGetFunCode();
// The argument list of the call being served (owned by the host; null: no arguments).
resbuf* acedGetArgs();

// Set the value of the call being served; a later call replaces an earlier one. Each
// answers RTNORM, or RTERROR outside a call or under its fault point.
int acedRetList(const resbuf* list);
int acedRetStr(const wchar_t* text);
int acedRetInt(int value);
int acedRetT();
int acedRetNil();

// Symbols of the current document's namespace. acedGetSym gives a new list (the caller
// releases it) holding a single RTNIL for an unbound symbol.
int acedGetSym(const wchar_t* name, resbuf** value);
int acedPutSym(const wchar_t* name, resbuf* value);

// Calls a function of the current document: `args` holds the name (RTSTR) and then the
// arguments. RTNORM with the value in *result (released by the caller), else RTERROR.
int acedInvoke(const resbuf* args, resbuf** result);

// Prints on the host's command line. Formats by the wide Windows rules.
int acutPrintf(const wchar_t* format, ...);

// Shows the host's alert box with `text` and an OK button.
int acedAlert(const wchar_t* text);

// Prints `text` on the host's command line as it is (no formatting). RTNORM; RTERROR for a
// null text or under fault "acedPrompt".
int acedPrompt(const wchar_t* text);

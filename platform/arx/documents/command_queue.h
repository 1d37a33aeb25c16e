// The host's command line running the strings that sendStringToExecute queued.
//
// A queued string is what a person would type: AutoLISP expressions (from "(" to the
// matching ")") are evaluated in the document's own namespace; everything else is read as
// words separated by blanks or line ends, a command name followed by its input. The
// command line knows ZOOM (input "_E"/"_Extents" zooms the active viewport to the model
// space extents), REGEN, REDRAW and every command a module registered; a leading "_"
// (the language-neutral name) and "." are dropped from names and options.
//
// The host runs the queue once the command that queued the strings has ended: the
// outermost mdlx::arx::commands::run drains it on its way out, and a host program that
// runs things another way calls drain() after each of them.
#pragma once

#include <functional>
#include <string>

class AcApDocument;

namespace mdlx::arx::commandQueue {

// Evaluates one AutoLISP expression in the current document: true with the printed value,
// false with an error text. The host program installs its reader and evaluator; without
// one, calls of the form (name) or (name "text" number ...) are evaluated through the
// namespace directly.
using LispEvaluator =
    std::function<bool(const std::wstring& expression, std::wstring* value, std::wstring* error)>;
void setLispEvaluator(LispEvaluator evaluator);

// Runs every queued string of every document, each in its own document (made current for
// the run; the current and active documents are put back afterwards unless a string
// changed them). Strings queued while draining run in the same pass. Answers how many
// strings ran; failures are printed on the command line as the host prints them
// ("; error: ...", "Unknown command ...").
int drain();

// Runs one string in the current document now, as the command line would.
bool execute(const std::wstring& text, std::wstring* error);

}  // namespace mdlx::arx::commandQueue

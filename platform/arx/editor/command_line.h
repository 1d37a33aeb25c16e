// The host's command line and alert box as the host program and tests see them: what the
// modules printed with acutPrintf and the alerts they raised, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mdlx::arx::commandLine {

// Called with each printed text or alert as it happens (the host program prints them).
using Listener = std::function<void(const std::wstring& text, bool isAlert)>;
void setListener(Listener listener);

// Everything printed since the last reset, as one text.
const std::wstring& printed();
// Every alert text since the last reset.
const std::vector<std::wstring>& alerts();

void print(const std::wstring& text);

}  // namespace mdlx::arx::commandLine

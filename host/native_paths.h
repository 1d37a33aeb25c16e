// What the terminal shows of the host's Windows paths: the modules' messages name files the
// Windows way ("C:\tmp\plan.CMP\"), which a user of `mdlx` never typed. Messages shown on the
// terminal name them as native paths through the drive table, the reverse of what the host
// sees; files the modules write keep their own form.
#pragma once

#include <string>

namespace mdlx::hostapp {

// `text` with every absolute Windows path on a mapped drive ("X:\..." up to the end of the
// line or a quote) turned into the native path it stands for; UTF-8. A path on a drive the
// table does not map is left as it is.
std::string nativeInText(const std::wstring& text);

// The longest Windows path the host's file dialogs and the Compare dialog take: MAX_PATH
// less the terminating null.
constexpr std::size_t kHostPathLimit = 259;

// False with *message when the Windows form of the native `file` is longer than the host
// takes: an edit control would cut it and the host would then name a file the user never
// gave.
bool fitsHostPath(const std::string& file, std::string* message);

}  // namespace mdlx::hostapp

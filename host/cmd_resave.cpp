// `mdlx resave IN OUT`: reads a drawing (any DXF: release 12 to 2018, text or binary) and
// saves it as 2018 text DXF. It is a user's way to bring a drawing up to date and our check
// of reading and writing fidelity on any file. Paths are native paths of this system.
#include <cstdio>

#include "arx/db/database.h"
#include "core/host_state.h"
#include "core/text.h"
#include "host/cli.h"
#include "host/commands.h"
#include "host/host_config.h"
#include "win/paths.h"

namespace mdlx::cli {
int cmdResave(const Options& opts, const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: mdlx resave IN OUT\n");
        return 2;
    }
    AcDbDatabase db(false, true);
    if (!readAlone(opts, args[0], db)) return 1;
    std::wstring out = win::toWindowsOrAsGiven(args[1]);
    const Acad::ErrorStatus es = db.saveAs(out.c_str());
    if (es != Acad::eOk) {
        std::fprintf(stderr, "mdlx: cannot save %s (status %d): %s\n", args[1].c_str(),
                     static_cast<int>(es), db.lastFileError().reason.c_str());
        return 1;
    }
    return 0;
}

}  // namespace mdlx::cli

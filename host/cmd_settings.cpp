// `mdlx settings [NAME [VALUE]]`: the settings store, listed, one setting shown, or one
// changed from the terminal, checked and normalised as the preferences dialog would
// (setting_rules.h). A change that could not be saved fails the run.
// The host compiles in the same store as the modules, so it reads and repairs values
// exactly as they do.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Shared/SH_registry.h"
#include "core/text.h"
#include "host/commands.h"
#include "host/host_config.h"
#include "host/setting_rules.h"
#include "host/store_report.h"
#include "win/registry_internal.h"

namespace mdlx::cli {
namespace {

// The store's first report, and why the registry failed when the platform knows it.
std::string storeFailure() {
    const auto& errors = hostapp::storeErrors();
    std::string text = errors.empty()
                           ? "the settings store failed"
                           : "settings store failure " + std::to_string(errors.front().second) +
                                 " in " + utf8(errors.front().first);
    const std::string reason = win::takeRegistryFailure();
    return reason.empty() ? text : text + "\n  " + reason;
}

bool printSetting(const settings::Setting& s) {
    std::string value;
    switch (s.kind) {
        case settings::Kind::Integer: {
            int v = 0;
            if (!SH_ReadInt(s.name, &v)) return false;
            value = std::to_string(v);
            break;
        }
        case settings::Kind::Real: {
            double v = 0;
            if (!SH_ReadReal(s.name, &v)) return false;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", v);
            value = buf;
            break;
        }
        case settings::Kind::Text: {
            std::wstring v;
            if (!SH_ReadString(s.name, v)) return false;
            value = "\"" + utf8(v) + "\"";
            break;
        }
    }
    static const char* const kinds[] = {"integer", "text", "real"};
    std::printf("%-20s %-8s %s\n", utf8(s.name).c_str(), kinds[static_cast<int>(s.kind)],
                value.c_str());
    return true;
}

bool storeSetting(const settings::Setting& s, const std::string& text, std::string* error) {
    errno = 0;
    char* end = nullptr;
    switch (s.kind) {
        case settings::Kind::Integer: {
            long long v = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) {
                *error = utf8(s.name) + " takes an integer, not '" + text + "'";
                return false;
            }
            return SH_WriteInt(s.name, static_cast<int>(v));
        }
        case settings::Kind::Real: {
            double v = std::strtod(text.c_str(), &end);
            if (text.empty() || *end || errno || !(v >= 0)) {
                *error = utf8(s.name) + " takes a non-negative real number, not '" + text + "'";
                return false;
            }
            return SH_WriteReal(s.name, v);
        }
        case settings::Kind::Text:
            if (wide(text).size() >= SH_TEXT_BUFFER) {
                *error = utf8(s.name) + " takes at most 511 characters";
                return false;
            }
            return SH_WriteString(s.name, wide(text).c_str());
    }
    return false;
}

}  // namespace

int cmdSettings(const Options& opts, const Args& args) {
    if (args.size() > 2) {
        std::fprintf(stderr, "mdlx settings: give no arguments, NAME, or NAME VALUE\n");
        return 2;
    }
    hostapp::SessionConfig cfg;
    std::string error;
    if (!sessionConfig(opts, &cfg, &error)) {
        std::fprintf(stderr, "mdlx: %s\n", error.c_str());
        return 2;
    }
    cfg.modules = {};  // the store needs no module
    hoststate::resetHost(cfg.platform);
    SH_SetModuleDirectory(nullptr);  // the modules lie beside the program
    int count = 0;
    const settings::Setting* table = settings::table(&count);
    if (args.empty()) {
        for (int i = 0; i < count; ++i) {
            if (!printSetting(table[i])) {
                std::fprintf(stderr, "mdlx settings: %s\n", storeFailure().c_str());
                return 1;
            }
        }
        return 0;
    }
    const settings::Setting* s = settings::find(wide(args[0]).c_str());
    if (!s) {
        std::fprintf(stderr, "mdlx settings: unknown setting '%s'; the settings are:\n",
                     args[0].c_str());
        for (int i = 0; i < count; ++i) std::fprintf(stderr, "  %s\n", utf8(table[i].name).c_str());
        return 2;
    }
    if (args.size() == 1) {
        if (printSetting(*s)) return 0;
        std::fprintf(stderr, "mdlx settings: %s\n", storeFailure().c_str());
        return 1;
    }
    std::string value = args[1];
    if (!normaliseSetting(args[0], &value, &error)) {
        std::fprintf(stderr, "mdlx settings: %s\n", error.c_str());
        return 1;
    }
    // The store answers true when the value is set but its save failed; the platform knows.
    const bool stored = storeSetting(*s, value, &error);
    const std::string unsaved = stored ? win::takeRegistryFailure() : std::string();
    if (!stored) {
        if (error.empty()) error = storeFailure();
        std::fprintf(stderr, "mdlx settings: %s\n", error.c_str());
        return 1;
    }
    if (!unsaved.empty()) {
        std::fprintf(stderr, "mdlx settings: %s was not saved\n  registry: %s\n",
                     args[0].c_str(), unsaved.c_str());
        return 1;
    }
    return printSetting(*s) ? 0 : 1;
}

}  // namespace mdlx::cli

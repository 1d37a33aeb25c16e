// libFuzzer target for the whole compare job: the input is a drawing, which the real calc
// module, loaded by an in-process host as the module tests do, compares with itself and
// with the sample floor plan both ways (pairing, every comparison rule, the tables, the
// header variables, the reports and the difference drawings). An input the reader refuses
// only exercises the job's failure path. Every input must end in the job's result list,
// success or failure, never a crash, a sanitizer report or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Shared/SH_registry.h"
#include "arx/lisp/resbuf.h"
#include "host/session.h"
#include "win/paths.h"

namespace {

namespace fs = std::filesystem;

// The host lives as long as the process and is never taken down: libFuzzer ends with exit(),
// when the platform's own statics may already be gone.
mdlx::hostapp::Session* session = nullptr;
std::string work;

void runJob(const std::string& oldFile, const std::string& newFile) {
    fs::remove_all(work + "/out");
    fs::create_directory(work + "/out");
    resbuf* args = acutBuildList(RTSTR, mdlx::win::toWindows(oldFile).c_str(), RTSTR,
                                 mdlx::win::toWindows(newFile).c_str(), 0);
    resbuf* result = nullptr;
    std::wstring error;
    const bool called = session->call(L"MDLX_CALC_NEW", args, &result, &error);
    acutRelRb(args);
    // The function always answers: (T dir warnings) or (nil "" message).
    if (!called || !result || result->restype != RTLB) __builtin_trap();
    acutRelRb(result);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/mdlx-job-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    work = folder;
    mdlx::hostapp::SessionConfig cfg;
    cfg.platform.registryFile = work + "/registry.ini";
    cfg.moduleDir = mdlx::hostapp::executableDir();
    cfg.modules = {"mdlx2018_calc.arx"};
    cfg.findModules = false;
    session = new mdlx::hostapp::Session(cfg);
    if (!session->loadErrors().empty()) std::abort();
    fs::copy_file(std::string(MDLX_SOURCE_DIR) + "/examples/plan-old.dxf", work + "/plan.dxf");
    SH_WriteInt(L"OutputLocationType", 3);
    SH_WriteString(L"OutputLocationDir", (mdlx::win::toWindows(work + "/out") + L"\\").c_str());
    SH_WriteInt(L"Maxdirs", 1);
    SH_WriteInt(L"ReportUnchanged", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string drawing = work + "/input.dxf";
    {
        std::ofstream out(drawing, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    runJob(drawing, drawing);
    runJob(work + "/plan.dxf", drawing);
    runJob(drawing, work + "/plan.dxf");
    return 0;
}

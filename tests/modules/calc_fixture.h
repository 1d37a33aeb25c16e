// What the compare-job tests share: a host with the calc module and a folder C:\dwg\ for
// the fixture drawings, the job run as AutoLISP runs it, and readers for what the job wrote
// (files of a job directory, rows of the summary report, difference drawings).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Shared/SH_registry.h"
#include "core/text.h"
#include "support/drawing_builder.h"
#include "support/dxf_text.h"
#include "support/host_fixture.h"

namespace mdlx::test {

class CalcFixture : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        temp.mkdir("c/dwg");
        startHost();
        SH_WriteInt(L"OutputLocationType", 0);  // beside the old drawing
    }

    static std::wstring dwg(const std::string& name) { return L"C:\\dwg\\" + wide(name); }
    std::string path(const std::string& name) const { return native(dwg(name)); }

    // Runs the job on two drawings of C:\dwg\ and gives the printed result list.
    std::wstring compare(const std::string& oldName, const std::string& newName) {
        return lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\" + wide(oldName) + L"\" \"C:\\\\dwg\\\\" +
                    wide(newName) + L"\")");
    }
    static bool succeeded(const std::wstring& result) { return result.rfind(L"(T \"", 0) == 0; }

    // The files of a job directory (relative to drive C:).
    std::set<std::string> jobFiles(const std::string& dir) const {
        std::set<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(driveC + "/" + dir))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string report(const std::string& dir, const char* file) const {
        return readFile(driveC + "/" + dir + "/" + file);
    }
    // The entity section's row for `type`, or empty.
    static std::string row(const std::string& summary, const std::string& type) {
        size_t at = summary.find("\r\n" + type + " ");
        if (at == std::string::npos) return "";
        return summary.substr(at + 2, summary.find("\r\n", at + 2) - at - 2);
    }
    // The model-space handles of a difference drawing of a job directory.
    std::set<std::string> drawingHandles(const std::string& dir, const char* file) const {
        return DxfText(driveC + "/" + dir + "/" + file).modelSpaceHandles();
    }
};

}  // namespace mdlx::test

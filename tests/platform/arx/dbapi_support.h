// Helpers of the database API tests: corpus files, reading drawings, walking every entity,
// the fixtures of a fresh host, and asking ezdxf (Debian's python3-ezdxf, run by the system interpreter) about a file.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/entities/entity.h"
#include "support/temp_dir.h"

class AcApDocument;

namespace mdlx::test {

// The ASCII DXF files of corpus/dxf (.dxf in any letter case), sorted, as native paths.
std::vector<std::string> corpusDxf();
std::string corpusFile(const std::string& relative);

// Reads a drawing at a native path; null (with a test failure) when it cannot be read.
std::unique_ptr<AcDbDatabase> readDrawing(const std::string& nativePath);

// Calls `visit` for every entity of every block table record of `db` (vertices and
// attributes included, right after their owner), opened for read; it is closed after.
void forEachEntity(AcDbDatabase& db, const std::function<void(AcDbEntity&)>& visit);

// Runs a Python program with ezdxf on the system interpreter; its standard output.
std::string runEzdxf(const std::string& program, const std::vector<std::string>& args);

// A fresh host for each test.
class DbApiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A fresh host whose drive C is a temporary folder holding a folder "job", with one open
// document (Drawing1.dwg): for the calls that work on a document, as the modules make them
// on their result drawings.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir temp;
    AcApDocument* doc = nullptr;
};

}  // namespace mdlx::test

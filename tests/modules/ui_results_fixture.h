// What the tests of opening results share: a host with both modules and the driver, a
// compare job made by the calc module from fixture drawings (or a job directory made by
// hand), the person at the open-results dialog, and readers for what a result drawing
// holds (its markup blocks, its AutoLISP symbols, its view).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "win/user.h"

class AcApDocument;

namespace mdlx::test {

// The result drawings by title.
extern const wchar_t* const kOldResult;
extern const wchar_t* const kNewResult;
extern const wchar_t* const kCombinedResult;

// One block of a drawing as the results tests look at it.
struct BlockSeen {
    bool xref = false;     // an external-reference definition
    int entities = 0;      // entities of its definition
    int references = 0;    // references to it
    int inModelSpace = 0;  // of those, the ones in model space
    std::set<int> colors;  // colour indexes of its entities
};

class UiResultsTest : public UiHostTest {
protected:
    void SetUp() override;
    // Whether the host's driver (and so the legends) is in place; a test of the module alone
    // answers false.
    virtual bool withDriver() const { return true; }

    // Copies the sample drawings to C:\dwg\old.dxf and C:\dwg\new.dxf and runs the calc
    // module on them: the job directory (C:\dwg\old.CMP\), which LastDir then holds.
    std::wstring sampleJob();
    // Runs the calc module on two drawings of C:\dwg\; the job directory.
    std::wstring runJob(const std::string& oldName, const std::string& newName);

    // The person at the open-results dialog; `script` acts on it (by default it presses
    // Open on what the dialog proposes).
    static void atOpenDialog(std::function<void(win::DialogView&)> script = {});
    // MDLX_UI_OPENNEW / MDLX_UI_OPENOPEN with the dialog answered by `script`.
    void openNew(std::function<void(win::DialogView&)> script = {});
    void openOpen(std::function<void(win::DialogView&)> script = {});

    // The open document titled `title`, or null.
    static AcApDocument* document(const std::wstring& title);
    static std::vector<std::wstring> documentTitles();
    // The markup blocks MDLX_OUN ... MDLX_NAD of a document's drawing.
    static std::map<std::wstring, BlockSeen> markupBlocks(AcApDocument* doc);
    // A symbol of a document's AutoLISP as text, "nil" when unbound.
    static std::wstring symbolOf(AcApDocument* doc, const wchar_t* name);

    // The native path of a file of the job directory `jobDir`.
    std::string jobFile(const std::wstring& jobDir, const std::string& name) const;
    bool jobFileExists(const std::wstring& jobDir, const std::string& name) const;
    // Message boxes whose text starts with `start`.
    int boxesStartingWith(const std::wstring& start) const;
};

}  // namespace mdlx::test

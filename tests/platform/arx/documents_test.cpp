// Documents on the host side: new drawings from the "." template, current and active
// documents, the iterator, locks, closing, the MFC title that follows a save, DBMOD with
// pushDbmod/popDbmod, the execution context, and strings queued with sendStringToExecute
// that the command line runs once the command has ended.
#include "arx/documents/documents_internal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/documents/command_queue.h"
#include "arx/editor/command_line.h"
#include "arx/editor/command_stack_internal.h"
#include "arx/editor/sysvars_internal.h"
#include "arx/entities/entity_kinds.h"
#include "arx/lisp/lisp.h"
#include "arx/lisp/lisp_runtime.h"
#include "arx/runtime/applications.h"
#include "arx/tables/block_table.h"
#include "core/fault.h"
#include "core/host_state.h"
#include "mfc/document.h"
#include "support/temp_dir.h"
#include "win/crt_dir.h"

namespace mdlx::test {
namespace {

// What the test application saw: the entry messages with the document current then,
// and the calls of its AutoLISP function and commands.
struct Seen {
    // Each entry is a message code together with the document that was current when the message
    // arrived.
    std::vector<std::pair<int, AcApDocument*>> messages;
    std::vector<std::wstring> calls;
    // The next three fields are filled in by the test commands while they run.
    bool contextInCommand = false;
    AcAp::DocLockMode lockInCommand = AcAp::kNone;
    std::vector<std::wstring> queuedInCommand;
};
// The state is global because the entry point and the commands are plain function pointers with no
// context argument.
Seen seen;

// The table is closed before the append, while model space stays open for write. An ASSERT failure
// returns from addLine only.
void addLine(AcDbDatabase* db, double x1, double y1, double x2, double y2) {
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
    table->close();
    auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
    ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
    line->close();
    ms->close();
}

void sessionCommand() {
    seen.contextInCommand = acDocManagerPtr()->isApplicationContext();
    seen.lockInCommand = acDocManagerPtr()->curDocument()->lockMode();
    AcApDocument* doc = acDocManagerPtr()->curDocument();
    // This call and the next differ in the last argument. Only the string with it set to true
    // shows as typed, as the transcript checks below confirm.
    acDocManagerPtr()->sendStringToExecute(doc, L"(TESTFN \"queued\" 2)\n", false, true, false);
    acDocManagerPtr()->sendStringToExecute(doc, L"_zoom _extents\n", false, true, true);
    // The queue is read while the command is still running, which shows that neither string has
    // run yet.
    seen.queuedInCommand = arx::docs::queued(doc);
}

void documentCommand() {
    seen.contextInCommand = acDocManagerPtr()->isApplicationContext();
    seen.lockInCommand = acDocManagerPtr()->curDocument()->lockMode();
}

// On init, the entry point registers both commands and TESTFN. On each kLoadDwgMsg it defines
// TESTFN again, in the new document's namespace. Every function call arrives as kInvkSubrMsg and
// is recorded as the title plus its string and long arguments; `(TESTFN "queued" 2)` in Drawing2
// records "Drawing2.dwg queued 2". Other argument types are skipped, and each call returns T.
AcRx::AppRetCode testEntry(AcRx::AppMsgCode msg, void*) {
    seen.messages.emplace_back(msg, acDocManagerPtr()->curDocument());
    switch (msg) {
        case AcRx::kInitAppMsg:
            acedRegCmds->addCommand(L"TESTGROUP", L"TESTSESSION", L"TESTSESSION", ACRX_CMD_SESSION,
                                    &sessionCommand);
            acedRegCmds->addCommand(L"TESTGROUP", L"TESTDOC", L"TESTDOC", ACRX_CMD_MODAL,
                                    &documentCommand);
            acedDefun(L"TESTFN", 0);
            break;
        case AcRx::kLoadDwgMsg:
            acedDefun(L"TESTFN", 0);
            break;
        case AcRx::kInvkSubrMsg: {
            std::wstring call = acDocManagerPtr()->curDocument()->docTitle();
            for (resbuf* a = acedGetArgs(); a; a = a->rbnext) {
                if (a->restype == RTSTR) call += std::wstring(L" ") + a->resval.rstring;
                if (a->restype == RTLONG) call += L" " + std::to_wstring(a->resval.rlong);
            }
            seen.calls.push_back(call);
            acedRetT();
            break;
        }
        default:
            break;
    }
    return AcRx::kRetOK;
}

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hoststate::Config cfg;
        cfg.drives[L'C'] = temp.path();
        hoststate::resetHost(cfg);
        // `seen` is global, so it is cleared before anything in this test can add to it.
        seen = Seen{};
        first = arx::docs::create(L"Drawing1.dwg");
        app = arx::addApplication(L"test.arx", "", testEntry, nullptr);
        arx::sendMessage(app, AcRx::kInitAppMsg, app);
        // It is cleared again after init, so the tests see only the messages that come after
        // loading.
        seen = Seen{};
    }
    void TearDown() override {
        fault::disarmAll();
        // The command group is removed before the application is removed, so no command is left
        // pointing at testEntry.
        acedRegCmds->removeGroup(L"TESTGROUP");
        arx::removeApplication(app);
        hoststate::resetHost(hoststate::Config{});
    }
    AcApDocument* newDocument() {
        // The "." template starts a drawing without reading a file. The new document becomes
        // current, so curDocument returns it.
        EXPECT_EQ(acDocManagerPtr()->appContextNewDocument(L"."), Acad::eOk);
        return acDocManagerPtr()->curDocument();
    }

    TempDir temp;
    AcApDocument* first = nullptr;
    arx::Application* app = nullptr;
};

// The first document, Drawing1, comes from SetUp, so this one is Drawing2. Closing Drawing2 does
// not free its number: the next document is Drawing3, and the count is 2 (Drawing1 and Drawing3).
TEST_F(DocumentsTest, NewDocumentsAreNumberedPerRunAndBecomeCurrentAndActive) {
    AcApDocument* d2 = newDocument();
    ASSERT_NE(d2, first);
    EXPECT_STREQ(d2->docTitle(), L"Drawing2.dwg");
    EXPECT_EQ(d2->cDoc()->GetTitle(), CString(L"Drawing2.dwg"));
    // A new document has no path until it is saved.
    EXPECT_EQ(d2->cDoc()->GetPathName(), CString(L""));
    EXPECT_EQ(acDocManagerPtr()->mdiActiveDocument(), d2);
    ASSERT_NE(d2->database(), nullptr);
    EXPECT_NE(d2->database(), first->database());
    // The applications were told, with the new document current, and defined their
    // functions in its own namespace.
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0], std::make_pair(int(AcRx::kLoadDwgMsg), d2));
    // TESTFN was defined again on kLoadDwgMsg, which is why d2's own namespace has it.
    EXPECT_NE(arx::docs::lispNamespace(d2).find(L"TESTFN"), nullptr);
    // Closing one does not give its number again.
    ASSERT_EQ(acDocManagerPtr()->closeDocument(d2), Acad::eOk);
    EXPECT_STREQ(newDocument()->docTitle(), L"Drawing3.dwg");
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);
}

TEST_F(DocumentsTest, NewDocumentAndCloseNeedTheApplicationContext) {
    // Switching the flag off stands for running in a document context, where neither call is
    // allowed.
    arx::docs::setApplicationContext(false);
    EXPECT_FALSE(acDocManagerPtr()->isApplicationContext());
    EXPECT_EQ(acDocManagerPtr()->appContextNewDocument(L"."), Acad::eInvalidContext);
    EXPECT_EQ(acDocManagerPtr()->closeDocument(first), Acad::eInvalidContext);
    arx::docs::restoreApplicationContext();
    EXPECT_TRUE(acDocManagerPtr()->isApplicationContext());
    // The refused new document added nothing.
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 1);
}

TEST_F(DocumentsTest, TemplateOtherThanDotIsReadAndAMissingOneFails) {
    AcDbDatabase source;
    addLine(&source, 0, 0, 5, 5);
    temp.mkdir("t");
    // C:\t maps to the folder made just above inside the temporary drive.
    ASSERT_EQ(source.saveAs(L"C:\\t\\templ.dwg"), Acad::eOk);
    // This document becomes Drawing2, so the document made from the template is Drawing3.
    newDocument();
    ASSERT_EQ(acDocManagerPtr()->appContextNewDocument(L"C:\\t\\templ.dwg"), Acad::eOk);
    AcApDocument* d = acDocManagerPtr()->curDocument();
    EXPECT_STREQ(d->docTitle(), L"Drawing3.dwg");
    // A drawing made from a template starts unmodified, even though it already holds the
    // template's line.
    EXPECT_EQ(d->dbmod(), 0);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(d->database()->getBlockTable(table), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForRead), Acad::eOk);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Acad::eOk);
    EXPECT_FALSE(it->done());  // the template's line
    delete it;
    ms->close();
    EXPECT_EQ(acDocManagerPtr()->appContextNewDocument(L"C:\\t\\missing.dwg"), Acad::eFileNotFound);
    // The missing template added no document. The three are Drawing1, Drawing2 and Drawing3.
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 3);
}

// setCurDocument changes the current document but not the active one. AutoLISP symbols belong to
// the current document, so a value set in `first` is nil in d2. Symbol names match without case.
// The iterator walks the documents in the order they were created.
TEST_F(DocumentsTest, CurrentAndActiveDocumentsAndTheIterator) {
    AcApDocument* d2 = newDocument();
    ASSERT_EQ(acDocManagerPtr()->setCurDocument(first), Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->curDocument(), first);
    EXPECT_EQ(acDocManagerPtr()->mdiActiveDocument(), d2);
    // AutoLISP follows the current document.
    resbuf* v = acutBuildList(RTSTR, L"first", 0);
    ASSERT_EQ(acedPutSym(L"mdlx_dir", v), RTNORM);
    acutRelRb(v);
    ASSERT_EQ(acDocManagerPtr()->setCurDocument(d2, AcAp::kNone, true), Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->mdiActiveDocument(), d2);
    resbuf* got = nullptr;
    ASSERT_EQ(acedGetSym(L"MDLX_Dir", &got), RTNORM);
    EXPECT_EQ(got->restype, RTNIL);
    acutRelRb(got);
    // Activating `first` also makes it current, so the symbol lookup sees its value again.
    ASSERT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eOk);
    ASSERT_EQ(acedGetSym(L"MDLX_Dir", &got), RTNORM);
    ASSERT_EQ(got->restype, RTSTR);
    EXPECT_STREQ(got->resval.rstring, L"first");
    acutRelRb(got);

    AcApDocumentIterator* it = acDocManagerPtr()->newAcApDocumentIterator();
    ASSERT_NE(it, nullptr);
    std::vector<AcApDocument*> walked;
    for (; !it->done(); it->step()) walked.push_back(it->document());
    delete it;
    EXPECT_EQ(walked, (std::vector<AcApDocument*>{first, d2}));
}

TEST_F(DocumentsTest, UnknownDocumentsAndFaultPoints) {
    // The pointer is not one of the manager's documents, so each call rejects it.
    auto* bogus = reinterpret_cast<AcApDocument*>(&seen);
    EXPECT_EQ(acDocManagerPtr()->setCurDocument(bogus), Acad::eInvalidInput);
    EXPECT_EQ(acDocManagerPtr()->activateDocument(bogus), Acad::eInvalidInput);
    EXPECT_EQ(acDocManagerPtr()->lockDocument(bogus), Acad::eInvalidInput);
    EXPECT_EQ(acDocManagerPtr()->closeDocument(bogus), Acad::eInvalidInput);
    EXPECT_EQ(acDocManagerPtr()->sendStringToExecute(bogus, L"x"), Acad::eInvalidInput);
    struct Point {
        const char* name;
        std::function<bool()> fails;
    };
    // Each entry names a fault point and checks the failure it causes. Most calls answer
    // eInvalidContext, and the iterator answers null. Each point is armed, checked and disarmed on
    // its own, so `fired` counts only that point's single call.
    const Point points[] = {
        {"AcApDocManager::appContextNewDocument",
         [] { return acDocManagerPtr()->appContextNewDocument(L".") == Acad::eInvalidContext; }},
        {"AcApDocManager::lockDocument",
         [this] { return acDocManagerPtr()->lockDocument(first) == Acad::eInvalidContext; }},
        {"AcApDocManager::unlockDocument",
         [this] { return acDocManagerPtr()->unlockDocument(first) == Acad::eInvalidContext; }},
        {"AcApDocManager::setCurDocument",
         [this] { return acDocManagerPtr()->setCurDocument(first) == Acad::eInvalidContext; }},
        {"AcApDocManager::activateDocument",
         [this] { return acDocManagerPtr()->activateDocument(first) == Acad::eInvalidContext; }},
        {"AcApDocManager::sendStringToExecute",
         [this] {
             return acDocManagerPtr()->sendStringToExecute(first, L"x") == Acad::eInvalidContext;
         }},
        {"AcApDocManager::closeDocument",
         [this] { return acDocManagerPtr()->closeDocument(first) == Acad::eInvalidContext; }},
        {"AcApDocManager::newAcApDocumentIterator",
         [] { return acDocManagerPtr()->newAcApDocumentIterator() == nullptr; }},
        {"AcApDocument::popDbmod",
         [this] {
             // Only popDbmod is armed, so the push succeeds and the matching pop is the call that
             // fails.
             first->pushDbmod();
             return first->popDbmod() == Acad::eInvalidContext;
         }},
    };
    for (const Point& p : points) {
        fault::arm(p.name);
        EXPECT_TRUE(p.fails()) << p.name;
        EXPECT_EQ(fault::fired(p.name), 1) << p.name;
        fault::disarmAll();
    }
    // None of the failed calls created a document or queued a string.
    EXPECT_EQ(acDocManagerPtr()->documentCount(), 1);
    EXPECT_TRUE(arx::docs::queued(first).empty());
}

// Write locks stack with each other, and each needs its own unlock. Read locks stack too. A read
// lock and a write lock exclude each other. kXWrite excludes everything, even a second kXWrite.
TEST_F(DocumentsTest, LocksNestAndConflict) {
    auto* dm = acDocManagerPtr();
    EXPECT_EQ(first->lockMode(), AcAp::kNotLocked);
    // Unlocking a document that holds no lock is reported as eNotApplicable.
    EXPECT_EQ(dm->unlockDocument(first), Acad::eNotApplicable);
    ASSERT_EQ(dm->lockDocument(first, AcAp::kWrite, nullptr, nullptr, true), Acad::eOk);
    ASSERT_EQ(dm->lockDocument(first, AcAp::kWrite), Acad::eOk);  // write locks share
    EXPECT_EQ(first->lockMode(), AcAp::kWrite);
    EXPECT_EQ(dm->lockDocument(first, AcAp::kXWrite), Acad::eLockViolation);
    EXPECT_EQ(dm->lockDocument(first, AcAp::kRead), Acad::eLockViolation);
    EXPECT_EQ(dm->unlockDocument(first), Acad::eOk);
    EXPECT_EQ(first->lockMode(), AcAp::kWrite);  // one lock still held
    EXPECT_EQ(dm->unlockDocument(first), Acad::eOk);
    EXPECT_EQ(first->lockMode(), AcAp::kNotLocked);
    ASSERT_EQ(dm->lockDocument(first, AcAp::kRead), Acad::eOk);
    EXPECT_EQ(dm->lockDocument(first, AcAp::kRead), Acad::eOk);
    EXPECT_EQ(dm->lockDocument(first, AcAp::kWrite), Acad::eLockViolation);
    // Two unlocks match the two read locks. Their results are not checked.
    dm->unlockDocument(first);
    dm->unlockDocument(first);
    ASSERT_EQ(dm->lockDocument(first, AcAp::kXWrite), Acad::eOk);
    EXPECT_EQ(dm->lockDocument(first, AcAp::kXWrite), Acad::eLockViolation);
    // The kXWrite lock stays held. TearDown's host reset disposes of it.
    EXPECT_EQ(first->lockMode(), AcAp::kXWrite);
    // setCurDocument with a lock mode locks as well.
    AcApDocument* d2 = newDocument();
    ASSERT_EQ(dm->setCurDocument(d2, AcAp::kWrite), Acad::eOk);
    EXPECT_EQ(d2->lockMode(), AcAp::kWrite);
}

// With Drawing1, d2 and d3 open, closing the current d2 makes d3 current and active. Closing
// `first` afterwards, while it is in the background, leaves d3 current.
TEST_F(DocumentsTest, ClosingTheCurrentDocumentFallsBackToTheLastOpen) {
    AcApDocument* d2 = newDocument();
    AcApDocument* d3 = newDocument();
    ASSERT_EQ(acDocManagerPtr()->activateDocument(d2), Acad::eOk);
    seen = Seen{};
    ASSERT_EQ(acDocManagerPtr()->closeDocument(d2), Acad::eOk);
    ASSERT_EQ(seen.messages.size(), 1u);
    // The unload message arrives while d2 is still current.
    EXPECT_EQ(seen.messages[0], std::make_pair(int(AcRx::kUnloadDwgMsg), d2));
    EXPECT_FALSE(arx::docs::isOpen(d2));
    EXPECT_EQ(acDocManagerPtr()->curDocument(), d3);
    EXPECT_EQ(acDocManagerPtr()->mdiActiveDocument(), d3);
    // Closing a document in the background leaves the others alone.
    ASSERT_EQ(acDocManagerPtr()->closeDocument(first), Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->curDocument(), d3);
}

// Saving over an existing file first moves the old file to a .bak with the same stem. The
// document's title, path, file name and the DWGNAME and DWGPREFIX variables all follow the saved
// file. A failed save changes none of them.
TEST_F(DocumentsTest, SavingNamesTheDocumentAndKeepsABackup) {
    AcApDocument* d = newDocument();
    const wchar_t* path = L"C:\\job.CMP\\Mirandolex - Old drawing.dwg";
    std::string native = temp.path() + "/job.CMP/Mirandolex - Old drawing.dwg";
    std::filesystem::create_directories(temp.path() + "/job.CMP");
    writeFile(native, "earlier run\n");
    ASSERT_EQ(d->database()->saveAs(path, true, AcDb::kDHL_1032, nullptr), Acad::eOk);
    EXPECT_EQ(readFile(temp.path() + "/job.CMP/Mirandolex - Old drawing.bak"), "earlier run\n");
    // The saved file's content includes "AC1032", the version passed as kDHL_1032.
    EXPECT_NE(readFile(native).find("AC1032"), std::string::npos);
    EXPECT_EQ(d->cDoc()->GetTitle(), CString(L"Mirandolex - Old drawing.dwg"));
    EXPECT_EQ(d->cDoc()->GetPathName(), CString(path));
    EXPECT_STREQ(d->fileName(), path);
    EXPECT_EQ(arx::sysvars::getText(L"DWGNAME"), L"Mirandolex - Old drawing.dwg");
    EXPECT_EQ(arx::sysvars::getText(L"DWGPREFIX"), L"C:\\job.CMP\\");

    // A failed save leaves the name alone.
    std::filesystem::permissions(temp.path() + "/job.CMP", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
    // root ignores folder permissions, so this failure is only checked for other users.
    if (::geteuid() != 0) {
        EXPECT_NE(d->database()->saveAs(L"C:\\job.CMP\\other.dwg", true), Acad::eOk);
        EXPECT_EQ(d->cDoc()->GetTitle(), CString(L"Mirandolex - Old drawing.dwg"));
    }
    // Permissions are restored before the next save and before the temporary folder is cleaned up.
    std::filesystem::permissions(temp.path() + "/job.CMP", std::filesystem::perms::owner_all);
    fault::arm("AcDbDatabase::saveAs");
    EXPECT_EQ(d->database()->saveAs(L"C:\\job.CMP\\third.dwg", true), Acad::eFileAccessErr);
    EXPECT_STREQ(d->fileName(), path);
}

TEST_F(DocumentsTest, AnOpenDocumentsFileCannotBeRemoved) {
    AcApDocument* d = newDocument();
    // This fixture's SetUp does not create "job", unlike DocumentTest's.
    temp.mkdir("job");
    ASSERT_EQ(d->database()->saveAs(L"C:\\job\\result.dwg", true), Acad::eOk);
    writeFile(temp.path() + "/job/other.dwg", "x");
    // errno is cleared first, so the check below sees only the value set by _wremove.
    errno = 0;
    // The file is matched without case and through a different spelling of the path, and it is
    // still protected while its document is open.
    EXPECT_EQ(_wremove(L"c:\\JOB\\Result.DWG"), -1);
    EXPECT_EQ(errno, EACCES);
    // The forward-slash spelling of the path is refused the same way.
    EXPECT_EQ(_wunlink(L"C:/job/result.dwg"), -1);
    EXPECT_EQ(_wremove(L"C:\\job\\other.dwg"), 0);
    ASSERT_EQ(acDocManagerPtr()->closeDocument(d), Acad::eOk);
    EXPECT_EQ(_wremove(L"C:\\job\\result.dwg"), 0);
}

// DBMOD reports the current document's flag. popDbmod restores the value the flag had at the
// matching pushDbmod, whatever happened in between. A pop without a push is refused.
TEST_F(DocumentsTest, DbmodFollowsChangesSavesAndThePushedFlag) {
    AcApDocument* d = newDocument();
    auto dbmod = [] { return arx::sysvars::getInt(L"DBMOD"); };
    EXPECT_EQ(dbmod(), 0);
    addLine(d->database(), 0, 0, 1, 1);
    EXPECT_EQ(dbmod(), 1);
    EXPECT_EQ(d->dbmod(), 1);
    EXPECT_EQ(first->dbmod(), 0);  // each document has its own flag
    ASSERT_EQ(d->database()->saveAs(L"C:\\a.dwg", true), Acad::eOk);
    EXPECT_EQ(dbmod(), 0);

    // Kept clean across changes...
    d->pushDbmod();
    addLine(d->database(), 0, 0, 2, 2);
    EXPECT_EQ(dbmod(), 1);
    ASSERT_EQ(d->popDbmod(), Acad::eOk);
    // The flag was 0 at the push, so the pop brings it back to 0 despite the new line.
    EXPECT_EQ(dbmod(), 0);
    // ...and kept modified across a save, nested.
    addLine(d->database(), 0, 0, 3, 3);
    d->pushDbmod();
    d->pushDbmod();
    ASSERT_EQ(d->database()->saveAs(L"C:\\a.dwg", true), Acad::eOk);
    EXPECT_EQ(dbmod(), 0);
    // The flag was 1 at the inner push, so after the save cleared it, the pop sets it back to 1.
    ASSERT_EQ(d->popDbmod(), Acad::eOk);
    EXPECT_EQ(dbmod(), 1);
    ASSERT_EQ(d->popDbmod(), Acad::eOk);
    EXPECT_EQ(dbmod(), 1);
    // Both pushes have been popped, so a third pop has nothing to restore.
    EXPECT_EQ(d->popDbmod(), Acad::eInvalidContext);
    // Erasing counts as a change.
    ASSERT_EQ(d->database()->saveAs(L"C:\\a.dwg", true), Acad::eOk);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(d->database()->getBlockTable(table), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForRead), Acad::eOk);
    table->close();
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Acad::eOk);
    AcDbEntity* e = nullptr;
    // The first entity of model space is opened for write so that it can be erased.
    ASSERT_EQ(it->getEntity(e, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(e->erase(), Acad::eOk);
    e->close();
    delete it;
    ms->close();
    EXPECT_EQ(dbmod(), 1);
}

// TESTDOC is registered modal, so it runs in a document context under a write lock, which is
// released when it ends. TESTSESSION is registered for the session, so it runs in the application
// context with no lock. The context is back to application after each command.
TEST_F(DocumentsTest, CommandsRunInTheContextTheirFlagsAskFor) {
    std::wstring error;
    ASSERT_TRUE(arx::commands::run(L"TESTDOC", &error)) << error;
    EXPECT_FALSE(seen.contextInCommand);
    EXPECT_EQ(seen.lockInCommand, AcAp::kWrite);
    EXPECT_EQ(first->lockMode(), AcAp::kNotLocked);  // unlocked again afterwards
    ASSERT_TRUE(arx::commands::run(L"TESTSESSION", &error)) << error;
    EXPECT_TRUE(seen.contextInCommand);
    EXPECT_EQ(seen.lockInCommand, AcAp::kNotLocked);
    EXPECT_TRUE(acDocManagerPtr()->isApplicationContext());
}

// TESTSESSION runs with d2 current and queues two strings, which run in d2 only after the command
// ends. Zoom extents fits the line from (0,0) to (100,50). The centre is its midpoint (50,25).
// With a 4:3 view, a width of 100 needs a height of 75, which is more than the line's height of
// 50, so VIEWSIZE is 75.
TEST_F(DocumentsTest, QueuedStringsRunInTheirDocumentAfterTheCommand) {
    AcApDocument* d2 = newDocument();
    addLine(d2->database(), 0, 0, 100, 50);
    ASSERT_EQ(acDocManagerPtr()->setCurDocument(d2), Acad::eOk);
    std::wstring error;
    ASSERT_TRUE(arx::commands::run(L"TESTSESSION", &error)) << error;
    // Queued while the command ran, not run before it ended...
    EXPECT_EQ(seen.queuedInCommand,
              (std::vector<std::wstring>{L"(TESTFN \"queued\" 2)\n", L"_zoom _extents\n"}));
    // ...and run in that document afterwards.
    EXPECT_TRUE(arx::docs::queued(d2).empty());
    EXPECT_EQ(seen.calls, (std::vector<std::wstring>{L"Drawing2.dwg queued 2"}));
    // The zoom fitted the view around the line (aspect 4:3: the width decides).
    resbuf v;
    ASSERT_EQ(acedGetVar(L"VIEWCTR", &v), RTNORM);
    EXPECT_NEAR(v.resval.rpoint[0], 50.0, 1e-9);
    EXPECT_NEAR(v.resval.rpoint[1], 25.0, 1e-9);
    ASSERT_EQ(acedGetVar(L"VIEWSIZE", &v), RTNORM);
    EXPECT_NEAR(v.resval.rreal, 75.0, 1e-9);
    // Only the echoed string shows as typed.
    const std::wstring& printed = arx::commandLine::printed();
    EXPECT_NE(printed.find(L"Command: _zoom _extents"), std::wstring::npos);
    EXPECT_EQ(printed.find(L"Command: (TESTFN"), std::wstring::npos);
    EXPECT_EQ(acDocManagerPtr()->curDocument(), d2);
}

// The first string goes to d2 without activation. drain runs it there and puts `first` back as
// current, and the active document stays `first`. The second string asks for activation, so d2
// becomes active. drain returns the number of strings it ran: 0 once the queue is empty.
TEST_F(DocumentsTest, QueuedStringsForAnotherDocumentRunThereAndActivateOnRequest) {
    AcApDocument* d2 = newDocument();
    ASSERT_EQ(acDocManagerPtr()->activateDocument(first), Acad::eOk);
    ASSERT_EQ(acDocManagerPtr()->sendStringToExecute(d2, L"(TESTFN \"bg\")", false, true, false),
              Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->mdiActiveDocument(), first);
    EXPECT_EQ(arx::commandQueue::drain(), 1);
    EXPECT_EQ(seen.calls, (std::vector<std::wstring>{L"Drawing2.dwg bg"}));
    EXPECT_EQ(acDocManagerPtr()->curDocument(), first);  // put back
    ASSERT_EQ(acDocManagerPtr()->sendStringToExecute(d2, L"(TESTFN \"fg\")", true, false, false),
              Acad::eOk);
    EXPECT_EQ(acDocManagerPtr()->mdiActiveDocument(), d2);
    EXPECT_EQ(arx::commandQueue::drain(), 1);
    EXPECT_EQ(arx::commandQueue::drain(), 0);
}

TEST_F(DocumentsTest, CommandLineReportsWhatItCannotRun) {
    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
    };
    const Case cases[] = {
        {L"(NOSUCHFN)\n", L"; error: no function definition: NOSUCHFN"},
        {L"(TESTFN \"open\"\n", L"; error: malformed list on input"},
        {L"NOSUCHCMD\n", L"Unknown command \"NOSUCHCMD\"."},
        {L"_zoom _window\n", L"ZOOM: invalid option \"WINDOW\"."},
    };
    for (const Case& c : cases) {
        // The search starts at `before`, so a message printed by an earlier case cannot satisfy
        // this case.
        std::size_t before = arx::commandLine::printed().size();
        std::wstring error;
        EXPECT_FALSE(arx::commandQueue::execute(c.text, &error)) << c.text;
        EXPECT_NE(arx::commandLine::printed().find(c.printed, before), std::wstring::npos)
            << c.text;
    }
    // A registered command by its language-neutral name, and more than one thing per
    // string.
    std::wstring error;
    // One string holds a command by its underscore name, an expression and a zoom. Only TESTFN
    // adds to `calls`, because TESTDOC records its context, not a call.
    EXPECT_TRUE(arx::commandQueue::execute(L"_TESTDOC (TESTFN \"x\") ._zoom _e", &error)) << error;
    EXPECT_EQ(seen.calls.size(), 1u);
}

TEST_F(DocumentsTest, TheHostsEvaluatorTakesOverExpressions) {
    std::vector<std::wstring> evaluated;
    // The host's evaluator receives each top-level expression on its own. The "(" inside the
    // string literal does not change the nesting.
    arx::commandQueue::setLispEvaluator(
        [&](const std::wstring& e, std::wstring* value, std::wstring*) {
            evaluated.push_back(e);
            *value = L"nil";
            return true;
        });
    std::wstring error;
    EXPECT_TRUE(arx::commandQueue::execute(L"(setq a (list 1 \"(\" 2)) (princ)", &error));
    // The evaluator is cleared before the test ends, because it captures the local `evaluated` and
    // must not be called once that is gone.
    arx::commandQueue::setLispEvaluator({});
    EXPECT_EQ(evaluated, (std::vector<std::wstring>{L"(setq a (list 1 \"(\" 2))", L"(princ)"}));
}

}  // namespace
}  // namespace mdlx::test

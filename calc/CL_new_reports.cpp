// The summary report (its header and entity section) and the read-me of a job directory.
// Both are text streams written one byte per character with CR LF line ends.
#include <cwchar>

#include "arx/db/database.h"
#include "calc/CL_new.h"
#include "win/crt_dir.h"
#include "win/crt_stdio.h"
#include "win/crt_string.h"
#include "win/crt_time.h"
#include "win/user_name.h"

namespace {

constexpr int kCheckBase = 3000;

const wchar_t* const kRule =
    L"----------------------------------------------------------------------------\n";

// Open from WriteSummaryHeader until WriteReadme or CloseReports closes it; it is reset to null on
// closing so it is not closed twice.
FILE* readmeStream = nullptr;

// The owner text of the title line: the user the installation runs for, or "unregistered"
// when the system cannot name one.
std::wstring OwnerText() {
    wchar_t owner[128] = L"";
    DWORD size = 128;
    // A failed lookup or an empty name gives "unregistered".
    if (!GetUserNameW(owner, &size) || !owner[0]) return L"unregistered";
    return owner;
}

// A header date as "%#c" local time; empty when it cannot be converted or rendered. Dates
// before 1970 are shown in 1970.
std::wstring DateText(const AcDbDate& date) {
    short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
    date.getDate(month, day, year);
    date.getTime(hour, minute, second, msec);
    // A date in 1965 is shown with the same month, day and time in 1970.
    if (year < 1970) year = 1970;
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets _mktime64 decide whether daylight saving applies; converting the result back to
    // local time yields normalized fields.
    t.tm_isdst = -1;
    __time64_t when = _mktime64(&t);
    if (when == -1) return L"";
    struct tm local {};
    if (_localtime64_s(&local, &when) != 0) return L"";
    wchar_t text[128];
    // wcsftime returns 0 when the text does not fit in 128 characters.
    if (wcsftime(text, 128, L"%#c", &local) == 0) return L"";
    return text;
}

// Nine characters either way: a count right-aligned after two spaces, or a dot in place of zero.
void WriteCell(int value) {
    if (value != 0)
        fwprintf(pSummaryReport, L"  %7d", value);
    else
        fwprintf(pSummaryReport, L"        .");
}

// Old DWG is unchanged + erased + changed, and New DWG is unchanged + added + changed. For
// example, 5 unchanged, 2 erased, 3 added and 1 changed give 8 and 9.
void WriteCells(const int (&count)[4]) {
    WriteCell(count[kTallyUnchanged] + count[kTallyErased] + count[kTallyChanged]);
    WriteCell(count[kTallyErased]);
    WriteCell(count[kTallyAdded]);
    WriteCell(count[kTallyChanged]);
    WriteCell(count[kTallyUnchanged]);
    WriteCell(count[kTallyUnchanged] + count[kTallyAdded] + count[kTallyChanged]);
}

}  // namespace

// Both drawings are checked before either file is opened. If the read-me cannot be opened, the
// summary stays open for CloseReports. The report time stays empty when local time cannot be
// obtained.
bool WriteSummaryHeader(const wchar_t* summaryPath, const wchar_t* readmePath) {
    __time64_t now = _time64(nullptr);
    struct tm local {};
    wchar_t reportTime[300] = L"";
    if (_localtime64_s(&local, &now) == 0) wcsftime(reportTime, 300, L"%#c", &local);

    struct _stat64i32 oldInfo, newInfo;
    if (_wstat64i32(oldPath, &oldInfo) != 0) return ReturnFailure(L"Cannot access Old Drawing.");
    if (_wstat64i32(newPath, &newInfo) != 0) return ReturnFailure(L"Cannot access New Drawing.");

    pSummaryReport = _wfopen(summaryPath, L"w");
    if (!pSummaryReport) return ReturnFailure(L"Cannot open report file.");
    readmeStream = _wfopen(readmePath, L"w");
    if (!readmeStream) return ReturnFailure(L"Cannot open readme file.");

    const std::wstring oldDate = DateText(pOldDatabase->tdupdate());
    const std::wstring newDate = DateText(pNewDatabase->tdupdate());

    fwprintf(pSummaryReport, L"SUMMARY REPORT - Mirandolex 2018 v7.30 - %s\n%s",
             OwnerText().c_str(), kRule);
    fwprintf(pSummaryReport, L"Report date %s\n", reportTime);
    fwprintf(pSummaryReport,
             L"Old drawing %s\n            Last modified (tdupdate) %s\n            Size %ld "
             L"bytes.\n",
             oldPath, oldDate.c_str(),
             static_cast<long>(static_cast<std::int32_t>(oldInfo.st_size)));
    fwprintf(pSummaryReport,
             L"New drawing %s\n            Last modified (tdupdate) %s\n            Size %ld "
             L"bytes.\n",
             newPath, newDate.c_str(),
             static_cast<long>(static_cast<std::int32_t>(newInfo.st_size)));
    // "%lG" prints the precision in the shorter of fixed or exponent form; the xdata sentence gets
    // "No " in front when compareXdata is off.
    fwprintf(pSummaryReport, L"Precision for numbers: %lG. %sXdata was compared.\n",
             comparePrecision, compareXdata ? L"" : L"No ");
    fwprintf(pSummaryReport, L"\n\n");
    return true;
}

// Writes the fixed file list and closes the read-me; the stream is set to null even when closing
// fails.
bool WriteReadme() {
    static const wchar_t* const kFiles[] = {
        L"Mirandolex - Old drawing.bak",
        L"Mirandolex - New drawing.bak",
        L"Mirandolex - Combined drawing.bak",
        L"MDLX_EXT.DAT",
        L"MDLX_NAD.DWG",
        L"MDLX_NCH.DWG",
        L"MDLX_NUN.DWG",
        L"MDLX_OCH.DWG",
        L"MDLX_ODL.DWG",
        L"MDLX_OUN.DWG",
        L"Mirandolex - Old drawing.dwg",
        L"Mirandolex - New drawing.dwg",
        L"Mirandolex - Combined drawing.dwg",
        L"MDLX_SUM.TXT",
        L"MDLX_TBL.TXT",
        L"README.TXT",
    };
    fwprintf(readmeStream,
             L"This directory contains temporary drawings and reports\ncreated by Mirandolex "
             L"2018, an extension to AutoCAD.\n\nUnder normal use the following files should be "
             L"treated\nas temporary files and can be deleted safely:\n\n");
    for (const wchar_t* file : kFiles) fwprintf(readmeStream, L"%s\n", file);
    bool closed = CloseStream(readmeStream);
    readmeStream = nullptr;
    if (!closed) return CL_NEW_ERROR();
    return true;
}

bool WriteEntityTable(const wchar_t* label) {
    // Sorts the rows in place by name, ignoring case, by swapping out-of-order pairs; the table
    // keeps this order afterwards.
    for (int i = 0; i + 1 < entityTypeCount; ++i)
        for (int j = i + 1; j < entityTypeCount; ++j)
            if (_wcsicmp(EntityTypeTable[i].name.c_str(), EntityTypeTable[j].name.c_str()) > 0)
                std::swap(EntityTypeTable[i], EntityTypeTable[j]);

    fwprintf(pSummaryReport,
             L"Entities in %s  Old DWG  Erased     Added  Changed  Unchngd  New DWG\n", label);
    fwprintf(pSummaryReport, L"%s", kRule);
    int total[4] = {0, 0, 0, 0};
    for (int i = 0; i < entityTypeCount; ++i) {
        fwprintf(pSummaryReport, L"%-22s", EntityTypeTable[i].name.c_str());
        WriteCells(EntityTypeTable[i].count);
        fwprintf(pSummaryReport, L"\n");
        // Column totals are summed by tally index and printed with the same cell rules as the
        // rows.
        for (int c = 0; c < 4; ++c) total[c] += EntityTypeTable[i].count[c];
    }
    fwprintf(pSummaryReport, L"%s", kRule);
    fwprintf(pSummaryReport, L"Total                 ");
    WriteCells(total);
    fwprintf(pSummaryReport, L"\n\n\n");
    return true;
}

// ferror is read before fclose because the stream cannot be queried once closed; the result is
// true only if no write failed and the close succeeded.
bool CloseStream(FILE* stream) {
    const bool failedBefore = ferror(stream) != 0;
    return fclose(stream) == 0 && !failedBefore;
}

// Each open stream is closed even after an earlier one failed, and each pointer is reset to null.
bool CloseReports() {
    bool ok = true;
    if (readmeStream) {
        ok = CloseStream(readmeStream) && ok;
        readmeStream = nullptr;
    }
    if (pSummaryReport) {
        ok = CloseStream(pSummaryReport) && ok;
        pSummaryReport = nullptr;
    }
    if (pTableReport) {
        ok = CloseStream(pTableReport) && ok;
        pTableReport = nullptr;
    }
    return ok;
}

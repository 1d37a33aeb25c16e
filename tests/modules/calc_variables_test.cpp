// The header variable comparison through the real calc module: the variable selection
// file (setting, header, comments, long tokens, aliases, unknown and repeated names, line
// ends) and the comparison of dates, references and texts.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>

#include "Shared/SH_registry.h"
#include "arx/db/object_store.h"
#include "core/fault.h"
#include "core/text.h"
#include "support/host_fixture.h"
#include "support/table_fixtures.h"

namespace mdlx::test {
namespace {

class CalcVariablesTest : public HostTest {
protected:
    // Builds the two drawings every test compares. The old one gets a creation date, a hyperlink
    // base, a project name and a UCS name. The new one is loaded from the old, so it keeps all of
    // those. It then changes the creation date by 1e-9 day, LTSCALE, LUNITS, the project name and
    // the hyperlink base's case, and gains a DIMTXSTY. The expected lists in the tests follow from
    // these differences.
    void SetUp() override {
        HostTest::SetUp();
        temp.mkdir("c/dwg");
        startHost();
        // run() reads the reports from old.CMP beside the old drawing, so the job must write its
        // folder there.
        SH_WriteInt(L"OutputLocationType", 0);
        // Unchanged variables are listed too, as NAME=UNCHANGED, which the expected lists rely on.
        SH_WriteInt(L"ReportUnchanged", 1);
        SH_WriteString(L"LastPrecision", L"1");  // dates take no tolerance
        Drawing a;
        a.addLine(0, 0, 1, 1);
        AcDbDate created;
        created.setJulianDay(2459000);
        created.setJulianFraction(0.5);
        a.db()->setTdcreate(created);
        a.db()->store().setHeaderVar("$HYPERLINKBASE", {{1, "http://example/base"}});
        a.db()->store().setHeaderVar("$PROJECTNAME", {{1, "Tower"}});
        a.db()->store().setHeaderVar("$UCSNAME", {{2, "NOSUCH"}});
        a.save(L"C:\\dwg\\old.dxf");
        // Loading the saved old drawing gives the new one the same header, so only the values set
        // below differ; $UCSNAME stays equal in both.
        Drawing b(L"C:\\dwg\\old.dxf");
        // A shift of 1e-9 day still has to show as tdcreate=CHANGED although the precision is 1.
        created.setJulianFraction(0.5 + 1e-9);
        b.db()->setTdcreate(created);
        b.db()->setLtscale(3.0);
        b.db()->setLunits(4);
        // Only the letter case differs, and the tests expect getHyperlinkBase=UNCHANGED.
        b.db()->store().setHeaderVar("$HYPERLINKBASE", {{1, "HTTP://EXAMPLE/BASE"}});
        b.db()->store().setHeaderVar("$PROJECTNAME", {{1, "Bridge"}});
        // The old drawing sets no $DIMTXSTY, so this reference against the old one's gives
        // dimtxsty=CHANGED.
        b.db()->store().setHeaderVar("$DIMTXSTY", {{7, "NOSUCH"}});
        b.save(L"C:\\dwg\\new.dxf");
    }

    // Runs the job with the variable file `content` (none when null); gives the result.
    std::wstring run(const char* content) {
        // With null nothing is written, so the caller's earlier removal leaves the file missing.
        if (content) writeFile(driveC + "/dwg/v.txt", content);
        // The setting is written even when the file is absent, so a missing file is reported
        // rather than the setting being empty.
        SH_WriteString(L"VarFile", L"C:\\dwg\\v.txt");
        std::wstring result =
            lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\old.dxf\" \"C:\\\\dwg\\\\new.dxf\")");
        // Each job takes a new folder: the first run writes old.CMP, the second old_1.CMP, the
        // third old_2.CMP. So the count is read before the increment below.
        dir = driveC + (runs == 0 ? "/dwg/old.CMP/" : "/dwg/old_" + std::to_string(runs) + ".CMP/");
        ++runs;
        return result;
    }
    // The VARIABLES section of the table report from the latest run, one string per listed
    // variable.
    std::vector<std::string> variables() const {
        return reportSection(readFile(dir + "MDLX_TBL.TXT"), "VARIABLES");
    }
    std::string variablesRow() const {
        return tablesRow(readFile(dir + "MDLX_SUM.TXT"), "Variables");
    }
    // How many of the seven table rows the summary shows: 6 when variables were not checked, 7
    // when the Variables row is present.
    int rows() const {
        std::string sum = readFile(dir + "MDLX_SUM.TXT");
        int n = 0;
        for (const char* label : {"Block definitions", "Dimension styles", "Layers", "Linetypes",
                                  "Multiline Styles", "Text styles", "Variables"})
            n += !tablesRow(sum, label).empty();
        return n;
    }
    static int count(const std::wstring& text, const std::wstring& part) {
        int n = 0;
        // Each search restarts one character past the last hit, so overlapping matches are
        // counted.
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // Number of run() calls so far; it picks the folder suffix of the next job.
    int runs = 0;
    std::string dir;
};

// The result is a printed lisp string, so its line breaks appear as backslash-n pairs, and the
// literal doubles the backslash.
const wchar_t* const kNoHeader =
    L"Variable file does not start with required header.\\nVariables are not checked.\\n\\n";

TEST_F(CalcVariablesTest, FileProblemsAreWarnings) {
    struct Case {
        const char* what;
        const char* content;
        const wchar_t* warning;  // expected in the result, or null for none
        std::vector<std::string> lines;
        int rows;
    };
    // A missing file, an empty one, a comment before the header and a header with a trailing
    // character are all refused: a warning, no list, 6 rows. A header alone, with blanks around it
    // and CRLF ends, or in lower case, is accepted and gives the Variables row.
    const Case cases[] = {
        {"missing file",
         nullptr,
         L"Cannot open variable file. Check your preferences.\\nVariables are not checked.\\n\\n",
         {},
         6},
        {"empty file", "", kNoHeader, {}, 6},
        {"comment first", "; vars\nOstelMirandolexVarfile2.0\nltscale\n", kNoHeader, {}, 6},
        {"header with more", "OstelMirandolexVarfile2.0x\nltscale\n", kNoHeader, {}, 6},
        {"only the header", "OstelMirandolexVarfile2.0", nullptr, {}, 7},
        {"only the header and a line break",
         "  \r\n OstelMirandolexVarfile2.0\r\n",
         nullptr,
         {},
         7},
        {"header in lower case",
         "ostelmirandolexvarfile2.0\nltscale",
         nullptr,
         {"ltscale=CHANGED"},
         7},
    };
    for (const Case& c : cases) {
        // The file is removed before each case, so the null case really finds no file.
        std::remove((driveC + "/dwg/v.txt").c_str());
        std::wstring result = run(c.content);
        // Each file problem is only a warning: the job must still answer with T.
        ASSERT_EQ(result.substr(0, 3), L"(T ") << c.what << ": " << utf8(result);
        // The warning must appear exactly once, not repeated per line of the file.
        if (c.warning)
            EXPECT_EQ(count(result, c.warning), 1) << c.what << ": " << utf8(result);
        else
            EXPECT_EQ(count(result, L"Variables are not checked"), 0) << c.what;
        EXPECT_EQ(variables(), c.lines) << c.what;
        EXPECT_EQ(rows(), c.rows) << c.what;
    }
    // This still reads the last case, where the one listed variable, ltscale, changed.
    EXPECT_EQ(variablesRow(),
              "Variables                     1        .        .        1        .        1");
    // Only the header: a row of nothing.
    run("OstelMirandolexVarfile2.0\n");
    // A header with no names gives a Variables row of dots only.
    EXPECT_EQ(variablesRow(),
              "Variables                     .        .        .        .        .        .");
}

TEST_F(CalcVariablesTest, AFileThatCannotBeReadToTheEndIsAnInternalError) {
    // The file's bytes come in one read and the end in the next; either may fail. A list read
    // only in part must not be compared as if it were the whole list.
    for (int nth : {1, 2}) {
        // Fails the nth read call: 1 fails the read of the bytes, 2 fails the read that should
        // find the end. The file lacks the header, so a passing read would give the no-header
        // warning instead of the internal error expected here.
        fault::arm("ReadFile", nth);
        std::wstring result = run("[VARIABLES]\nLTSCALE\nLUNITS\n");
        // Disarmed before the check, so a failed assertion cannot leave the fault armed for later
        // runs.
        fault::disarmAll();
        EXPECT_NE(result.find(L"internal error.\\n\\nFile   \\t: CL_tables\\n"), std::wstring::npos)
            << nth << ": " << utf8(result);
    }
}

TEST_F(CalcVariablesTest, EmptySettingIsNotChecked) {
    // An empty setting skips the check without a warning; the list then holds only the ";Not
    // checked" line and no Variables row appears.
    SH_WriteString(L"VarFile", L"");
    std::wstring result =
        lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\old.dxf\" \"C:\\\\dwg\\\\new.dxf\")");
    ASSERT_EQ(result.substr(0, 3), L"(T ") << utf8(result);
    // The job ran without run(), so the folder is set here; it is the first job, hence old.CMP.
    dir = driveC + "/dwg/old.CMP/";
    EXPECT_EQ(variables(), std::vector<std::string>{";Not checked"});
    EXPECT_EQ(rows(), 6);
}

TEST_F(CalcVariablesTest, TokensCommentsAndAliases) {
    // A comment may follow the header, and anything after a semicolon that opens a token is
    // skipped. Names keep the case they were written in, and aliases become their known names. A
    // token longer than 30 characters is cut after 30, and the rest becomes the next token. A
    // semicolon inside a token is part of it. Repeated names are listed each time. The last line
    // needs no line end.
    const char* file =
        "OstelMirandolexVarfile2.0 ; the header may carry a comment\n"
        "; a whole line of comment: ltscale lunits\n"
        "LTSCALE lunits ;lunits after a comment is skipped\n"
        "\tlwdisplay delobj time hyperlinkbase projectname cmlstyle\n"
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxangbase\n"  // 30 characters, then the next token
        "ltscale;inside\n"
        "lunits lunits";
    std::wstring result = run(file);
    ASSERT_EQ(result.substr(0, 3), L"(T ") << utf8(result);
    EXPECT_EQ(variables(),
              (std::vector<std::string>{"LTSCALE=CHANGED", "lunits=CHANGED",
                                        "lineWeightDisplay=UNCHANGED", "delusedobj=UNCHANGED",
                                        "usrtimer=UNCHANGED", "getHyperlinkBase=UNCHANGED",
                                        "getProjectName=CHANGED", "cmlstyleid=UNCHANGED",
                                        "angbase=UNCHANGED", "lunits=CHANGED", "lunits=CHANGED"}));
    // Of the 11 entries, 5 are CHANGED (LTSCALE, getProjectName and three lunits) and 6 UNCHANGED,
    // matching the fourth and fifth numbers.
    EXPECT_EQ(variablesRow(),
              "Variables                    11        .        .        5        6       11");
    // The file path is escaped once by the lisp string and again by the C++ literal, hence four
    // backslashes per separator.
    EXPECT_EQ(count(result,
                    L"Skipped unknown variable xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx \\nin variable "
                    L"selection file "
                    L"C:\\\\dwg\\\\v.txt.\\n\\n"),
              1);
    EXPECT_EQ(count(result, L"Skipped unknown variable ltscale;inside \\n"), 1);
}

TEST_F(CalcVariablesTest, FiveUnknownNamesGiveThreeMessagesAndTheMaximum) {
    // A known name between the unknown ones is still compared.
    std::wstring result = run("OstelMirandolexVarfile2.0\nfoo1 ltscale foo2 foo3 foo4 foo5\n");
    ASSERT_EQ(result.substr(0, 3), L"(T ") << utf8(result);
    // Only the first three unknown names are reported; then one message says the maximum was
    // reached, and foo4 and foo5 never appear.
    EXPECT_EQ(count(result, L"Skipped unknown variable"), 3) << utf8(result);
    EXPECT_EQ(count(result, L"Skipped unknown variable foo3 "), 1);
    EXPECT_EQ(
        count(result, L"Maximum reached. Additional unknown variables will not be reported.\\n\\n"),
        1);
    EXPECT_EQ(count(result, L"foo4"), 0);
    EXPECT_EQ(variables(), std::vector<std::string>{"ltscale=CHANGED"});
}

// Dates take no tolerance; references compare by name, a null one equals only a null one.
TEST_F(CalcVariablesTest, DatesReferencesAndTexts) {
    // tdcreate differs by 1e-9 day, ucsname is the same in both drawings, and dimtxsty is set only
    // in the new one.
    std::wstring result =
        run("OstelMirandolexVarfile2.0\ntdcreate tdupdate ucsname dimtxsty clayer textstyle\n");
    ASSERT_EQ(result.substr(0, 3), L"(T ") << utf8(result);
    EXPECT_EQ(variables(), (std::vector<std::string>{"tdcreate=CHANGED", "tdupdate=UNCHANGED",
                                                     "ucsname=UNCHANGED", "dimtxsty=CHANGED",
                                                     "clayer=UNCHANGED", "textstyle=UNCHANGED"}));
}

// The names the comparison knows, by how it compares them, and the aliases it takes.
const char* const kKnownNames[] = {
    // on and off
    "angdir", "attreq", "blipmode", "dimalt", "dimaso", "dimlim", "dimsah", "dimsd1", "dimsd2",
    "dimse1", "dimse2", "dimsho", "dimsoxd", "dimtih", "dimtix", "dimtofl", "dimtoh", "dimtol",
    "dimupt", "dispSilh", "fillmode", "limcheck", "lineWeightDisplay", "mirrtext", "oleStartUp",
    "orthomode", "plineEllipse", "plinegen", "psltscale", "qtextmode", "regenmode", "skpoly",
    "splframe", "tilemode", "usrtimer", "visretain", "xrefEditEnabled", "worldview",
    // 16-bit integers
    "attmode", "aunits", "auprec", "cmljust", "delUsedObj", "dragmode", "isolines", "lunits",
    "luprec", "maxactvp", "pdmode", "saveproxygraphics", "shadedge", "shadedif", "splinesegs",
    "splinetype", "surftab1", "surftab2", "surftype", "surfu", "surfv", "treedepth", "unitmode",
    "useri1", "useri2", "useri3", "useri4", "useri5",
    // 8-bit values, colour numbers
    "haloGap", "hideText", "intersectDisplay", "obscuredLineType", "sortEnts", "intersectColor",
    "obscuredColor",
    // integer dimension variables, enumerations, the decimal separator
    "dimadec", "dimaltd", "dimalttd", "dimalttz", "dimaltu", "dimaltz", "dimatfit", "dimaunit",
    "dimazin", "dimdec", "dimfrac", "dimjust", "dimlunit", "dimlwd", "dimlwe", "dimtad", "dimtdec",
    "dimtmove", "dimtolj", "dimtzin", "dimzin", "insunits", "measurement", "celweight", "dimdsep",
    // reals
    "angbase", "celtscale", "chamfera", "chamferb", "chamferc", "chamferd", "cmlscale", "dimaltf",
    "dimaltrnd", "dimasz", "dimcen", "dimdle", "dimdli", "dimexe", "dimexo", "dimgap", "dimlfac",
    "dimrnd", "dimscale", "dimtfac", "dimtm", "dimtp", "dimtsz", "dimtvp", "dimtxt", "elevation",
    "facetres", "filletrad", "ltscale", "pdsize", "plinewid", "sketchinc", "textsize", "thickness",
    "tracewid", "userr1", "userr2", "userr3", "userr4", "userr5",
    // colours, points, dates
    "cecolor", "dimclrd", "dimclre", "dimclrt", "limmax", "limmin", "extmax", "extmin", "insbase",
    "ucsorg", "ucsxdir", "ucsydir", "tdcreate", "tducreate", "tdindwg", "tdupdate", "tduupdate",
    "tdusrtimer",
    // references, the handle seed, texts
    "celtype", "clayer", "dimstyle", "dimtxsty", "textstyle", "ucsBase", "ucsname", "dimldrblk",
    "dimblk", "dimblk1", "dimblk2", "cmlstyleID", "handseed", "dimapost", "dimpost",
    "getHyperlinkBase", "getProjectName",
    // aliases
    "cmlstyle", "delobj", "hyperlinkbase", "intersectioncolor", "intersectiondisplay", "lwdisplay",
    "obscuredltype", "pellipse", "projectname", "proxygraphics", "time"};

TEST_F(CalcVariablesTest, EveryKnownNameIsAccepted) {
    // Every known name and alias, every other one in capitals; then the shipped file.
    ASSERT_EQ(std::size(kKnownNames), 173u + 11u);
    std::string file = "OstelMirandolexVarfile2.0\n";
    bool capitals = false;
    for (std::string name : kKnownNames) {
        // The assignment flips the flag before the test, so the 1st, 3rd, 5th and later odd-placed
        // names go into capitals.
        if ((capitals = !capitals))
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        file += name + "\n";
    }
    std::wstring result = run(file.c_str());
    ASSERT_EQ(result.substr(0, 3), L"(T ") << utf8(result);
    EXPECT_EQ(count(result, L"Skipped unknown"), 0) << utf8(result);
    // One list entry per name, aliases included, with none skipped.
    EXPECT_EQ(variables().size(), std::size(kKnownNames));
    // The job now reads the variable file on drive M instead of the one written above.
    SH_WriteString(L"VarFile", L"M:\\variables.txt");
    // run() is bypassed and runs is 1, so this second job writes to old_1.CMP, read below.
    result = lisp(L"(MDLX_CALC_NEW \"C:\\\\dwg\\\\old.dxf\" \"C:\\\\dwg\\\\new.dxf\")");
    ASSERT_EQ(result.substr(0, 3), L"(T ") << utf8(result);
    EXPECT_EQ(count(result, L"Skipped unknown"), 0) << utf8(result);
    std::vector<std::string> shipped =
        reportSection(readFile(driveC + "/dwg/old_1.CMP/MDLX_TBL.TXT"), "VARIABLES");
    // The file read from M must list at least 30 variables, and none of its names may be unknown.
    EXPECT_GE(shipped.size(), 30u);
}

}  // namespace
}  // namespace mdlx::test

// Checks the compare job makes before comparing: the shape and big-font files the text
// styles of both drawings name must be found (under their stored name, or under their bare
// name in the host's support folders).
#include <gtest/gtest.h>

#include "arx/editor/support_path_internal.h"
#include "arx/tables/records.h"
#include "modules/calc_fixture.h"

namespace mdlx::test {
namespace {

struct StyleCase {
    const char* title;
    const wchar_t* file;
    const wchar_t* bigFont;
    bool shape;
    const wchar_t* failure;  // null: the job succeeds
};

class CalcSetupTest : public CalcFixture {
protected:
    // A drawing with one text style of the case, saved as `name`.
    void saveWithStyle(const std::string& name, const StyleCase& c) {
        Drawing d;
        d.addLine(0, 0, 1, 1);
        AcDbTextStyleTable* table = nullptr;
        ASSERT_EQ(d.db()->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
        auto* style = new AcDbTextStyleTableRecord;
        style->setName(L"CASE");
        style->setFileName(c.file);
        style->setBigFontFileName(c.bigFont);
        style->setIsShapeFile(c.shape);
        EXPECT_EQ(table->add(style), Acad::eOk);
        style->close();
        table->close();
        d.save(dwg(name));
    }
};

TEST_F(CalcSetupTest, ShapeFilesMustBeFound) {
    temp.mkdir("c/fonts");
    const std::string support = temp.mkdir("c/support");
    writeFile(driveC + "/fonts/sym.shx", "");
    writeFile(support + "/found.shx", "");
    writeFile(support + "/bigfound.shx", "");
    mdlx::arx::setSupportPath({L"C:\\support\\"});
    const StyleCase cases[] = {
        {"shape file missing", L"C:\\missing\\lost.shx", L"", true,
         L"Shape file must be in AutoCAD's path:\\nlost.shx"},
        {"shape file without extension", L"lost", L"", true,
         L"Shape file must be in AutoCAD's path:\\nlost.shx"},
        {"shape file in upper case", L"C:\\missing\\LOST.SHX", L"", true,
         L"Shape file must be in AutoCAD's path:\\nLOST.SHX"},
        {"shape file at its stored path", L"C:\\fonts\\sym.shx", L"", true, nullptr},
        {"shape file on the support path", L"C:\\elsewhere\\found.shx", L"", true, nullptr},
        {"big font missing", L"txt.shx", L"C:\\missing\\bigfont.shx", false,
         L"Shape file must be in AutoCAD's path:\\nbigfont.shx"},
        {"big font on the support path", L"txt.shx", L"C:\\elsewhere\\bigfound.shx", false,
         nullptr},
        {"big font of a TrueType style", L"arial.ttf", L"bigfont.shx", false, nullptr},
        {"plain font without big font", L"lostfont.shx", L"", false, nullptr},
    };
    int n = 0;
    for (const StyleCase& c : cases) {
        const std::string oldName = "old" + std::to_string(n++) + ".dxf";
        saveWithStyle(oldName, c);
        std::wstring result = compare(oldName, oldName);
        if (c.failure)
            EXPECT_EQ(result, std::wstring(L"(nil \"\" \"") + c.failure + L"\")") << c.title;
        else
            EXPECT_TRUE(succeeded(result)) << c.title << ": " << utf8(result);
    }
}

// The new drawing is checked before the old one.
TEST_F(CalcSetupTest, NewDrawingsShapeFilesFirst) {
    saveWithStyle("old.dxf", {"", L"oldshape.shx", L"", true, nullptr});
    saveWithStyle("new.dxf", {"", L"newshape.shx", L"", true, nullptr});
    EXPECT_EQ(compare("old.dxf", "new.dxf"),
              L"(nil \"\" \"Shape file must be in AutoCAD's path:\\nnewshape.shx\")");
}

}  // namespace
}  // namespace mdlx::test

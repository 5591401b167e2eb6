// The text side of the imports: text or not, UTF-8 or the program's 8-bit
// text, the separators a file uses, rows that do not fit, and the names as
// the matrix file keeps them.
#include "workbook/core/CsvImportText.h"
#include "workbook/core/ImportNotes.h"
#include "tavrel/CategoryList.h"
#include "workbook/core/ImportedNames.h"
#include "workbook/core/SheetGrid.h"
#include "workbook/core/SimpleImport.h"
#include "tavrel/CsvFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app = tavrel::app;

// The check has to let 8-bit files through as well as UTF-8 ones, and still refuse binary data
// whether or not it holds null bytes.
TEST(ImportText, TextAndNoText) {
    EXPECT_TRUE(app::LooksLikeText("Plot,sp1\r\nP1,1\r\n"));
    // 0xF8 can't occur in UTF-8 and 0xD7 lacks its second byte here, so text need not be valid
    // UTF-8 to be accepted.
    EXPECT_TRUE(app::LooksLikeText("S\xF8rensen;\xD7\n"));
    EXPECT_TRUE(app::LooksLikeText(""));
    // The length is given because the literal holds null bytes; built from the pointer alone, the
    // string would end before the first of them and the case would test less.
    EXPECT_FALSE(app::LooksLikeText(std::string("\x89PNG\r\n\x1a\n\0\0", 10)));
    EXPECT_FALSE(app::LooksLikeText(std::string("P\0l\0o\0t\0", 8))); // UTF-16
    // No null byte in this one: control characters alone are enough for a refusal.
    EXPECT_FALSE(app::LooksLikeText(std::string(100, '\x01')));
}

TEST(ImportText, LinesLoseTheirByteOrderMarkAndCarriageReturns) {
    bool bom = false;
    // The literal is split after the mark because "a" is a hex digit and would otherwise be read
    // as part of the escape \xBF. The last line, "d", counts although no line end follows it.
    EXPECT_EQ(app::SplitTextLines("\xEF\xBB\xBF"
                                  "a,b\r\nc\n\nd",
                                  bom),
              (std::vector<std::string>{"a,b", "c", "", "d"}));
    EXPECT_TRUE(bom);
    // bom is still true from the call before, so this also checks that the function clears it when
    // there is no mark. The line end after "a" closes that line and starts no empty one.
    EXPECT_EQ(app::SplitTextLines("a\n", bom), (std::vector<std::string>{"a"}));
    EXPECT_FALSE(bom);
}

TEST(ImportText, LoneCarriageReturnsEndLinesAsLineFeedsDo) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A return directly followed by a line feed is one line end; any other return is a line end of
    // its own. So "a\r\r\nb" has an empty line between its two ends, and "\n\r" is two ends, not
    // one pair.
    const Case cases[] = {
        {"Plot,A\rP1,1\rP2,2\r", {"Plot,A", "P1,1", "P2,2"}},
        {"Plot,A\rP1,1\rP2,2", {"Plot,A", "P1,1", "P2,2"}},
        {"Plot,A\r\nP1,1\nP2,2\r\n", {"Plot,A", "P1,1", "P2,2"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb\r\n\r\nc", {"a", "", "b", "", "c"}},
        {"\r", {""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Starts as true so that the check below fails if the call leaves the flag untouched.
        bool bom = true;
        EXPECT_EQ(app::SplitTextLines(c.bytes, bom), c.lines) << c.bytes;
        EXPECT_FALSE(bom);
    }
    // One sweep however long a file of one kind of line end is.
    std::string many;
    // This makes 800,000 bytes without a single line feed. A splitter that looked for the next
    // line feed anew from every line would run to the end of the text 200,000 times.
    for (int i = 0; i < 200000; ++i)
        many += "P,1\r";
    bool bom = false;
    EXPECT_EQ(app::SplitTextLines(many, bom).size(), 200000u);
}

TEST(ImportText, Utf16IsToldByItsMarkAndReadAsUtf8) {
    struct Case {
        std::string bytes;
        app::Utf16Text kind;
    };
    // Null bytes alone don't make UTF-16: the PNG header has them at even and odd offsets, and a
    // block of 64 nulls has nothing else. Text without a mark is recognised in either byte order,
    // with the nulls after the letters or before them.
    const Case cases[] = {
        {std::string("\xFF\xFEP\0l\0", 6), app::Utf16Text::WithMark},
        {std::string("\xFE\xFF\0P\0l", 6), app::Utf16Text::WithMark},
        {std::string("P\0l\0o\0t\0,\0A\0\r\0\n\0", 16), app::Utf16Text::WithoutMark},
        {std::string("\0P\0l\0o\0t", 8), app::Utf16Text::WithoutMark},
        {"Plot,A\r\n", app::Utf16Text::None},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), app::Utf16Text::None},
        {std::string(64, '\0'), app::Utf16Text::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::DetectUtf16(c.bytes), c.kind) << testing::PrintToString(c.bytes);

    // Both byte orders, a character beyond the basic plane (a surrogate
    // pair), a lone surrogate and an odd last byte.
    EXPECT_EQ(app::Utf16ToUtf8(std::string("B\0\xE4\0r\0", 6), false), "B\xC3\xA4r");
    // The second argument is true for high byte first: 04 1C is U+041C, which UTF-8 writes as D0
    // 9C, and 00 2C is the comma.
    EXPECT_EQ(app::Utf16ToUtf8(std::string("\x04\x1C\0,", 4), true), "\xD0\x9C,");
    // The units D83D and DE33 are one character: 0x10000 + (0x3D << 10) + 0x233 = U+1F633, four
    // bytes in UTF-8.
    EXPECT_EQ(app::Utf16ToUtf8(std::string("\x3D\xD8\x33\xDE", 4), false), "\xF0\x9F\x98\xB3");
    // D83D has no partner here, so it becomes the replacement character U+FFFD (EF BF BD). The
    // unit after it must survive as "A" and not be swallowed as the second half of a pair.
    EXPECT_EQ(app::Utf16ToUtf8(std::string("\x3D\xD8\x41\0", 4), false), "\xEF\xBF\xBD"
                                                                         "A");
    EXPECT_EQ(app::Utf16ToUtf8(std::string("A\0B", 3), false), "A\xEF\xBF\xBD");

    // The lines of a UTF-16 file are UTF-8 with a mark, so the conversion
    // to 8-bit text follows.
    bool bom = false;
    // Sixteen bytes: the mark and seven units, low byte first. The first line ends with return and
    // line feed, the second with a lone return.
    const std::string file("\xFF\xFEP\0,\0\xE4\0\r\0\n\0\x1C\x04\r\0", 16);
    std::vector<std::string> lines = app::SplitTextLines(file, bom);
    EXPECT_TRUE(bom);
    EXPECT_EQ(lines, (std::vector<std::string>{"P,\xC3\xA4", "\xD0\x9C"}));
    std::unordered_map<std::size_t, std::string> originals;
    // The mark found by SplitTextLines is handed on, which makes the conversion treat the lines as
    // UTF-8 without having to judge their bytes.
    EXPECT_TRUE(app::ConvertUtf8Lines(lines, bom, originals));
    // U+00E4 has a place in the 8-bit text and becomes E4. U+041C has none and becomes one
    // question mark, not one for each of its two UTF-8 bytes.
    EXPECT_EQ(lines, (std::vector<std::string>{"P,\xE4", "?"}));
}

TEST(ImportedNamesTest, NamesThatBecomeOneEightBitTextAreKeptApartAndEachListedOnce) {
    // Москва, Берёза, Ель, Москва again: the first three all lose their
    // letters; the file's own duplicate stays one.
    const std::string moskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
    const std::string bereza = "\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0";
    const std::string el = "\xD0\x95\xD0\xBB\xD1\x8C";
    app::ImportedNames apart;
    const std::vector<std::string> written = {moskva, bereza, el, moskva, ""};
    // The two lists are matched by position. The second name collides with the first although its
    // original differs, so it gets "~2"; the fourth has the same original as the first and
    // therefore gets the same result, with no second entry in the list.
    EXPECT_EQ(apart.settle({"??????", "??????", "???", "??????", "A"}, &written),
              (std::vector<std::string>{"??????", "??????~2", "???", "??????", "A"}));
    ASSERT_EQ(apart.unconvertible().size(), 3u);
    EXPECT_EQ(apart.unconvertible()[0].original, moskva);
    EXPECT_EQ(apart.unconvertible()[0].became, "??????");
    EXPECT_EQ(apart.unconvertible()[1].original, bereza);
    EXPECT_EQ(apart.unconvertible()[1].became, "??????~2");
    EXPECT_TRUE(apart.unconvertible()[1].madeUnique);
    EXPECT_EQ(apart.unconvertible()[2].original, el);
    EXPECT_TRUE(apart.cut().empty());
}

TEST(ImportedNamesTest, WorkbookCellsKeepTheirOwnTextAsWritten) {
    const std::string moskva = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
    const std::string bereza = "\xD0\x91\xD0\xB5\xD1\x80\xD1\x91\xD0\xB7\xD0\xB0";
    app::SheetGrid sheet;
    ASSERT_TRUE(sheet.addCell(0, 0, "Plot"));
    ASSERT_TRUE(sheet.addCell(0, 1, sheet.convertText(moskva)));
    ASSERT_TRUE(sheet.addCell(0, 2, sheet.convertText(bereza)));
    ASSERT_TRUE(sheet.addCell(0, 3, sheet.convertText("B\xC3\xA4r")));
    // Row 1 gets no cell, which leaves a blank line between the header and the data for
    // RemoveBlankLines to take out below.
    ASSERT_TRUE(sheet.addCell(2, 0, "P1"));
    ASSERT_TRUE(sheet.addCell(2, 1, "1"));
    sheet.finish();
    EXPECT_EQ(sheet.text(0, 2), "??????");
    EXPECT_EQ(sheet.writtenText(0, 1), moskva);
    EXPECT_EQ(sheet.writtenText(0, 2), bereza);
    EXPECT_EQ(sheet.writtenText(0, 3), "");
    EXPECT_EQ(sheet.writtenText(2, 1), "");

    std::vector<std::string> lines = app::SheetLines(sheet);
    std::vector<std::string> written = app::SheetWrittenLines(sheet);
    ASSERT_EQ(written.size(), lines.size());
    // Which lines go is decided by the sheet's lines, and the written lines follow. The written
    // line of "P1" is empty too, because nothing in it was lost, yet it must stay or the two lists
    // would no longer match line by line.
    app::RemoveBlankLines(lines, &written);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(written[0], "\t" + moskva + "\t" + bereza + "\t");
    EXPECT_EQ(written[1], "");

    app::SimpleImportPlan plan;
    plan.chosen = {{"a", 1, "Q"}, {"b", 2, "Q"}, {"c", 3, "Q"}};
    plan.headerLine = 0;
    plan.firstDataLine = 1;
    plan.lastDataLine = 1;
    std::vector<std::string> columns, rows, writtenColumns, writtenRows;
    app::SimpleImportNamePieces(plan, lines, '\t', false, columns, rows);
    // The same plan is run over both sets of lines, so that each written name lands at the
    // position of its converted one, as settle needs.
    app::SimpleImportNamePieces(plan, written, '\t', false, writtenColumns, writtenRows);
    app::ImportedNames names;
    EXPECT_EQ(names.settle(columns, &writtenColumns),
              (std::vector<std::string>{"??????", "??????~2", "B\xE4r"}));
    ASSERT_EQ(names.unconvertible().size(), 2u);
    EXPECT_EQ(names.unconvertible()[1].original, bereza);
    EXPECT_EQ(names.settle(rows, &writtenRows), (std::vector<std::string>{"P1"}));
}

TEST(ImportText, Utf8IsConvertedAndEightBitTextLeftAlone) {
    std::unordered_map<std::size_t, std::string> originals;
    std::vector<std::string> ansi = {"Plot,S\xF8rensen", "P1,1"};
    // Without a mark the bytes decide: F8 followed by "r" is not UTF-8, so the call returns false
    // and leaves the line as it is.
    EXPECT_FALSE(app::ConvertUtf8Lines(ansi, false, originals));
    EXPECT_EQ(ansi[0], "Plot,S\xF8rensen");

    std::vector<std::string> ascii = {"Plot,sp1"};
    EXPECT_FALSE(app::ConvertUtf8Lines(ascii, false, originals));
    EXPECT_TRUE(app::ConvertUtf8Lines(ascii, true, originals)); // the mark says UTF-8

    // One line with both outcomes: the o with stroke exists in the 8-bit text and becomes F8,
    // while the first two letters of the last name don't and become question marks.
    std::vector<std::string> utf8 = {"Plot,S\xC3\xB8rensen,\xC5\x81\xC4\x85ka-3", "P1,1,2"};
    EXPECT_TRUE(app::ConvertUtf8Lines(utf8, false, originals));
    EXPECT_EQ(utf8[0], "Plot,S\xF8rensen,??ka-3");
    ASSERT_EQ(originals.size(), 1u);
    // The original line is kept whole, and LossyPieces finds the fields in it that lost something.
    // "S\xF8rensen" stands in the same line but was converted without loss, so only one piece is
    // returned, keyed by its converted text.
    const auto lossy = app::LossyPieces(utf8, originals, ',');
    ASSERT_EQ(lossy.size(), 1u);
    EXPECT_EQ(lossy.at("??ka-3"), "\xC5\x81\xC4\x85ka-3");
}

TEST(ImportText, SeparatorsComeFromTheFile) {
    struct Case {
        std::vector<std::string> lines;
        char field, decimal;
    };
    const app::CsvSeparators english{',', '.'};
    // In the first case commas occur too, but only inside numbers, while each line has two
    // semicolons; the comma is then the decimal mark. In the long-row case three of four lines
    // agree on three fields.
    const Case cases[] = {
        {{"Plot;sp1;sp2", "P1;2,5;1", "P2;0,25;3"}, ';', ','},
        {{"Plot,sp1,sp2", "P1,2.5,1", "P2,0.25,3"}, ',', '.'},
        {{"Plot\tsp1", "P1\t2.5"}, '\t', '.'},
        // One long row does not outvote the others.
        {{"Plot,sp1,sp2", "P1,1,2", "P2,3,4,5", "P3,6,7"}, ',', '.'},
        // Quoted commas are no separators.
        {{"Plot,\"a,b\",c", "P1,1,2"}, ',', '.'},
        // Nothing separates: the desktop's choice.
        {{"Plot", "P1"}, ',', '.'},
    };
    for (const Case& c : cases) {
        const app::CsvSeparators found = app::DetectCsvSeparators(c.lines, english);
        EXPECT_EQ(found.field, c.field) << c.lines[0];
        EXPECT_EQ(found.decimal, c.decimal) << c.lines[0];
    }
    // The comma inside the quotes belongs to the second field.
    EXPECT_EQ(tavrel::CountCsvFields("a,\"b,c\",d", ','), 3u);
    EXPECT_EQ(tavrel::CountCsvFields("", ';'), 1u);
}

TEST(ImportText, SeparatorRowsGoAndLongRowsAreNamed) {
    std::vector<std::string> lines = {"Plot,sp1,sp2", "P1,1,2", ",,", " , ,", "P2,3,4,5,", "P3,6,7,,"};
    // Blanks between separators don't count as values, so " , ," goes as well as ",,". The indexes
    // below refer to the four lines that remain.
    EXPECT_EQ(app::RemoveSeparatorOnlyLines(lines, ','), 2);
    ASSERT_EQ(lines.size(), 4u);
    const auto rows = app::LongCsvRows(lines, ',', 2, true);
    ASSERT_EQ(rows.size(), 1u); // trailing empty pieces hold no value
    EXPECT_EQ(rows[0].row, 2);
    EXPECT_EQ(rows[0].name, "P2");
    // "P2,3,4,5," has four pieces after its name, but the last is empty, so three values stand
    // against two columns. P3 has two values and two empty pieces and is not reported.
    EXPECT_EQ(rows[0].values, 3u);
    EXPECT_EQ(rows[0].columns, 2u);
}

TEST(ImportedNamesTest, CutNamesThatJoinAreMadeUniqueAndFileDuplicatesStay) {
    app::ImportedNames names;
    // Names are cut to 12 characters. Both "Carex elytroides" names become "Carex elytro", so the
    // second needs a suffix, and "~2" is already taken by a name further down the list. All names
    // must therefore be known before a suffix is given out. The two "P1" were equal in the file
    // and stay so.
    const std::vector<std::string> settled = names.settle(
        {"Carex elytroides A", "Carex elytroides B", "Carex elyt~2", "P1", "P1", "", "Carex elytroides A"});
    EXPECT_EQ(settled, (std::vector<std::string>{"Carex elytro", "Carex elyt~3", "Carex elyt~2", "P1", "P1",
                                                 "", "Carex elytro"}));
    // The name written twice is listed once.
    ASSERT_EQ(names.cut().size(), 2u);
    EXPECT_FALSE(names.cut()[0].madeUnique);
    EXPECT_TRUE(names.cut()[1].madeUnique);
    EXPECT_EQ(names.cut()[1].became, "Carex elyt~3");
    EXPECT_TRUE(names.unconvertible().empty());
}

TEST(ImportedNamesTest, WorkbookNamesOutsideEightBitTextAreNoted) {
    app::SheetGrid sheet;
    EXPECT_EQ(sheet.convertText("\xC5\x81\xC4\x85ka-3"), "??ka-3");
    EXPECT_EQ(sheet.convertText("S\xC3\xB8rensen"), "S\xF8rensen");
    ASSERT_EQ(sheet.lossyTexts().size(), 1u);
    // No written names are passed to settle this time; the originals come from the texts the sheet
    // noted while converting.
    app::ImportedNames names(&sheet.lossyTexts());
    names.settle({"??ka-3", "S\xF8rensen"});
    ASSERT_EQ(names.unconvertible().size(), 1u);
    EXPECT_EQ(names.unconvertible()[0].original, "\xC5\x81\xC4\x85ka-3");
    EXPECT_EQ(names.unconvertible()[0].became, "??ka-3");

    app::ImportNotes notes;
    // The notes hold only a pointer, so names has to live until the text has been made.
    notes.names = &names;
    notes.separatorOnlyRows = 1;
    const std::string text = app::ImportNotesText("plots.xlsx", notes);
    EXPECT_NE(
        text.find("Names with characters that 8-bit text cannot carry:\n   \xC5\x81\xC4\x85ka-3  ->  ??ka-3"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("1 row holding nothing but separators was skipped."), std::string::npos);
    EXPECT_TRUE(app::ImportNotesText("x", app::ImportNotes{}).empty());
}

// The module's report lists cut names and cut categories each below its
// own line, the first 20 of a long list with the count of the others; the
// import message lists them again under its titles, with the same count.
TEST(ImportNotesTest, CutNamesAndCategoriesAreReadFromTheModulesReport) {
    std::string report = "Imported from CSV file:\r\n   x.csv\r\n"
                         "Warning:       2 name(s) longer than 12 characters were cut to 12.\r\n"
                         "   Carex elytroides A  ->  Carex elytro\r\n"
                         "   Carex elytroides B  ->  Carex elyt~2  (made unique)\r\n"
                         "Categories cut to 20 characters:\r\n";
    for (int i = 1; i <= 20; ++i)
        report += "   below the weir, pool " + std::to_string(i) + "  ->  below the weir, po~" +
                  std::to_string(i + 1) + "  (made unique)\r\n";
    report += "   ... and 5 more\r\n"
              "Warning:       1 cell(s) listed more than once; their values were added.\r\n";
    // The list under a title ends at the first line that is not one of its entries, here the title
    // of the categories. Reading on would mix cut categories into the cut names.
    const app::ReportedChanges cut = app::ChangesListedInReport(report, app::CutNamesLine);
    ASSERT_EQ(cut.listed.size(), 2u);
    EXPECT_EQ(cut.listed[1].original, "Carex elytroides B");
    EXPECT_EQ(cut.listed[1].became, "Carex elyt~2");
    // The remark "(made unique)" ends up in this flag and must not remain part of the new name.
    EXPECT_TRUE(cut.listed[1].madeUnique);
    EXPECT_EQ(cut.unlisted, 0u);
    const app::ReportedChanges categories =
        app::ChangesListedInReport(report, tavrel::qel::CutCategoriesTitle);
    ASSERT_EQ(categories.listed.size(), 20u);
    EXPECT_EQ(categories.listed[19].original, "below the weir, pool 20");
    EXPECT_EQ(categories.listed[19].became, "below the weir, po~21");
    // Taken from the line "... and 5 more": the report names 20 of 25 changes.
    EXPECT_EQ(categories.unlisted, 5u);
    EXPECT_TRUE(app::ChangesListedInReport("Imported from CSV file:\r\n", app::CutNamesLine).listed.empty());

    app::ImportNotes notes;
    notes.reportedCut = cut;
    notes.categories = categories;
    const std::string text = app::ImportNotesText("x.csv", notes);
    EXPECT_NE(text.find("Names cut to 12 characters:\n   Carex elytroides A  ->  Carex elytro\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Categories cut to 20 characters:\n   below the weir, pool 1  ->  below the weir, "
                        "po~2  (made unique)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("po~21  (made unique)\n   ... and 5 more"), std::string::npos) << text;
}

// Hand-counted days: 1 January 1900 is day 1, with the workbook program's
// 29 February 1900 as day 60; 43,968 days on is 17 May 2020 (18,399 days
// after 1 January 1970); the 1904 count starts at day 0 and is 1,462 days
// behind.
TEST(ImportNotesTest, WorkbookSerialNumbersReadAsTheDatesTheyStandFor) {
    struct Case {
        double serial;
        bool date1904;
        const char* date;
    };
    // Half a day gives 12:00, and a serial below 1 in the 1900 count gives a time without a date.
    // 44196.999999 is less than a tenth of a second before midnight, so it rounds to the next day
    // and shows no time. 42506 is 43968 - 1462, the same day in the 1904 count. A negative serial
    // has no date.
    const Case cases[] = {
        {1, false, "1900-01-01"},
        {59, false, "1900-02-28"},
        {60, false, "1900-02-29"},
        {61, false, "1900-03-01"},
        {43968, false, "2020-05-17"},
        {43969.5, false, "2020-05-18 12:00"},
        {0.25, false, "06:00"},
        {0, true, "1904-01-01"},
        {42506, true, "2020-05-17"},
        {44196.999999, false, "2021-01-01"},
        {-1, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::WorkbookSerialDate(c.serial, c.date1904), c.date) << c.serial;
}

TEST(ImportNotesTest, DatesAreListedByCellUpToTheLimit) {
    app::ImportNotes notes;
    // Rows and columns count from 0, so row 1 and column 27 are the cell AB2.
    for (std::uint32_t r = 1; r <= 25; ++r)
        notes.dates.push_back({r, 27, 43968.0 + r});
    notes.dateCount = 30;
    const std::string text = app::ImportNotesText("f.xlsx", notes);
    EXPECT_EQ(text.find("f.xlsx was imported with these changes:\n\nDates and times became the numbers the "
                        "workbook keeps for them (days counted from 1900):\n   AB2: 2020-05-18  ->  43969\n"),
              0u)
        << text;
    // Twenty dates are listed, the last being row 20, cell AB21. The rest is counted from
    // dateCount, 30 - 20 = 10, and not from the 25 entries kept here.
    EXPECT_NE(text.find("   AB21: 2020-06-06  ->  43988\n   ... and 10 more"), std::string::npos) << text;
    EXPECT_EQ(text.find("AB22"), std::string::npos);
}

// Values held apart by blanks alone (R's write.table) are told from files
// whose names hold blanks, and from a file of one column.
TEST(ImportText, BlanksAloneBetweenValuesAreNoSeparatorTheImportKnows) {
    struct Case {
        std::vector<std::string> lines;
        bool refused;
    };
    // A comma or tab in the lines settles the matter whatever blanks the names hold. In the
    // one-column case only the header has a blank and the rows have none, so blanks can't be what
    // separates the values.
    const Case cases[] = {
        {{"\"Sp1\" \"Sp2\"", "\"P1\" 1 2", "\"P2\" 3 4"}, true},
        {{"Plot Sp1", "P1 1"}, true},
        {{"Plot,Abies alba", "P 1,1"}, false},
        {{"Plot\tSp 1", "P1\t1"}, false},
        {{"Abies alba", "1", "2"}, false}, // one column, row names generated
        {{"\"Sp 1\"", "\"P 1\""}, false},  // blanks inside quotes only
    };
    for (const Case& c : cases) {
        const std::string problem = app::UnknownSeparatorProblem(c.lines);
        EXPECT_EQ(!problem.empty(), c.refused) << c.lines.front();
        if (c.refused) {
            EXPECT_EQ(problem.find("No field separator that the import knows was found"), 0u);
        }
    }
}

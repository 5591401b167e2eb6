// The prerequisite checks' texts and tests on slot records: every message
// as users see it, the first differing name, the grouping-variable cell
// rule and the third-axis test of graph files.
#include "options/core/PrerequisiteMessages.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrel::app;

namespace {

// Builds a record with just the fields these tests need. The file name is derived from the slot
// name, and dataRows keeps its initial value, so sizes come from the name lists unless a test sets
// it.
TChildParams slot(int number, const char* name, const char* rowEntity, const char* columnEntity,
                  std::vector<std::string> rows, std::vector<std::string> columns = {}) {
    TChildParams r;
    r.slotNumber = static_cast<std::uint8_t>(number);
    r.name = name;
    r.fileName = std::string(name) + ".qel";
    r.rowEntity = rowEntity;
    r.columnEntity = columnEntity;
    r.rowNames = std::move(rows);
    r.columnNames = std::move(columns);
    return r;
}

// Counts from 1: names(24) runs from SU1 to SU24, and the element at index 2 is SU3.
std::vector<std::string> names(int n, const char* prefix = "SU") {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

} // namespace

TEST(PrerequisiteMessages, TextsAreJoinedExactly) {
    TChildParams main = slot(MainSlot, "Main", "plots", "species", names(24), {"Acer", "Betula"});
    TChildParams second = slot(SecondSlot, "Second", "sites", "vars", names(23));
    TChildParams traits = slot(TraitsSlot, "Traits", "species", "traits", {"Acer", "Betla", "Carex"});
    // Differs from the Main.qel that slot() gives, which shows that the data error text takes the
    // file name and not the slot name.
    main.fileName = "Meadow.qel";

    struct Case {
        std::string got, expected;
    };
    // The two stands count cases swap their arguments: the first slot leads the sentence. The
    // traits checks pair main columns with traits rows, here 2 against 3, and name position 2 is
    // reported as column 6, an offset of four. MatrixMinimumMessage prints the count it is given,
    // 2, although main holds 24 rows; its second argument picks rows (0) or columns (1).
    const Case cases[] = {
        {MatrixOpenMessage(second), "Second matrix required for this analysis."},
        {DataErrorsMessage(main), "Meadow.qel has data errors that must be resolved before any "
                                  "analysis.\r\rDo you want to do the repair now?"},
        {StandsCountMessage(main, second),
         "Main matrix plots with 24 entites do not match Second matrix sites with 23 entites."},
        {StandsCountMessage(second, main),
         "Second matrix sites with 23 entites do not match Main matrix plots with 24 entites."},
        {TraitsCountMessage(main, traits),
         "Main matrix species with 2 entites do not match traits matrix species with 3 entites."},
        {TraitsNameMessage(main, traits, 2), "species column 6 name Betula of main matrix doesn't match "
                                             "Betla of traits matrix.\r\rMain matrix column "
                                             "names need to match and in same order as traits matrix row "
                                             "names.\r\rDo you wish to see the details for "
                                             "all unmatched cells?"},
        {MatrixMinimumMessage(main, 0, 2, 3), "Main Matrix has only 2 plots.\rMinimum of 3 required."},
        {MatrixMinimumMessage(traits, 1, 1, 2), "Traits Matrix has only 1 traits.\rMinimum of 2 required."},
        {CondensedNamesMessage(main), "Main Matrix has row or column indentifiers with greater than 8 "
                                      "characters.\rDecorana/TWINSPAN Condensed "
                                      "supports only 8 characters.\rIndentifiers will be truncated to 8 "
                                      "characters.\r\rDo you want to continue?"},
        {ThreeAxesMessage("GRAPHROW.GPH"),
         "GRAPHROW.GPH does not have at least 3 axes.\r3 axes are required for 3D ordination graphing."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(PrerequisiteMessages, RowNameMismatchNamesTheFileRowAndTheHintFollowsSlotB) {
    std::vector<std::string> a = names(24), b = names(24);
    // Puts SU4 at position 3 and SU3 at position 4, so two positions differ and the first must be
    // reported.
    std::swap(b[2], b[3]);
    TChildParams main = slot(MainSlot, "Main", "plots", "species", a);
    TChildParams second = slot(SecondSlot, "Second", "sites", "vars", b);

    ASSERT_EQ(FirstNameMismatch(a, b), 3u);
    // Position 3 sits in file row 7, below the four header rows.
    EXPECT_EQ(
        StandsNameMessage(main, second, 3),
        "plots row 7 name SU3 of Main matrix doesn't match SU4 of Second matrix.\r\rRow names need to match "
        "and in same order, unless labeling from second matrix.\r\rDo you wish to see the details for all "
        "unmatched cells?");
    // With the arguments swapped, the remark on labeling from the second matrix drops out, since
    // the slot compared against is now Main.
    EXPECT_EQ(
        StandsNameMessage(second, main, 3),
        "sites row 7 name SU4 of Second matrix doesn't match SU3 of Main matrix.\r\rRow names need to match "
        "and in same order.\r\rDo you wish to see the details for all unmatched cells?");
}

// Positions count from 1, which leaves 0 to mean that the lists agree, two empty lists included.
// Letter case and inner blanks count as differences.
TEST(PrerequisiteMessages, NamesCompareAsWholeExactTexts) {
    EXPECT_EQ(FirstNameMismatch({"a", "b"}, {"a", "b"}), 0u);
    EXPECT_EQ(FirstNameMismatch({"Plot1"}, {"plot1"}), 1u);
    EXPECT_EQ(FirstNameMismatch({"x", "Plot 1"}, {"x", "Plot1"}), 2u);
    EXPECT_EQ(FirstNameMismatch({}, {}), 0u);
}

TEST(PrerequisiteMessages, SlotSizeAndLongIdentifiers) {
    TChildParams r = slot(MainSlot, "Main", "plots", "species", {"SU1", "SU2"}, {"Acer", "Betula", "Carex"});
    EXPECT_EQ(SlotSize(r, 0), 2);
    EXPECT_EQ(SlotSize(r, 1), 3);
    // A row count set in the record goes before the number of row names: 5 is returned though only
    // two names are held.
    r.dataRows = 5;
    EXPECT_EQ(SlotSize(r, 0), 5);
    EXPECT_FALSE(HasLongIdentifiers(r));
    // Eight characters is the longest name that still passes; the nine-character row name below
    // tips the result.
    r.columnNames.push_back("12345678");
    EXPECT_FALSE(HasLongIdentifiers(r));
    r.rowNames.push_back("123456789");
    EXPECT_TRUE(HasLongIdentifiers(r));
}

TEST(PrerequisiteMessages, GroupingCellsAreJudgedByTheirValue) {
    struct Case {
        const char* text;
        char decimal;
        bool passes;
    };
    // Only a number with a fractional part fails; other text, an empty cell and a negative whole
    // number pass. The separator decides what reads as a number: 2,5 with a comma fails as two and
    // a half, while 2.5 with a comma is mere text and passes like x.
    const Case cases[] = {
        {"1", '.', true},
        {"2", '.', true},
        {"x", '.', true},
        {"3", '.', true},
        {"", '.', true},
        {"2.5", '.', false},
        {"2,5", ',', false},
        {"2,0", ',', true},
        {"4.", '.', true},
        {"-3", '.', true},
        // Scientific notation: 5E-1 is one half, 5E1 is fifty.
        {"5E-1", '.', false},
        {"5E1", '.', true},
        {"1e0", ',', true},
        // A point is no separator to a user with a comma locale.
        {"2.5", ',', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupCellTextPasses(c.text, c.decimal), c.passes) << c.text << " with " << c.decimal;
    EXPECT_TRUE(GroupCellNumberPasses(7.0));
    EXPECT_FALSE(GroupCellNumberPasses(0.5));
    // Not-a-number fails here, whereas the text x passes above, so the two functions differ on
    // values that are no number.
    EXPECT_FALSE(GroupCellNumberPasses(std::nan("")));
}

TEST(PrerequisiteMessages, ThirdAxisSitsInCharacters37To48) {
    // The name and each score are 12 characters wide, so the third score ends at character 48.
    const std::string name12 = "Plot1       ";
    const std::string score = "     0.12345";
    struct Case {
        std::string line;
        bool present;
    };
    // In the older layout the third score spans characters 33 to 44, and its digits, from 38 on,
    // still fall in the tested range. In the sixth case three leading blanks push the second score
    // to 28 to 39: its last digits, 345, land in the range and must not pass for a third axis.
    const Case cases[] = {
        {name12 + score + score + score, true},     // 48 characters, three axes
        {name12 + score + score, false},            // 36: two axes
        {name12 + score, false},                    // one axis
        {"Plot1   " + score + score + score, true}, // older 8-character names, 44 characters
        {"Plot1   " + score + score, false},        // older layout, two axes: 32
        {"   " + name12 + score + score + "   ", false},
        // A blank name or a name with blanks in front does not move the
        // fields: the columns follow the file's layout, not a trimmed line.
        {"            " + score + score + score, true},
        {"   Plot1    " + score + score + score, true},
        {"            " + score + score, false},
        {name12 + score + score + "       1.5", true},
        {name12 + score + score + "  not a num", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineHasThirdAxis(c.line), c.present) << '"' << c.line << '"';
}

TEST(PrerequisiteMessages, GraphFileIsJudgedByItsThirdLine) {
    testsupport::TempDir dir;
    const std::string score = "     0.12345";
    const auto write = [&](const char* name, const std::string& text) {
        testsupport::writeFileBytes(dir.file(name), text);
        return dir.file(name).string();
    };
    // The SU2 line holds a single score, yet the result is Present: lines after the third have no
    // say.
    EXPECT_EQ(ReadThreeAxes(write("three.gph", "Title\r\n  2 points\r\nSU1         " + score + score + score +
                                                   "\r\nSU2         " + score + "\r\n")),
              ThreeAxesResult::Present);
    EXPECT_EQ(ReadThreeAxes(write("two.gph", "Title\n  2 points\nSU1         " + score + score + "\n")),
              ThreeAxesResult::Missing);
    // Fewer than three lines: the last line read is no item line.
    EXPECT_EQ(ReadThreeAxes(write("short.gph", "Title\r\n  0 points\r\n")), ThreeAxesResult::Missing);
    // A file that does not exist is told apart from one that lacks the third axis, and an empty
    // path counts as unreadable too.
    EXPECT_EQ(ReadThreeAxes(dir.file("absent.gph").string()), ThreeAxesResult::Unreadable);
    EXPECT_EQ(ReadThreeAxes(""), ThreeAxesResult::Unreadable);
}

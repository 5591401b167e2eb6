// The options item table shared by the program and the calculation
// libraries: its shape, its labels, its two sets of ranges and the checks
// both readers apply.
#include "tavrel/OptionItems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace to = tavrel::options;

namespace {

std::vector<std::string> readLines(const std::string& path) {
    // A file that cannot be opened yields an empty list instead of an error, so callers have to
    // check the number of lines.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(OptionItemsTable, ItemsAreInFileOrderAndMakeACompleteFileOf685Lines) {
    const auto& items = to::optionItems();
    // The count starts at 1 for a line that belongs to no item. The 334 items then add a label
    // line each, which makes 335, and their value lines have to supply the other 350 to reach 685.
    int lines = 1;
    for (int i = 0; i < to::ItemCount; ++i) {
        // Numbers run from 1 without gaps, so an item sits at index number - 1; the label test
        // below relies on this to pick its name.
        EXPECT_EQ(items[static_cast<std::size_t>(i)].number, i + 1);
        lines += 1 + to::valueLineCount(items[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(lines, 685);
    // Comparing addresses shows that the lookup hands out the table's own entry and not a copy.
    EXPECT_EQ(&to::optionItem(334), &items.back());
    EXPECT_THROW(to::optionItem(0), std::out_of_range);
    EXPECT_THROW(to::optionItem(335), std::out_of_range);
}

// Code addresses items by name; the name must lead to the item whose label
// line the file carries at that position, shared names told apart by number.
TEST(OptionItemsTable, ItemNamesLeadToTheItemsOfTheirLabelLines) {
    struct Case {
        to::Item item;
        int number;
        const char* label;
    };
    const Case cases[] = {
        {to::Item::Description, 1, "Description"},
        {to::Item::SpeciesList41, 41, "SpeciesList 1, 2, 1"},
        {to::Item::SpeciesList50, 50, "SpeciesList 1, 2, 1"},
        {to::Item::Axes60, 60, "Axes 1, 3, 2"},
        {to::Item::Axes91, 91, "Axes 1, 9, 3"},
        {to::Item::NineUserCutLevels, 82, "NineUserCutLevels"},
        {to::Item::PcaRandomizationRuns, 190, "PcaRandomizationRuns"},
        {to::Item::Log255, 255, "Log Form"},
        {to::Item::Log256, 256, "Log Base"},
        {to::Item::Main312, 312, "Main Matrix"},
        {to::Item::IncludeDistanceCurves, 334, "IncludeDistanceCurves 1, 2, 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to::itemNumber(c.item), c.number) << c.label;
        EXPECT_EQ(to::optionItem(c.item).number, c.number) << c.label;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "Log Form" may be followed by more text in the table's label.
        EXPECT_EQ(std::string(to::optionItem(c.item).label).rfind(c.label, 0), 0u) << c.label;
    }
    // Every number must come back to the same entry through its named item, which covers the items
    // not listed in the cases above.
    for (int n = 1; n <= to::ItemCount; ++n)
        EXPECT_EQ(&to::optionItem(to::itemAt(n)), &to::optionItem(n)) << n;
}

TEST(OptionItemsTable, KindsCountAsTheFileFormatLists) {
    std::map<to::ProgramKind, int> count;
    for (const auto& item : to::optionItems())
        ++count[item.kind];
    // The expected counts add up to the whole table: 206 + 1 + 21 + 45 + 43 + 16 + 2 = 334. Moving
    // an item to another kind therefore changes two of them, unless both kinds share a sum. A kind
    // that no item has reads as 0, because the map creates missing entries.
    EXPECT_EQ(count[to::ProgramKind::Choice], 206);
    EXPECT_EQ(count[to::ProgramKind::OffsetChoice], 1);
    EXPECT_EQ(count[to::ProgramKind::Integer] + count[to::ProgramKind::Integer32], 21);
    EXPECT_EQ(count[to::ProgramKind::Integer32], 3);
    // Short texts include the eight seeds; reals include the cut levels.
    EXPECT_EQ(count[to::ProgramKind::ShortText] + count[to::ProgramKind::SeedPair], 45);
    EXPECT_EQ(count[to::ProgramKind::SeedPair], 8);
    EXPECT_EQ(count[to::ProgramKind::LongText], 43);
    EXPECT_EQ(count[to::ProgramKind::Real] + count[to::ProgramKind::CutLevels], 16);
    EXPECT_EQ(count[to::ProgramKind::NotUsed], 2);

    // These eight numbers together with the count of 8 above pin down the full set of seed pairs,
    // so a ninth cannot slip in unnoticed.
    for (const int seed : {71, 111, 124, 135, 189, 249, 259, 283})
        EXPECT_EQ(to::optionItem(seed).kind, to::ProgramKind::SeedPair) << seed;
    EXPECT_EQ(to::optionItem(207).kind, to::ProgramKind::ShortText);
    EXPECT_EQ(to::optionItem(13).kind, to::ProgramKind::OffsetChoice);
    EXPECT_EQ(to::optionItem(82).kind, to::ProgramKind::CutLevels);
}

TEST(OptionItemsTable, LabelLinesStartWithTheNamesTheLibrariesList) {
    const auto names = readLines(std::string(TAVREL_TEST_DATA_DIR) + "/label_names.txt");
    // Line n of the data file belongs to item n. The assertion stops the test here if the file is
    // missing or has another length, before the loop indexes into the list.
    ASSERT_EQ(names.size(), 334u);
    for (const auto& item : to::optionItems()) {
        const std::string label = item.label;
        const std::string& name = names[static_cast<std::size_t>(item.number - 1)];
        EXPECT_EQ(label.compare(0, name.size(), name), 0) << item.number << ": " << label;
        // The name has to end where a word of the label ends. Without this a name such as "Axes"
        // would also pass for a label that merely begins with those letters.
        EXPECT_TRUE(label.size() == name.size() || label[name.size()] == ' ' || label[name.size()] == ',')
            << item.number << ": " << label;
    }
    // Labels are not unique; position alone tells the items apart.
    EXPECT_STREQ(to::optionItem(41).label, to::optionItem(50).label);
}

TEST(OptionItemsTable, LibraryFieldsCountAsTheLibraryReaderLists) {
    std::map<to::LibraryField, int> count;
    for (const auto& item : to::optionItems())
        ++count[item.libField];
    // These nine counts also add up to 334, so each item has exactly one library field type. The
    // types are set apart from the program's kinds: item 207 is a short text there and an integer
    // here.
    EXPECT_EQ(count[to::LibraryField::Integer], 258);
    EXPECT_EQ(count[to::LibraryField::IntegerPair], 8);
    EXPECT_EQ(count[to::LibraryField::Real], 16);
    EXPECT_EQ(count[to::LibraryField::Text240], 31);
    EXPECT_EQ(count[to::LibraryField::Text80], 2);
    EXPECT_EQ(count[to::LibraryField::Text20], 1);
    EXPECT_EQ(count[to::LibraryField::Text12], 16);
    EXPECT_EQ(count[to::LibraryField::Text4], 1);
    EXPECT_EQ(count[to::LibraryField::NineValues], 1);
}

TEST(OptionItemsTable, LibraryRangesKeepTheirOwnValuesWhereTheyDifferFromTheProgram) {
    struct Case {
        int item;
        to::LibraryField field;
        double libMin, libMax;
    };
    // The bounds are those of the library reader and may be wider or narrower than the program's.
    // Item 60 ends at 3 here while the program accepts 6, and item 16 starts at -0.001 here while
    // the program refuses 0. Aligning the two sets would break these cases.
    const Case cases[] = {
        {190, to::LibraryField::Integer, 1, 9999}, // the other run counts go to 15999
        {74, to::LibraryField::Integer, 1, 15999},
        {269, to::LibraryField::Integer, 0, 1}, // although 2 is written for dbRDA
        {16, to::LibraryField::Real, -0.001, 100},
        {207, to::LibraryField::Integer, 0, 9999}, // a single integer, not a pair
        {71, to::LibraryField::IntegerPair, 0, 9999},
        {295, to::LibraryField::Real, -9999999, 9999999}, // a long text in the program
        {194, to::LibraryField::Real, 0, 2147483648.0},
        {9, to::LibraryField::Integer, 0, 999999},
        {27, to::LibraryField::Integer, 0, 64000},
        {13, to::LibraryField::Integer, 4, 5},
        {143, to::LibraryField::Integer, 4, 8}, // the two codes the blocked MRPP dialog stores
        {78, to::LibraryField::Integer, 1, 4},  // all four group weightings
        {60, to::LibraryField::Integer, 1, 3},
    };
    for (const auto& c : cases) {
        const auto& item = to::optionItem(c.item);
        EXPECT_EQ(item.libField, c.field) << c.item;
        EXPECT_DOUBLE_EQ(item.libMin, c.libMin) << c.item;
        EXPECT_DOUBLE_EQ(item.libMax, c.libMax) << c.item;
    }
    EXPECT_EQ(to::optionItem(191).libField, to::LibraryField::Text12);
    EXPECT_EQ(to::optionItem(228).libField, to::LibraryField::Text4);
    EXPECT_EQ(to::optionItem(296).libField, to::LibraryField::Text20);
}

TEST(OptionItemsChecks, WholeNumbersAgainstTheProgramRange) {
    struct Case {
        int item;
        long long fileValue;
        bool accepted;
    };
    // Values are given as they stand in the file. Accepted values need not be contiguous, so a
    // check against a lowest and a highest value is not enough: item 2 takes 5 and 29 but refuses
    // 9 and 23, and item 143 takes 4 and 8 but refuses 5 and 7, although its library range runs
    // from 4 to 8.
    const Case cases[] = {
        {2, 0, true},
        {2, 5, true},
        {2, 9, false},
        {2, 23, false},
        {2, 29, true},
        {2, 30, false},
        {11, 3, true},
        {11, 0, false},
        {11, 4, false},
        {13, 4, true},
        {13, 5, true},
        {13, 3, false},
        {13, 6, false},
        {61, 500, true},
        {61, 1000, false},
        {333, 1, false},
        {333, 1000, true},
        {264, 4, false},
        {317, 2, false},
        {6, 64001, true},
        {6, 0, false},
        // Ranges widened to every value the set-up dialogs store.
        {23, 3, true},
        {23, 4, false},
        {78, 3, true},
        {78, 4, true},
        {60, 6, true},
        {60, 7, false},
        {143, 4, true},
        {143, 8, true},
        {143, 3, false},
        {143, 5, false},
        {143, 7, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to::acceptsWhole(to::optionItem(c.item), c.fileValue), c.accepted)
            << c.item << " " << c.fileValue;
}

TEST(OptionItemsChecks, RealsAgainstTheProgramRangeInSinglePrecision) {
    struct Case {
        int item;
        double value;
        bool accepted;
    };
    // Values at the very limit are the delicate ones. Rounded to single precision, 0.0001 becomes
    // about 0.0000999999975; compared with a limit still held as a double 0.0001 it would be
    // refused, yet item 4 must accept it. Item 30 shows a range open at the top: -1.0 passes,
    // 0.999999 passes and 1.0 does not.
    const Case cases[] = {
        {4, 0.0001, true},  {4, 0.00009, false}, {4, 9.0, true},       {4, 9.1, false},    {16, 0.001, true},
        {16, 0.0, false},   {30, -1.0, true},    {30, 0.999999, true}, {30, 1.0, false},   {194, 1e12, true},
        {194, -0.5, false}, {63, 5.0, true},     {63, 5.1, false},     {151, 99.0, true},  {151, 99.5, false},
        {140, 0.0, true},   {140, 12.5, true},   {140, 100.5, false},  {141, 100.0, true}, {141, 0.5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to::acceptsReal(to::optionItem(c.item), c.value), c.accepted) << c.item << " " << c.value;
}

TEST(OptionItemsChecks, ParsersTakeWholeNumbersAndRealsAsTheFileWritesThem) {
    EXPECT_EQ(to::parseWhole("12"), 12);
    EXPECT_EQ(to::parseWhole("  7"), 7);
    EXPECT_EQ(to::parseWhole("-3"), -3);
    EXPECT_EQ(to::parseWhole("+4"), 4);
    // Leading blanks are skipped but the rest of the text must be used up, so "12 " with a blank
    // at the end is refused just like "12x".
    for (const char* bad : {"", " ", "12x", "1.5", "abc", "12 "})
        EXPECT_FALSE(to::parseWhole(bad)) << bad;

    struct Real {
        const char* text;
        double value;
    };
    const Real reals[] = {{"5.", 5.0},        {"-.25", -0.25}, {".20", 0.2},
                          {"0.000001", 1e-6}, {"100.", 100.0}, {" 2.5", 2.5}};
    for (const auto& r : reals) {
        const auto v = to::parseReal(r.text);
        // Stops before the dereference below when the text was not parsed.
        ASSERT_TRUE(v) << r.text;
        EXPECT_DOUBLE_EQ(*v, r.value) << r.text;
    }
    // The words "nan" and "inf" are refused although common number parsers take them, and a
    // decimal comma is not read as a point.
    for (const char* bad : {"", "2,5", "x", "1.2.3", "nan", "inf"})
        EXPECT_FALSE(to::parseReal(bad)) << bad;
}

TEST(OptionItemsChecks, InitialValuesAndFallbacksPassTheirOwnChecks) {
    // Otherwise a fresh program's values, written and read back, would change.
    const auto passes = [](const to::OptionItem& item, const std::string& text) {
        // Empty text passes only where the item allows it; for other items it goes on to the
        // parsers, which refuse it.
        if (text.empty() && item.emptyAccepted)
            return true;
        // Only items of kind Real are parsed as reals. Items of the other kinds reaching this
        // point must hold a single whole number, so a new checked kind with another text form
        // needs its own branch or a skip in the loop below.
        if (item.kind == to::ProgramKind::Real) {
            const auto v = to::parseReal(text);
            return v && to::acceptsReal(item, *v);
        }
        const auto v = to::parseWhole(text);
        return v && to::acceptsWhole(item, *v);
    };
    for (const auto& item : to::optionItems()) {
        // Items under other read rules are left out, as this test covers only the Checked and
        // BatchOnly rules.
        if (item.read != to::ReadRule::Checked && item.read != to::ReadRule::BatchOnly)
            continue;
        // Cut levels would otherwise fall through to the whole-number branch, which does not suit
        // them.
        if (item.kind == to::ProgramKind::CutLevels)
            continue;
        EXPECT_TRUE(passes(item, item.initial)) << item.number << " initial " << item.initial;
        // The fallback is tested separately from the initial value, since the two are separate
        // fields and may differ.
        EXPECT_TRUE(passes(item, item.fallback)) << item.number << " fallback " << item.fallback;
    }
}

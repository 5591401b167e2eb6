// The save-all table: the fate (colour) of every save name under the two
// check boxes, the names made from one folder and base name, renaming a row
// and the counts shown under the grid.
#include "main/core/SaveAllTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using tavrel::app::CountText;
using tavrel::app::SaveAllColor;
using tavrel::app::SaveAllTable;

namespace {

TEST(SaveAllTableTest, EveryRowOfTheColourTable) {
    // Target exists, "Overwrite existing files", "Save only files not
    // previously saved", current file marked -> colour. "Any" rows are
    // checked with both values.
    struct Case {
        bool exists;
        int overwrite; // -1: any
        bool onlyUnsaved;
        int marked; // -1: any
        SaveAllColor colour;
    } cases[] = {
        {false, -1, false, -1, SaveAllColor::Green}, {false, -1, true, 1, SaveAllColor::Green},
        {false, -1, true, 0, SaveAllColor::None},    {true, 1, false, -1, SaveAllColor::Green},
        {true, 1, true, 1, SaveAllColor::Green},     {true, 1, true, 0, SaveAllColor::None},
        {true, 0, false, -1, SaveAllColor::Red},     {true, 0, true, 1, SaveAllColor::Red},
        {true, 0, true, 0, SaveAllColor::None},
    };
    int checked = 0;
    for (const Case& c : cases)
        for (int overwrite = 0; overwrite < 2; ++overwrite)
            for (int marked = 0; marked < 2; ++marked) {
                if ((c.overwrite >= 0 && c.overwrite != overwrite) || (c.marked >= 0 && c.marked != marked))
                    continue;
                ++checked;
                EXPECT_EQ(SaveAllTable::CellColor(c.exists, overwrite, c.onlyUnsaved, marked), c.colour)
                    << "exists " << c.exists << " overwrite " << overwrite << " only " << c.onlyUnsaved
                    << " marked " << marked;
            }
    EXPECT_EQ(checked, 16); // the 9 rows cover all 16 combinations once
}

TEST(SaveAllTableTest, NamesFromOneFolderAndBaseName) {
    SaveAllTable table;
    for (int row = 0; row < SaveAllTable::RowCount; ++row)
        table.rows[row].current = "/old/f" + std::to_string(row);
    table.rows[1].marked = true;
    const std::set<std::string> existing = {"/Data/Site1Second.qel", "/Data/Site1Col.gph"};
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };

    table.onlyUnsaved = false;
    table.makeSaveNames("/Data/", "Site1", exists);
    const char* expected[] = {"/Data/Site1Main.qel", "/Data/Site1Second.qel", "/Data/Site1Traits.qel",
                              "/Data/Site1Row.gph",  "/Data/Site1Col.gph",    "/Data/Site1Result.txt"};
    for (int row = 0; row < SaveAllTable::RowCount; ++row)
        EXPECT_EQ(table.rows[row].saveName, expected[row]);
    EXPECT_TRUE(table.rows[1].exists);
    EXPECT_TRUE(table.rows[4].exists);
    EXPECT_EQ(table.color(4), SaveAllColor::Red);
    EXPECT_EQ(table.saveCount(), 4);
    EXPECT_EQ(table.markedCount(), 1);

    // Renaming keeps the folder and re-checks existence.
    table.renameRow(4, "Other.gph", exists);
    EXPECT_EQ(table.rows[4].saveName, "/Data/Other.gph");
    EXPECT_EQ(table.color(4), SaveAllColor::Green);
    EXPECT_EQ(table.saveCount(), 5);

    // Only the marked file, an existing target refused.
    table.onlyUnsaved = true;
    table.makeSaveNames("/Data/", "Site1", exists);
    EXPECT_EQ(table.saveCount(), 0);
    EXPECT_EQ(table.color(1), SaveAllColor::Red);

    // No base name: no names, nothing to save; an empty slot never gets one.
    table.onlyUnsaved = false;
    table.rows[3].current.clear();
    table.makeSaveNames("/Data/", "", exists);
    for (const auto& r : table.rows)
        EXPECT_TRUE(r.saveName.empty());
    table.makeSaveNames("/Data/", "B", exists);
    EXPECT_TRUE(table.rows[3].saveName.empty());
    EXPECT_EQ(table.saveCount(), 5);
}

TEST(SaveAllTableTest, CountTexts) {
    EXPECT_EQ(CountText(0, "file", " to save"), "0 files to save");
    EXPECT_EQ(CountText(1, "file", " not saved"), "1 file not saved");
    EXPECT_EQ(CountText(2, "data file", " to copy"), "2 data files to copy");
}

} // namespace

// The program's state has one owner: a session holds the slot records, the
// option values, the settings, the folders and the graph state; the
// modules' accessors answer with the current session's, sessions nest like
// scopes, and one session's state never shows in the next.
#include "session/core/Session.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrel::app;
using graphs::graphPoints;
using graphs::groupCoding;

namespace {

// Leaves a mark in every part of the current session's state.
void markEverything() {
    SlotRecord(SecondSlot).path = "/d/second.qel";
    SlotRecord(SecondSlot).modified = true;
    CurrentSlot() = &SlotRecord(SecondSlot);
    AddMatrixError(MainSlot, 3, 4, 1);
    MatrixUnlistedErrors()[MainSlot] = 9;
    optionValues().DatabaseImportOptions.ImpDbsRows = "marked";
    ProgramOptionValues().ShowCellHeadings = !ProgramOptionValues().ShowCellHeadings;
    windowPlaces().printPreview.left = 123;
    appFolders().workFolder = "/work/";
    graphPoints().hasColumns = true;
    graphPoints().axisCount = 3;
    groupCoding().groupVariableName = "Habitat";
    groupCoding().groupVariableIndex = 2;
    graphs::GraphOptions().GrayScale = true;
    CellNumberFormat().decimals = 7;
}

// True when the current session is as a new one starts.
void expectUnmarked() {
    const char* names[SlotCount] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int s = 0; s < SlotCount; ++s) {
        EXPECT_EQ(SlotRecord(s).slotNumber, s);
        EXPECT_EQ(SlotRecord(s).name, names[s]);
        EXPECT_TRUE(SlotRecord(s).path.empty());
        EXPECT_FALSE(SlotRecord(s).modified);
        EXPECT_TRUE(MatrixErrorList()[static_cast<std::size_t>(s)].empty());
        EXPECT_EQ(MatrixUnlistedErrors()[static_cast<std::size_t>(s)], 0u);
    }
    EXPECT_EQ(CurrentSlot(), &SlotRecord(MainSlot));
    EXPECT_EQ(FirstMatrixError().row, -1);
    EXPECT_TRUE(optionValues() == OptionValues::initial());
    EXPECT_TRUE(ProgramOptionValues() == ProgramOptions{});
    EXPECT_EQ(windowPlaces().printPreview.left, WindowPlaces{}.printPreview.left);
    EXPECT_TRUE(appFolders().workFolder.empty());
    EXPECT_FALSE(graphPoints().hasColumns);
    EXPECT_EQ(graphPoints().axisCount, 0);
    EXPECT_TRUE(groupCoding().groupVariableName.empty());
    EXPECT_EQ(groupCoding().groupVariableIndex, 0);
    EXPECT_FALSE(graphs::GraphOptions().GrayScale);
    EXPECT_EQ(CellNumberFormat().decimals, CellNumberFormatting{}.decimals);
}

} // namespace

TEST(Session, IsTheCurrentOneWhileItLives) {
    Session session;
    EXPECT_EQ(&Session::current(), &session);
    EXPECT_EQ(&ChildParams(), &session.slotRecords());
    EXPECT_EQ(&optionValues(), &session.options());
    EXPECT_EQ(&appFolders(), &session.folders());
    EXPECT_EQ(&graphPoints(), &session.points());
    EXPECT_EQ(&groupCoding(), &session.coding());
    expectUnmarked();
}

TEST(Session, TwoSessionsOneAfterTheOtherShareNoState) {
    {
        Session first;
        markEverything();
        EXPECT_EQ(FirstMatrixError().row, 3);
        EXPECT_EQ(CurrentSlot(), &first.slotRecords()[SecondSlot]);
    }
    Session second;
    expectUnmarked();
}

TEST(Session, ANestedSessionHidesTheOuterOneAndGivesItBack) {
    Session outer;
    markEverything();
    {
        Session inner;
        EXPECT_EQ(&Session::current(), &inner);
        expectUnmarked();
        optionValues().DatabaseImportOptions.ImpDbsRows = "inner";
    }
    EXPECT_EQ(&Session::current(), &outer);
    EXPECT_EQ(optionValues().DatabaseImportOptions.ImpDbsRows, "marked");
    EXPECT_EQ(CurrentSlot(), &SlotRecord(SecondSlot));
    EXPECT_EQ(SlotRecord(SecondSlot).path, "/d/second.qel");
    EXPECT_EQ(appFolders().workFolder, "/work/");
    EXPECT_EQ(groupCoding().groupVariableName, "Habitat");
}

// The program's state has one owner: a session holds the slot records, the
// option values, the settings, the folders and the graph state; the
// code reaches the current session's through it, sessions nest like
// scopes, and one session's state never shows in the next.
#include "session/core/Session.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrel::app;

namespace {

// Leaves a mark in every part of the current session's state.
void markEverything() {
    // Each value set from here on has to differ from the one a new session starts with, or a leak
    // into another session would pass unnoticed. A mark added here needs its matching check in
    // expectUnmarked.
    tavrel::app::Session::current().slotTable().record(SecondSlot).path = "/d/second.qel";
    tavrel::app::Session::current().slotTable().record(SecondSlot).modified = true;
    // The current slot is kept as a pointer to a record inside this session's own table, so it
    // must not be used once the session is gone.
    tavrel::app::Session::current().currentSlot() =
        &tavrel::app::Session::current().slotTable().record(SecondSlot);
    // The 3 is the row that firstMatrixError() later gives back.
    tavrel::app::Session::current().slotTable().addError(MainSlot, 3, 4, 1);
    tavrel::app::Session::current().unlistedMatrixErrors()[MainSlot] = 9;
    tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsRows = "marked";
    // Flipped rather than set to a fixed value, so the mark differs from the starting value
    // whichever that is.
    tavrel::app::Session::current().settings().ShowCellHeadings =
        !tavrel::app::Session::current().settings().ShowCellHeadings;
    tavrel::app::Session::current().places().printPreview.left = 123;
    tavrel::app::Session::current().folders().workFolder = "/work/";
    tavrel::app::Session::current().points().hasColumns = true;
    tavrel::app::Session::current().points().axisCount = 3;
    tavrel::app::Session::current().coding().groupVariableName = "Habitat";
    tavrel::app::Session::current().coding().groupVariableIndex = 2;
    tavrel::app::Session::current().graphOptions().GrayScale = true;
    tavrel::app::Session::current().cellNumberFormat().decimals = 7;
}

// True when the current session is as a new one starts.
void expectUnmarked() {
    // Indexed by slot number, so the order matters: record 1 must be called "Second". A further
    // slot needs its name added here, or its entry would be a null pointer.
    const char* names[SlotCount] = {"Main", "Second", "Traits", "Row", "Column", "Result"};
    for (int s = 0; s < SlotCount; ++s) {
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(s).slotNumber, s);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(s).name, names[s]);
        EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(s).path.empty());
        EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(s).modified);
        EXPECT_TRUE(tavrel::app::Session::current().matrixErrors()[static_cast<std::size_t>(s)].empty());
        EXPECT_EQ(tavrel::app::Session::current().unlistedMatrixErrors()[static_cast<std::size_t>(s)], 0u);
    }
    // Compared by address: the pointer must lead to the Main record of this very session, so one
    // still pointing into another session's table fails even if both records look alike.
    EXPECT_EQ(tavrel::app::Session::current().currentSlot(),
              &tavrel::app::Session::current().slotTable().record(MainSlot));
    // Row -1 means that no slot has an error; after markEverything the same call gives 3.
    EXPECT_EQ(tavrel::app::Session::current().firstMatrixError().row, -1);
    // Options and settings are compared whole with freshly made ones, so a changed default needs
    // no edit here.
    EXPECT_TRUE(tavrel::app::Session::current().options() == OptionValues::initial());
    EXPECT_TRUE(tavrel::app::Session::current().settings() == ProgramOptions{});
    EXPECT_EQ(tavrel::app::Session::current().places().printPreview.left, WindowPlaces{}.printPreview.left);
    EXPECT_TRUE(tavrel::app::Session::current().folders().workFolder.empty());
    EXPECT_FALSE(tavrel::app::Session::current().points().hasColumns);
    EXPECT_EQ(tavrel::app::Session::current().points().axisCount, 0);
    EXPECT_TRUE(tavrel::app::Session::current().coding().groupVariableName.empty());
    EXPECT_EQ(tavrel::app::Session::current().coding().groupVariableIndex, 0);
    EXPECT_FALSE(tavrel::app::Session::current().graphOptions().GrayScale);
    EXPECT_EQ(tavrel::app::Session::current().cellNumberFormat().decimals, CellNumberFormatting{}.decimals);
}

} // namespace

TEST(Session, IsTheCurrentOneWhileItLives) {
    Session session;
    EXPECT_EQ(&Session::current(), &session);
    // Addresses are compared because two new sessions hold equal values; only identity shows that
    // current() reaches the parts of this object.
    EXPECT_EQ(&tavrel::app::Session::current().slotRecords(), &session.slotRecords());
    EXPECT_EQ(&tavrel::app::Session::current().options(), &session.options());
    EXPECT_EQ(&tavrel::app::Session::current().folders(), &session.folders());
    EXPECT_EQ(&tavrel::app::Session::current().points(), &session.points());
    EXPECT_EQ(&tavrel::app::Session::current().coding(), &session.coding());
    expectUnmarked();
}

// The inner block ends the first session before the second is built, so the two never overlap,
// unlike in the nested case below.
TEST(Session, TwoSessionsOneAfterTheOtherShareNoState) {
    {
        Session first;
        markEverything();
        // Shows that the marks really took hold; otherwise the check of the second session would
        // prove nothing.
        EXPECT_EQ(tavrel::app::Session::current().firstMatrixError().row, 3);
        EXPECT_EQ(tavrel::app::Session::current().currentSlot(), &first.slotRecords()[SecondSlot]);
    }
    Session second;
    expectUnmarked();
}

// The outer session is marked before the inner one begins, so the test covers both directions: the
// inner must start unmarked, and the outer must come back with its marks.
TEST(Session, ANestedSessionHidesTheOuterOneAndGivesItBack) {
    Session outer;
    markEverything();
    {
        Session inner;
        EXPECT_EQ(&Session::current(), &inner);
        expectUnmarked();
        // Written to the inner session alone; reading "marked" after the block shows that the
        // outer one's options were not touched.
        tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsRows = "inner";
    }
    EXPECT_EQ(&Session::current(), &outer);
    EXPECT_EQ(tavrel::app::Session::current().options().DatabaseImportOptions.ImpDbsRows, "marked");
    // The pointer must lead into the outer session's table again, not to a record of the ended
    // inner one.
    EXPECT_EQ(tavrel::app::Session::current().currentSlot(),
              &tavrel::app::Session::current().slotTable().record(SecondSlot));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(SecondSlot).path, "/d/second.qel");
    EXPECT_EQ(tavrel::app::Session::current().folders().workFolder, "/work/");
    EXPECT_EQ(tavrel::app::Session::current().coding().groupVariableName, "Habitat");
}

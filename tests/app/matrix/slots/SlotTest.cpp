// Slot records: column-type queries, the in-memory matrix and its loading,
// the shade table and mean and deviation.
#include "matrix/core/MatrixSingles.h"
#include "session/core/Session.h"
#include "matrix/core/MeanAndDeviation.h"
#include "matrix/core/ShadeTable.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"

#include "Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrel::app;

namespace {

// A window that loads a fixed small matrix and counts its loads.
class FakeMatrixWindow : public SlotWindow {
  public:
    explicit FakeMatrixWindow(int slot, float fill) : slot_(slot), fill_(fill) {}
    bool ReadMatrix(MatrixSingles& singles) override {
        // Counted before anything can fail, so a test can tell a fresh read from a matrix that was
        // kept.
        ++loads;
        singles.begin(slot_, 3, 2);
        // Row 1 is never allocated, which gives the tests an absent row between two present ones.
        // With a fill of 2, row 0 holds 2 and -2, and row 2 holds 6 and -2.
        for (int r : {0, 2}) {
            // The second argument is the memory taken as available, in bytes. 1,048,576 is far
            // above the 8 bytes that two singles need, so the limit plays no part here.
            if (!singles.allocateRow(r, 1u << 20))
                return false;
            singles.row(r)[0] = fill_ * static_cast<float>(r + 1);
            singles.row(r)[1] = -fill_;
        }
        return true;
    }
    std::uint64_t MatrixReading() const override { return reading; }
    int loads = 0;
    // Stands for the state of the window's file. A test raises it to make the loaded matrix out of
    // date without changing the window itself.
    std::uint64_t reading = 1;

  private:
    int slot_;
    float fill_;
};

// Undoes what the tests leave in the shared session. The fake windows live on each test's stack,
// so a slot record that kept its pointer would dangle once the test body returns.
class SlotFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        tavrel::app::Session::current().theMatrixSingles().free();
        for (auto& p : tavrel::app::Session::current().slotRecords()) {
            p.window = nullptr;
            p.columnTypes.clear();
        }
        // The point source may hold pointers to arrays local to a test, so it is emptied as well.
        tavrel::app::Session::current().columnMinMaxPoints() = {};
    }
};

TEST_F(SlotFixture, TypeQueries) {
    FakeMatrixWindow window(0, 1);
    // Expected answers for one list of column types, in the order in which the queries run below.
    // The cases show that "M" counts neither as categorical nor as quantitative: two "M" columns
    // make all four answers false, and one "M" beside two "C" is enough to make "all" false.
    struct Case {
        std::vector<std::string> types;
        bool all, several, anyC, anyQ;
    };
    const Case cases[] = {
        {{"Q", "M"}, false, false, false, true},
        {{}, true, false, false, false}, // a window without types counts as all categorical
        {{"C"}, true, false, true, false},
        {{"C", "M", "C"}, false, true, true, false},
        {{"M", "M"}, false, false, false, false},
        {{"Q", "C"}, false, false, true, true},
    };
    TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
    // The window has to be set first, because the queries answer false for a slot without one,
    // whatever its types are.
    main.window = &window;
    for (const Case& c : cases) {
        main.columnTypes = c.types;
        EXPECT_EQ(AllColumnsCategorical(tavrel::app::Session::current().slotTable(), MainSlot), c.all);
        EXPECT_EQ(HasSeveralCategoricalColumns(tavrel::app::Session::current().slotTable(), MainSlot),
                  c.several);
        EXPECT_EQ(HasCategoricalColumns(tavrel::app::Session::current().slotTable(), MainSlot), c.anyC);
        EXPECT_EQ(HasQuantitativeColumns(tavrel::app::Session::current().slotTable(), MainSlot), c.anyQ);
        // The top bit of the slot number is ignored.
        EXPECT_EQ(HasQuantitativeColumns(tavrel::app::Session::current().slotTable(), MainSlot | 0x80),
                  c.anyQ);
    }
    // Without a window every query is false.
    main.window = nullptr;
    // Two "C" columns would make both queries true if a window were set, so a false answer can
    // come only from the missing window.
    main.columnTypes = {"C", "C"};
    EXPECT_FALSE(AllColumnsCategorical(tavrel::app::Session::current().slotTable(), MainSlot));
    EXPECT_FALSE(HasCategoricalColumns(tavrel::app::Session::current().slotTable(), MainSlot));
}

TEST_F(SlotFixture, RefusalTextsNameTheSlot) {
    const std::string text = CategoricalForMathText(tavrel::app::Session::current().slotTable(), SecondSlot);
    // rfind with start position 0 can match only at the beginning, so this checks a prefix and
    // leaves the text after "Delete Columns" open.
    EXPECT_EQ(
        text.rfind("Second Matrix has at least one categorical variable.\r"
                   "Categorical variables cannot be used mathematically.\r\r"
                   "If you wish to do this, delete categorical variables:\r\tModify Data | Delete Columns",
                   0),
        0u);
    EXPECT_EQ(AllCategoricalText(tavrel::app::Session::current().slotTable(), TraitsSlot),
              "Traits Matrix has all categorical variable.\rCategorical variables cannot be used "
              "mathematically.\r");
}

TEST_F(SlotFixture, LoadingAnotherSlotFreesTheFirst) {
    // Different fills make the two matrices distinguishable by value: cell (2, 0) is fill * 3, so
    // 3 for the main slot and 30 for the second.
    FakeMatrixWindow mainWindow(MainSlot, 1.0f), secondWindow(SecondSlot, 10.0f);
    tavrel::app::Session::current().slotTable().record(MainSlot).window = &mainWindow;
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = &secondWindow;

    ASSERT_TRUE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                               tavrel::app::Session::current().slotTable(), MainSlot));
    EXPECT_EQ(tavrel::app::Session::current().theMatrixSingles().loadedSlot(), MainSlot);
    EXPECT_EQ(tavrel::app::Session::current().theMatrixSingles().value(2, 0), 3.0f);
    // A second call for the same slot keeps what is loaded.
    ASSERT_TRUE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                               tavrel::app::Session::current().slotTable(), MainSlot));
    EXPECT_EQ(mainWindow.loads, 1);

    ASSERT_TRUE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                               tavrel::app::Session::current().slotTable(), SecondSlot));
    EXPECT_EQ(tavrel::app::Session::current().theMatrixSingles().loadedSlot(), SecondSlot);
    EXPECT_EQ(tavrel::app::Session::current().theMatrixSingles().value(2, 0), 30.0f);
    EXPECT_EQ(tavrel::app::Session::current().theMatrixSingles().row(1),
              nullptr); // a row without numbers stays absent
    // Reading a value from the absent row gives 0 although its row pointer is null. Code that has
    // to tell a missing row from a real 0 must look at the pointer.
    EXPECT_EQ(tavrel::app::Session::current().theMatrixSingles().value(1, 1), 0.0f);

    // Slots without a window, and the graph slots, load nothing.
    EXPECT_FALSE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                                tavrel::app::Session::current().slotTable(), TraitsSlot));
    // The failed load also dropped the second slot's matrix, so a caller can't go on using the
    // previous one after a refusal.
    EXPECT_FALSE(tavrel::app::Session::current().theMatrixSingles().loaded());
    EXPECT_FALSE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                                tavrel::app::Session::current().slotTable(), RowSlot));
}

// The matrix in memory is the one the slot holds now: once the window has
// read its file anew (rows deleted, another file opened) it is read again,
// and once the window has closed nothing is loaded.
TEST_F(SlotFixture, LoadedMatrixFollowsTheWindowsReading) {
    FakeMatrixWindow window(MainSlot, 1.0f);
    SlotTable& table = tavrel::app::Session::current().slotTable();
    MatrixSingles& singles = tavrel::app::Session::current().theMatrixSingles();
    table.record(MainSlot).window = &window;
    ASSERT_TRUE(LoadMatrixSingles(singles, table, MainSlot));
    ASSERT_TRUE(LoadMatrixSingles(singles, table, MainSlot));
    // Two calls with the same reading number cost one read.
    EXPECT_EQ(window.loads, 1);
    // Same window and same slot, but a new reading number, which alone must be enough to force a
    // second read.
    window.reading = 2;
    ASSERT_TRUE(LoadMatrixSingles(singles, table, MainSlot));
    EXPECT_EQ(window.loads, 2);
    // The slot still matches what is in memory, so this checks that a closed window outweighs a
    // matrix that is already loaded.
    table.record(MainSlot).window = nullptr;
    EXPECT_FALSE(LoadMatrixSingles(singles, table, MainSlot));
    EXPECT_FALSE(singles.loaded());
}

TEST_F(SlotFixture, ColumnMinMaxSkipsAbsentRows) {
    FakeMatrixWindow window(MainSlot, 2.0f);
    tavrel::app::Session::current().slotTable().record(MainSlot).window = &window;
    // -1 marks the result as untouched. Column 0 of this matrix holds only positive numbers, so
    // the mark can't be mistaken for a computed minimum.
    tavrel::app::Session::current().columnMinMaxResult() = {-1, -1, -1};
    tavrel::app::ColumnMinMax(tavrel::app::Session::current().theMatrixSingles(),
                              tavrel::app::Session::current().columnMinMaxPoints(),
                              tavrel::app::Session::current().columnMinMaxResult(),
                              0); // nothing loaded: results untouched
    EXPECT_EQ(tavrel::app::Session::current().columnMinMaxResult().minimum, -1.0f);

    ASSERT_TRUE(tavrel::app::LoadMatrixSingles(tavrel::app::Session::current().theMatrixSingles(),
                                               tavrel::app::Session::current().slotTable(), MainSlot));
    tavrel::app::ColumnMinMax(tavrel::app::Session::current().theMatrixSingles(),
                              tavrel::app::Session::current().columnMinMaxPoints(),
                              tavrel::app::Session::current().columnMinMaxResult(),
                              0); // rows 0 and 2 hold 2 and 6; row 1 is absent, not 0
    EXPECT_EQ(tavrel::app::Session::current().columnMinMaxResult().minimum, 2.0f);
    EXPECT_EQ(tavrel::app::Session::current().columnMinMaxResult().maximum, 6.0f);
    // The range is maximum minus minimum, 6 - 2 = 4. Had the absent row counted as 0, the minimum
    // would be 0 and the range 6.
    EXPECT_EQ(tavrel::app::Session::current().columnMinMaxResult().range, 4.0f);

    // Plotted points of the graph, axis 1.
    const float a[] = {0.0f, -5.0f}, b[] = {0.0f, 7.5f};
    // The matrix is still loaded, and its column 0 would again give 2 and 6. The expected -5 and
    // 7.5 are the elements at index 1 of a and b, so an active point source takes precedence over
    // the matrix.
    tavrel::app::Session::current().columnMinMaxPoints() = PlottedPointSource{true, 1, {a, b}};
    tavrel::app::ColumnMinMax(tavrel::app::Session::current().theMatrixSingles(),
                              tavrel::app::Session::current().columnMinMaxPoints(),
                              tavrel::app::Session::current().columnMinMaxResult(), 0);
    EXPECT_EQ(tavrel::app::Session::current().columnMinMaxResult().minimum, -5.0f);
    EXPECT_EQ(tavrel::app::Session::current().columnMinMaxResult().maximum, 7.5f);
}

TEST_F(SlotFixture, AllocationRefusedBeyondAvailableMemory) {
    // A local object, so the session's matrix stays out of this test.
    MatrixSingles m;
    m.begin(MainSlot, 2, 1000);
    EXPECT_FALSE(m.allocateRow(0, 3999)); // 1,000 singles need 4,000 bytes
    // The limit is inclusive: exactly 4,000 bytes are enough. The refusal just before must leave
    // the object usable, since the same row is asked for again.
    EXPECT_TRUE(m.allocateRow(0, 4000));
    // A new row starts zeroed, up to its last column.
    EXPECT_EQ(m.row(0)[999], 0.0f);
}

TEST(ShadeTable, GrayAscendingRepeatsEveryRun) {
    ShadeTable t{};
    // Four shades from 0 to 255 are 255 / 3 = 85 apart, both ends included.
    FillShadeTable(ShadeKind::Gray, 0, 0, 255, 4, t);
    const int expected[] = {0, 85, 170, 255};
    // The 32 entries hold eight runs of the four shades, so entry 5 is the same as entry 1, which
    // is 85.
    for (int i = 0; i < 32; ++i) {
        const auto v = static_cast<std::uint8_t>(expected[i % 4]);
        EXPECT_EQ(t[static_cast<std::size_t>(i)], (ShadeColor{v, v, v})) << i;
    }
}

TEST(ShadeTable, KindsDirectionAndTooFewShades) {
    ShadeTable t{};
    FillShadeTable(ShadeKind::Red, 1, 200, 100, 3, t); // down: 200, 150, 100
    // A coloured kind keeps its own channel at 255 and puts the shade into the other two, so a
    // lower shade gives a stronger colour.
    EXPECT_EQ(t[0], (ShadeColor{255, 200, 200}));
    EXPECT_EQ(t[1], (ShadeColor{255, 150, 150}));
    EXPECT_EQ(t[2], (ShadeColor{255, 100, 100}));
    // After three shades the run starts over at 200, in the descending direction too.
    EXPECT_EQ(t[3], (ShadeColor{255, 200, 200}));
    // Below 2 shades the factory 8 is used: steps of 35 from 0 to 245.
    FillShadeTable(ShadeKind::Blue, 0, 0, 245, 0, t);
    EXPECT_EQ(t[1], (ShadeColor{35, 35, 255}));
    EXPECT_EQ(t[7], (ShadeColor{245, 245, 255}));
    // Entry 8 is the first of the second run, which confirms that eight shades were used in place
    // of the 0 asked for.
    EXPECT_EQ(t[8], (ShadeColor{0, 0, 255}));
    // One shade counts as too few as well: with eight in use, entry 3 is 3 * 35 = 105.
    FillShadeTable(ShadeKind::Green, 0, 0, 245, 1, t);
    EXPECT_EQ(t[3], (ShadeColor{105, 255, 105}));
}

// The deviations from the mean 4 are -2, 0 and 2, whose squares sum to 8. Dividing by n - 1 = 2
// gives the variance 4, so this is the sample variance. The standard error is the deviation
// divided by the root of n.
TEST(MeanAndDeviation, TwoFourSix) {
    const double v[] = {2, 4, 6};
    const auto r = CalcMeanAndDeviation(v, 3);
    // Must stop the test on failure, as the lines below dereference the result.
    ASSERT_TRUE(r);
    EXPECT_NEAR_REL(r->mean, 4.0, 1e-12);
    EXPECT_NEAR_REL(*r->variance, 4.0, 1e-12);
    EXPECT_NEAR_REL(*r->deviation, 2.0, 1e-7);
    EXPECT_NEAR_REL(*r->standardError, 2.0 / std::sqrt(3.0), 1e-6);
}

TEST(MeanAndDeviation, LargeOffsetKeepsTheSpread) {
    // 1e8 + {1, 2, 3}: variance 1 exactly; the one-pass formula in plain
    // doubles would lose most of it.
    const double v[] = {1e8 + 1, 1e8 + 2, 1e8 + 3};
    const auto r = CalcMeanAndDeviation(v, 3);
    ASSERT_TRUE(r);
    EXPECT_NEAR_REL(*r->variance, 1.0, 1e-6);
}

// With one value n - 1 is 0, so the spread is undefined and its three members stay empty while the
// mean is still given. With no values there is no mean either, and the whole result is empty.
TEST(MeanAndDeviation, OneValueHasNoSpreadAndNoneHasNothing) {
    const double v[] = {7.5};
    const auto one = CalcMeanAndDeviation(v, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->mean, 7.5);
    EXPECT_FALSE(one->variance);
    EXPECT_FALSE(one->deviation);
    EXPECT_FALSE(one->standardError);
    EXPECT_FALSE(CalcMeanAndDeviation(v, 0));
}

} // namespace

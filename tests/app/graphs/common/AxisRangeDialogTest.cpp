// The range dialog as the species-area window fills it: rows, the range
// method, the tick boxes and what OK stores.
#include "base/DialogControls.h"
#include "graphs/common/AxisRangeDialog.h"
#include "graphs/plots/TZoomSpeciesAreaForm.h"
#include "options/RadioGroup.h"

#include "FakeUi.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using namespace graphs;

// The flag is inverted on its way into NoDistanceCurve: twoRows(true) gives the dialog a third
// row, Distance, and twoRows(false) leaves it at two. Fields not set here keep what
// SpeciesAreaData starts with.
SpeciesAreaData twoRows(bool distance) {
    SpeciesAreaData d;
    d.Rows.resize(2);
    d.NoDistanceCurve = !distance;
    d.SpeciesMeanMinimum = 3;
    d.SpeciesMeanMaximum = 3; // all equal: widened to 0.000016
    d.DistanceMeanMinimum = 0;
    d.DistanceMeanMaximum = 0.5f;
    return d;
}

TEST(AxisRangeDialog, RowsFollowTheFileAndTheAutoRangeOverwritesTypedValues) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    TSpeciesCurvesOptions o;
    SpeciesAreaRange r;
    TZoomSpeciesAreaForm species(twoRows(false), o, r);
    EXPECT_EQ(ControlOf<QTableWidget>(species, "RangeStringGrid")->rowCount(), 2);
    TZoomSpeciesAreaForm both(twoRows(true), o, r);
    ASSERT_EQ(ControlOf<QTableWidget>(both, "RangeStringGrid")->rowCount(), 3);
    EXPECT_EQ(ControlOf<QTableWidget>(both, "RangeStringGrid")->item(2, 0)->text(),
              QStringLiteral("Distance"));
    // The cell texts themselves must carry the widening: data of 3 to 3 become limits 0.000016
    // apart, and cells rounded to "3" would differ by 0, which is outside the tolerance of
    // 0.000001.
    EXPECT_NEAR(ControlOf<QTableWidget>(both, "RangeStringGrid")->item(1, 2)->text().toDouble() -
                    ControlOf<QTableWidget>(both, "RangeStringGrid")->item(1, 1)->text().toDouble(),
                kSmallestAxisRange, 1e-6);
    // Typing chooses the user's range; "Auto Data Range" puts the data back.
    ControlOf<QTableWidget>(both, "RangeStringGrid")->item(0, 5)->setText(QStringLiteral("9"));
    // No button was pressed: editing the cell alone has to move the group from the automatic range
    // (0) to the user's range (1).
    EXPECT_EQ(ControlOf<RadioGroup>(both, "RangeMethodRadioGroup")->index(), 1);
    // click() acts like a press by the user, so the dialog reacts and replaces the typed 9 with
    // the data maximum, 2.
    ControlOf<RadioGroup>(both, "RangeMethodRadioGroup")->button(0)->click();
    EXPECT_EQ(ControlOf<QTableWidget>(both, "RangeStringGrid")->item(0, 5)->text(), QStringLiteral("2"));
    EXPECT_FALSE(both.UserRange());
}

TEST(AxisRangeDialog, TickLabelsOffLeavesTheStoredIntervalsAndCancelStoresNothing) {
    // Messages of the dialog land here and are read back with lastMessage(). Declared ahead of the
    // forms, so it outlives them.
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    TSpeciesCurvesOptions o;
    SpeciesAreaRange r;
    r.UserRange = true;
    r.PlotMinimum[0] = 1;
    r.PlotMaximum[0] = 2;
    r.PlotMinimum[1] = 0;
    r.PlotMaximum[1] = 10;
    r.UserTickInterval[1] = 2.5f;
    r.TickDecimals[1] = 1;
    {
        TZoomSpeciesAreaForm form(twoRows(false), o, r);
        EXPECT_EQ(ControlOf<QTableWidget>(form, "RangeStringGrid")->item(1, 6)->text(),
                  QStringLiteral("2.5")); // the stored interval
        ControlOf<QCheckBox>(form, "TickLabelsCheckBox")->click();
        EXPECT_TRUE(ControlOf<QTableWidget>(form, "RangeStringGrid")->item(1, 6)->text().isEmpty());
        ControlOf<QTableWidget>(form, "RangeStringGrid")->item(1, 5)->setText(QStringLiteral("20"));
        // Row 1 is now 0 to 20 with a blank interval. With tick labels on the blank would be
        // refused; with them off the check passes over it.
        form.accept();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        // Store writes into copies, so r and o are unchanged for the second block. The copy starts
        // with interval 2.5 and one decimal, so a Store that wrote the blank cell as 0 would show.
        SpeciesAreaRange stored = r;
        TSpeciesCurvesOptions options = o;
        form.Store(stored, options);
        EXPECT_FLOAT_EQ(stored.PlotMaximum[1], 20);
        EXPECT_FLOAT_EQ(stored.UserTickInterval[1], 2.5f);
        EXPECT_EQ(stored.TickDecimals[1], 1);
        EXPECT_FALSE(options.TickLabels);
    }
    {
        // A minimum not below the maximum keeps the dialog open with the message.
        TZoomSpeciesAreaForm form(twoRows(false), o, r);
        // 10 is also the stored maximum of row 1, so this is the border case: equal limits are
        // refused, not just crossed ones.
        ControlOf<QTableWidget>(form, "RangeStringGrid")->item(1, 4)->setText(QStringLiteral("10"));
        form.accept();
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(fake.lastMessage(), QStringLiteral("Minimum has to be less than the maximum."));
        form.reject();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
}

} // namespace

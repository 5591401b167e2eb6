// The small dialogs that several graph windows share.
#include "graphs/common/TDendrogramPages.h"
#include "base/DialogControls.h"
#include "graphs/common/TOutliersCutoffForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TSelectBoxForm.h"
#include "matrix/core/TChildParams.h"

#include "FakeUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include "session/core/Session.h"

using namespace graphs;
TEST(PtLabelForm, OnlyTheColumnListShowsWhenRowLabelsAreOn) {
    // Both pick lists live outside the form and outlast each test, so a test sets the two of them
    // before building the form. Each entry pairs a name with 1 for picked or 0.
    RowLabelPicks().clear();
    ColumnLabelPicks() = {
        {QStringLiteral("Sp A"), 1}, {QStringLiteral("Sp B"), 0}, {QStringLiteral("Sp C"), 0}};
    TPtLabelForm form;
    // The empty row list is what hides the Stands controls. The form is never shown, so isVisible
    // would be false for every control; isVisibleTo asks whether the control would appear along
    // with the form.
    EXPECT_FALSE(ControlOf<QListWidget>(form, "StandsListBox")->isVisibleTo(&form));
    EXPECT_FALSE(ControlOf<QPushButton>(form, "StandsClearButton")->isVisibleTo(&form));
    EXPECT_TRUE(ControlOf<QListWidget>(form, "SpeciesListBox")->isVisibleTo(&form));
    EXPECT_TRUE(ControlOf<QListWidget>(form, "SpeciesListBox")->item(0)->isSelected());
    EXPECT_TRUE(ControlOf<QPushButton>(form, "SpeciesClearButton")->isEnabled());
    // Adds to the selection and keeps item 0, so accept writes back the flags 1, 0, 1.
    ControlOf<QListWidget>(form, "SpeciesListBox")->item(2)->setSelected(true);
    form.accept();
    EXPECT_EQ(ColumnLabelPicks()[0].second, 1);
    EXPECT_EQ(ColumnLabelPicks()[1].second, 0);
    EXPECT_EQ(ColumnLabelPicks()[2].second, 1);
}

TEST(PtLabelForm, ClearDeselectsAndDisablesItself) {
    // At least one row must start out picked: click() does nothing on a disabled button.
    RowLabelPicks() = {{QStringLiteral("P1"), 1}, {QStringLiteral("P2"), 1}};
    ColumnLabelPicks().clear();
    TPtLabelForm form;
    ControlOf<QPushButton>(form, "StandsClearButton")->click();
    EXPECT_TRUE(ControlOf<QListWidget>(form, "StandsListBox")->selectedItems().isEmpty());
    EXPECT_FALSE(ControlOf<QPushButton>(form, "StandsClearButton")->isEnabled());
    // Clear empties the selection in the list; the test then accepts the form before it looks for
    // the zero flag in the shared picks.
    form.accept();
    EXPECT_EQ(RowLabelPicks()[0].second, 0);
}

TEST(OutliersCutoffForm, StandardErrorsWithoutOutliersDisablesBothEditsAndValidatesNothing) {
    testsupport::FakeUi fake;
    // Messages of the form land in fake while scoped exists. It is declared after fake and so is
    // destroyed first.
    platform::ScopedUi scoped(fake);
    // The options belong to the shared session, so they are copied here and put back in the last
    // line. The checks are all EXPECT, as a failed ASSERT would return early and skip that
    // restore.
    const TBoxplotOptions saved = tavrel::app::Session::current().boxplotOptions();
    tavrel::app::Session::current().boxplotOptions() = {};
    // Set before the form is built, which takes its first state from these options.
    tavrel::app::Session::current().boxplotOptions().ShowOutliers = false;
    TOutliersCutoffForm form(tavrel::app::Session::current().boxplotOptions());
    EXPECT_FALSE(ControlOf<QLineEdit>(form, "InterquartileCutoffEdit")->isEnabled()); // show outliers is off
    ControlOf<QCheckBox>(form, "ShowOutliersCheckBox")->click();
    EXPECT_TRUE(ControlOf<QLineEdit>(form, "InterquartileCutoffEdit")->isEnabled());
    EXPECT_FALSE(ControlOf<QLineEdit>(form, "SDCutoffEdit")->isEnabled());
    // Moves the enabled state from one edit to the other; the button's index, 2, is also the
    // MeasureOfSpread stored at the end.
    ControlOf<QRadioButton>(form, "MeasureButtons[2]")->click();
    EXPECT_FALSE(ControlOf<QLineEdit>(form, "InterquartileCutoffEdit")->isEnabled());
    EXPECT_TRUE(ControlOf<QLineEdit>(form, "SDCutoffEdit")->isEnabled());
    // An enabled edit out of range keeps the dialog open with the message.
    ControlOf<QLineEdit>(form, "SDCutoffEdit")->setText(QStringLiteral("1000"));
    form.accept();
    EXPECT_TRUE(fake.lastMessage().startsWith(QStringLiteral("Value not in the range")));
    // Still 0 although button 2 is chosen: a refused accept stores nothing, not even the valid
    // entries.
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().MeasureOfSpread, 0);
    // Show outliers off: nothing is validated and everything is stored.
    ControlOf<QCheckBox>(form, "ShowOutliersCheckBox")->click();
    ControlOf<QLineEdit>(form, "InterquartileCutoffEdit")->setText(QStringLiteral("123456789"));
    // Drops the range message from the first accept, so an empty list proves the second one raised
    // none.
    fake.messages.clear();
    form.accept();
    EXPECT_TRUE(fake.messages.isEmpty());
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().MeasureOfSpread, 2);
    EXPECT_FALSE(tavrel::app::Session::current().boxplotOptions().ShowOutliers);
    // Nine characters were entered and eight are kept. The 1000 refused before is now stored as it
    // stands.
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().InterquartileCutoff, "12345678");
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().SDCutoff, "1000");
    tavrel::app::Session::current().boxplotOptions() = saved;
}

TEST(SelectBoxForm, SearchIgnoresCaseAndReportsMisses) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    tavrel::app::TChildParams main;
    // The file name is needed for the lists to fill at all; see the next test.
    main.fileName = "main.qel";
    main.rowNames = {"XYZ", "ABC"};
    main.columnNames = {"Sp1"};
    TSelectBoxForm form(&main);
    form.accept();
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Nothing selected"));
    // Finds "ABC" at index 1, so blanks around the text are ignored as well as case.
    ControlOf<QLineEdit>(form, "FindRowEdit")->setText(QStringLiteral(" abc "));
    // click() has no effect on a disabled button, so the test enables it itself.
    ControlOf<QPushButton>(form, "FindRowButton")->setEnabled(true);
    ControlOf<QPushButton>(form, "FindRowButton")->click();
    EXPECT_TRUE(ControlOf<QListWidget>(form, "RowsListBox")->item(1)->isSelected());
    // "AB" is only the start of "ABC" and counts as a miss: the whole name has to match.
    ControlOf<QLineEdit>(form, "FindRowEdit")->setText(QStringLiteral("AB"));
    ControlOf<QPushButton>(form, "FindRowButton")->click();
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("AB not found"));
}

TEST(SelectBoxForm, ListsTheGivenMainMatrixOnlyWhenOneIsOpen) {
    tavrel::app::TChildParams main;
    main.rowNames = {"R1", "R2"};
    main.columnNames = {"C1"};
    // Names left over from a closed matrix are not listed.
    TSelectBoxForm closed(&main);
    EXPECT_EQ(ControlOf<QListWidget>(closed, "RowsListBox")->count(), 0);
    EXPECT_EQ(ControlOf<QListWidget>(closed, "ColsListBox")->count(), 0);
    // A null matrix is accepted and gives empty lists.
    TSelectBoxForm none(nullptr);
    EXPECT_EQ(ControlOf<QListWidget>(none, "RowsListBox")->count(), 0);
    main.fileName = "main.qel";
    TSelectBoxForm open(&main);
    // ASSERT, because item(1) returns null when the list is shorter and the next line would
    // dereference it.
    ASSERT_EQ(ControlOf<QListWidget>(open, "RowsListBox")->count(), 2);
    EXPECT_EQ(ControlOf<QListWidget>(open, "RowsListBox")->item(1)->text(), QStringLiteral("R2"));
    ASSERT_EQ(ControlOf<QListWidget>(open, "ColsListBox")->count(), 1);
    EXPECT_EQ(ControlOf<QListWidget>(open, "ColsListBox")->item(0)->text(), QStringLiteral("C1"));
}

TEST(DendrogramPages, OkStoresThePageCount) {
    // The dialog works on this variable by reference, so it must outlive the dialog; accept writes
    // the new value into it.
    std::int32_t count = 2;
    TDendrogramPages pages(count);
    EXPECT_EQ(ControlOf<QSpinBox>(pages, "PagesSpinEdit")->value(), 2);
    ControlOf<QSpinBox>(pages, "PagesSpinEdit")->setValue(4);
    // The suggestion changes the label only: the 4 in the spin box is what gets stored, not the
    // suggested 3.
    pages.suggestPages(3);
    EXPECT_EQ(ControlOf<QLabel>(pages, "PagesToPrintLabel")->text(),
              QStringLiteral("For this size dendrogram we suggest 3 page(s)"));
    pages.accept();
    EXPECT_EQ(count, 4);
}

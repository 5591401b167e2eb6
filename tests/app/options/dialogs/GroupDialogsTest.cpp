// The group-test dialogs driven offscreen: choosing the grouping and
// blocking variables, the incompatibility warning's wording, the exclusion
// grid with its group file, and the checks and stored values of the MRPP,
// MRBP, indicator species and PerMANOVA set-ups.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TBMRPPGroupVariableForm.h"
#include "options/TBMRPPGroupWeightForm.h"
#include "options/TCVarForm.h"
#include "options/TGroupCWarningForm.h"
#include "options/TIndicatorSetupForm.h"
#include "options/TMRPPGroupNumbersForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupWeightForm.h"
#include "options/TPerMANOVAForm.h"
#include "options/core/GroupingSelection.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// A matrix window that loads the given columns of numbers.
class ColumnsWindow : public SlotWindow {
  public:
    // One inner vector per column. ReadMatrix takes the row count from the first one, so the
    // others must be at least as long or the copy reads past their end.
    std::vector<std::vector<float>> columns;
    // Set to false to make ReadMatrix fail before it touches the singles, which is how a test
    // plays an unreadable matrix.
    bool readable = true;
    // Copies the columns into the row-wise singles: value r of column c goes to row(r)[c]. A false
    // return, from the flag or from a row that can't be allocated, is the failure the dialogs
    // react to.
    bool ReadMatrix(MatrixSingles& singles) override {
        if (!readable)
            return false;
        // With no columns there is no columns[0] to ask, so the row count falls back to 0 and the
        // loop below does nothing.
        const std::int64_t rows = columns.empty() ? 0 : static_cast<std::int64_t>(columns[0].size());
        singles.begin(SecondSlot, rows, static_cast<std::int64_t>(columns.size()));
        for (std::int64_t r = 0; r < rows; ++r) {
            // The row is allocated before row(r) is written. A failure part way ends the read with
            // the earlier rows already filled.
            if (!singles.allocateRow(r, ~0ull))
                return false;
            for (std::size_t c = 0; c < columns.size(); ++c)
                singles.row(r)[c] = columns[c][static_cast<std::size_t>(r)];
        }
        return true;
    }
};

// Shared set-up for the dialog tests. The forms work on the one current session, so state would
// leak from test to test. SetUp therefore puts options, grouping selection, singles and slot
// records back to a known start, and then describes a second matrix of three columns and four rows
// served by the ColumnsWindow member. Tests drive a form through its controls and accept(), queue
// the message box answers in the fake user interface, and then read the session or the group file.
class GroupDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tavrel::app::Session::current().options() = OptionValues::factory();
        tavrel::app::Session::current().groupingSelection() = GroupingSelection();
        tavrel::app::Session::current().theMatrixSingles().free();
        // Both records are emptied first, so the main slot ends up with no window and no columns,
        // and only the second matrix has any to offer.
        for (int slot : {MainSlot, SecondSlot}) {
            TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
            r.window = nullptr;
            r.columnNames.clear();
            r.columnTypes.clear();
        }
        TChildParams& second = tavrel::app::Session::current().slotTable().record(SecondSlot);
        // The record holds the bare address of a fixture member, so it is valid only while this
        // fixture lives. TearDown sets it back to null.
        second.window = &window;
        // Tests expect this text again as the first line of the group file and inside the read
        // error message. The file need not exist, because the values come from the window member.
        second.path = "/data/Env.qel";
        second.columnEntity = "Variable";
        // Names, types and window.columns are matched by position: index 1 is Site, of type Q,
        // with the values 2.7, 2.2, 3.9 and -1.5. Keep the three lists in the same order and of
        // the same length.
        second.columnNames = {"Elevation", "Site", "Grazing"};
        second.columnTypes = {"Q", "Q", "C"};
        // The Site values are fractional on purpose. Cut toward zero they become 2, 2, 3 and -1,
        // which gives three groups from four rows, one of them negative.
        window.columns = {{1, 2, 3, 4}, {2.7f, 2.2f, 3.9f, -1.5f}, {1, 2, 1, 2}};
        tavrel::app::Session::current().options().MRPPGroupingMatrix = 1;
    }
    // Runs before the fixture members are destroyed, so the session is not left pointing at a
    // window that no longer exists.
    void TearDown() override {
        tavrel::app::Session::current().theMatrixSingles().free();
        tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
    }
    // Joined with a plain slash, just as the tests build the folder argument for the exclusion
    // form, because the result is compared with GroupFilePath() as text.
    QString groupFile() const { return QString::fromStdString(work.path().string() + "/GROUPS2.TMP"); }
    std::string groupFileBytes() const { return readFileBytes(work.file("GROUPS2.TMP")); }

    testsupport::FakeUi ui;
    // Bound to the ui member by reference, so ui has to be declared above it: members are built in
    // this order and destroyed in reverse.
    platform::ScopedUi scoped{ui};
    // GoogleTest builds a new fixture object for every test, so each one has its own TempDir
    // object for the group file.
    testsupport::TempDir work;
    ColumnsWindow window;
};

// Follows one dialog through a refused OK and an accepted one, then a second dialog through
// Cancel. Name, type and column are stored together on acceptance, and a refusal leaves the stored
// name as it was.
TEST_F(GroupDialogsTest, GroupingVariableMustBeChosenAndLeavesItsTypeAndColumn) {
    tavrel::app::Session::current().options().MRPPVarName = "Gone";
    TMRPPGroupVariableForm form(tavrel::app::Session::current().groupingSelection(),
                                tavrel::app::Session::current().options(),
                                tavrel::app::Session::current().slotTable(), help::Mrpp);
    EXPECT_EQ(ControlOf<QLabel>(form, "MatrixLabel")->text(), "from Second Matrix");
    EXPECT_EQ(ControlOf<QLabel>(form, "ColLabel")->text(), "Variable");
    ASSERT_EQ(ControlOf<QListWidget>(form, "VariableListBox")->count(), 3);
    EXPECT_EQ(form.SelectedColumn(), -1) << "a stored name that is not a column selects nothing";

    // Queues the answer for the message box that accept() is about to raise. Ok returns to the
    // dialog for another try, while Cancel gives up the whole dialog, as the end of this test
    // shows.
    ui.buttonAnswers = {platform::Ok};
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "You selected 0 variables.\rYou must select exactly ONE variable.");
    // QDialog's result starts out as Rejected, so this shows that the form was not accepted, not
    // that it was closed.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isHidden() && form.result() == QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().MRPPVarName, "Gone");

    ControlOf<QListWidget>(form, "VariableListBox")->setCurrentRow(1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().MRPPVarName, "Site");
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().GroupingVarType, "Q");
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().GroupingVarColumn, 1);

    // Cancel in the box cancels the dialog.
    tavrel::app::Session::current().options().MRPPVarName = "Gone";
    // A fresh form is needed because the first one is already accepted. The name was set back to
    // one that matches no column, so nothing is selected again and OK raises the box.
    TMRPPGroupVariableForm again(tavrel::app::Session::current().groupingSelection(),
                                 tavrel::app::Session::current().options(),
                                 tavrel::app::Session::current().slotTable(), help::Mrpp);
    ui.buttonAnswers = {platform::Cancel};
    again.accept();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(tavrel::app::Session::current().options().MRPPVarName, "Gone");
}

// Filtering makes list row and matrix column differ: Grazing is row 0 of the list but column 2 of
// the matrix. The form has to report and store 2, since later steps use the number to find the
// column.
TEST_F(GroupDialogsTest, CategoricalDialogListsOnlyCategoricalColumnsWithTheirIndex) {
    tavrel::app::Session::current().options().MRPPVarName = "Grazing";
    TCVarForm form(tavrel::app::Session::current().groupingSelection(),
                   tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable(),
                   help::Mrpp);
    ASSERT_EQ(ControlOf<QListWidget>(form, "VariableListBox")->count(), 1);
    EXPECT_EQ(ControlOf<QListWidget>(form, "VariableListBox")->item(0)->text(), "Grazing");
    EXPECT_EQ(form.SelectedColumn(), 2);
    // No row is clicked first: the stored name Grazing has already selected its entry, so OK
    // succeeds at once.
    form.accept();
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().GroupingVarColumn, 2);
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().GroupingVarType, "C");
}

TEST_F(GroupDialogsTest, BlockingVariableMayNotBeTheGroupingVariable) {
    tavrel::app::Session::current().options().MRPPVarName = "Site";
    tavrel::app::Session::current().options().BMRPPVarName = "Site";
    // Both stored names are Site, so the form opens with the forbidden choice already selected and
    // the first OK is refused without any click.
    TBMRPPGroupVariableForm form(tavrel::app::Session::current().groupingSelection(),
                                 tavrel::app::Session::current().options(),
                                 tavrel::app::Session::current().slotTable(), help::BlockedMrpp);
    EXPECT_EQ(form.windowTitle(), "Blocking Variable");
    EXPECT_EQ(ControlOf<QLabel>(form, "VariableLabel")->text(), "BLOCKING");
    ui.buttonAnswers = {platform::Ok};
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "The grouping and blocking variable can not be the same.");
    EXPECT_NE(form.result(), QDialog::Accepted);
    ui.buttonAnswers = {platform::Cancel};
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);

    TBMRPPGroupVariableForm other(tavrel::app::Session::current().groupingSelection(),
                                  tavrel::app::Session::current().options(),
                                  tavrel::app::Session::current().slotTable(), help::BlockedMrpp);
    ControlOf<QListWidget>(other, "VariableListBox")->setCurrentRow(2);
    other.accept();
    EXPECT_EQ(other.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().BMRPPVarName, "Grazing");
    // The blocking dialog writes its variable's type into the same GroupingVarType field that the
    // grouping dialog uses, so the field describes whichever of the two was accepted last.
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().GroupingVarType, "C");
}

TEST_F(GroupDialogsTest, WarningNamesGroupsOrBlocks) {
    TGroupCWarningForm form(help::Mrpp);
    EXPECT_EQ(form.windowTitle(), "Incompatibility Warning");
    EXPECT_EQ(ControlOf<QLabel>(form, "GroupLabel1")->text(), "or cover classes) as the grouping");
    // Changes the labels of a form that is already built. Until this call it has the grouping
    // wording, so a caller that wants the blocking text must make the call before showing the
    // form.
    form.SetBlocking();
    EXPECT_EQ(ControlOf<QLabel>(form, "GroupLabel1")->text(), "or cover classes) as the blocking");
    EXPECT_EQ(ControlOf<QLabel>(form, "GroupLabel2")->text(), "to define blocks, those values are");
    EXPECT_EQ(ControlOf<QLabel>(form, "GroupLabel3")->text(), "determine block membership.");
}

TEST_F(GroupDialogsTest, ExclusionListsTruncatedGroupsAndWritesTheMarkedOnes) {
    tavrel::app::Session::current().options().MRPPVarName = "Site";
    // Stands in for an accepted grouping dialog, which would have stored this index. The exclusion
    // form takes its groups from this column, so name and index must both mean Site.
    tavrel::app::Session::current().groupingSelection().GroupingVarColumn = 1;
    tavrel::app::Session::current().options().MrppOptions.MRPPExclude = 1;
    // The constructor already reads the matrix and fills the grid, so rows can be checked without
    // showing the form. The folder is passed with its closing slash.
    TMRPPGroupNumbersForm form(
        tavrel::app::Session::current().groupingSelection(), tavrel::app::Session::current().options(),
        tavrel::app::Session::current().slotTable(), tavrel::app::Session::current().theMatrixSingles(),
        QString::fromStdString(work.path().string() + "/"), help::Mrpp);
    EXPECT_EQ(form.GroupFilePath(), groupFile());
    EXPECT_EQ(ControlOf<QLabel>(form, "GroupVarName")->text(), "Site");
    ASSERT_EQ(ControlOf<QTableWidget>(form, "GroupsStringGrid")->rowCount(), 3);
    // The grid is in ascending order, not in the order of the data, where -1.5 comes last. It also
    // shows cutting toward zero: -1.5 gives -1, where rounding down would give -2.
    EXPECT_EQ(ControlOf<QTableWidget>(form, "GroupsStringGrid")->item(0, 1)->text(), "-1");
    EXPECT_EQ(ControlOf<QTableWidget>(form, "GroupsStringGrid")->item(1, 1)->text(), "2");
    EXPECT_EQ(ControlOf<QTableWidget>(form, "GroupsStringGrid")->item(2, 1)->text(), "3");
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "ExcludeCheckBox")->isChecked());

    // Two of three marked: the file is written, then OK is refused.
    form.SetMark(0, true);
    // Rows 0 and 2 are groups -1 and 3, so only group 2 would remain, one short of the two that
    // must be included.
    form.SetMark(2, true);
    ui.buttonAnswers = {platform::Ok};
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "At least two groups must be included.");
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The file holds the matrix path, the variable name and then the marked groups in grid order,
    // each line ended by CR LF. It is written before the count is checked, so even a refused OK
    // replaces its contents.
    EXPECT_EQ(groupFileBytes(), "/data/Env.qel\r\nSite\r\n-1\r\n3\r\n");

    // None marked: refused too.
    form.SetAllMarks(false);
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "No groups are checked to exclude.");
    EXPECT_NE(form.result(), QDialog::Accepted);

    // One marked is accepted.
    ui.messages.clear();
    form.SetMark(2, true);
    form.accept();
    // The messages were cleared just before, so an empty list proves that this OK raised no box.
    // Groups -1 and 2 remain, which is just enough.
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Group -1 from the refused attempt is gone: the file is written anew each time, not added to.
    EXPECT_EQ(groupFileBytes(), "/data/Env.qel\r\nSite\r\n3\r\n");

    // The next showing marks group 3 again.
    TMRPPGroupNumbersForm next(
        tavrel::app::Session::current().groupingSelection(), tavrel::app::Session::current().options(),
        tavrel::app::Session::current().slotTable(), tavrel::app::Session::current().theMatrixSingles(),
        QString::fromStdString(work.path().string() + "/"), help::Mrpp);
    EXPECT_FALSE(next.Marked(0));
    EXPECT_FALSE(next.Marked(1));
    // The marks come from the file, which the new form reads while it is built. They apply here
    // because path and variable name both match the current matrix and grouping variable.
    EXPECT_TRUE(next.Marked(2));
}

TEST_F(GroupDialogsTest, ExclusionFileOfAnotherMatrixMarksNothingAndUncheckedOkLeavesItAlone) {
    tavrel::app::Session::current().options().MRPPVarName = "Site";
    tavrel::app::Session::current().groupingSelection().GroupingVarColumn = 1;
    // Only the path differs. Variable and group numbers would fit the grid, so if the path were
    // not compared, rows 0 and 2 would come up marked.
    const std::string other = "/data/Other.qel\r\nSite\r\n-1\r\n3\r\n";
    writeFileBytes(work.file("GROUPS2.TMP"), other);
    TMRPPGroupNumbersForm form(
        tavrel::app::Session::current().groupingSelection(), tavrel::app::Session::current().options(),
        tavrel::app::Session::current().slotTable(), tavrel::app::Session::current().theMatrixSingles(),
        QString::fromStdString(work.path().string() + "/"), help::Mrpp);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(form.Marked(row)) << row;
    ControlOf<QCheckBox>(form, "ExcludeCheckBox")->setChecked(false);
    // Set after the form was built, so the 0 expected below can only come from accept() storing
    // the cleared box.
    tavrel::app::Session::current().options().MrppOptions.MRPPExclude = 1;
    // With the box checked, this mark would make accept() rewrite the file for the current matrix.
    // With it cleared, the other matrix's file must survive byte for byte.
    form.SetMark(0, true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().MrppOptions.MRPPExclude, 0);
    EXPECT_EQ(groupFileBytes(), other);
}

TEST_F(GroupDialogsTest, ExclusionWarnsAtTheHundredAndFirstGroupAndCancelsWhenTheMatrixCannotBeRead) {
    tavrel::app::Session::current().options().MRPPVarName = "Site";
    tavrel::app::Session::current().groupingSelection().GroupingVarColumn = 1;
    std::vector<float> many;
    for (int v = 1; v <= 150; ++v)
        many.push_back(static_cast<float>(v));
    // The grouping column needs the 150 distinct values, but the row count comes from column 0, so
    // all three columns get the same long list.
    window.columns = {many, many, many};
    {
        TMRPPGroupNumbersForm form(
            tavrel::app::Session::current().groupingSelection(), tavrel::app::Session::current().options(),
            tavrel::app::Session::current().slotTable(), tavrel::app::Session::current().theMatrixSingles(),
            QString::fromStdString(work.path().string() + "/"), help::Mrpp);
        // The warning is raised while the form is being built. It does not stop the load: the
        // first 100 groups stay in the grid, so row 99 holds group 100 and the values 101 to 150
        // are left out.
        EXPECT_EQ(ui.lastMessage(), "Maximum number of groups is 100.Showing only first 100 found groups");
        EXPECT_EQ(ControlOf<QTableWidget>(form, "GroupsStringGrid")->rowCount(), 100);
        EXPECT_EQ(ControlOf<QTableWidget>(form, "GroupsStringGrid")->item(99, 1)->text(), "100");
    }
    // Empties the values loaded by the first form, so the next one starts without them and has to
    // ask the window, which now refuses.
    tavrel::app::Session::current().theMatrixSingles().free();
    window.readable = false;
    TMRPPGroupNumbersForm form(
        tavrel::app::Session::current().groupingSelection(), tavrel::app::Session::current().options(),
        tavrel::app::Session::current().slotTable(), tavrel::app::Session::current().theMatrixSingles(),
        QString::fromStdString(work.path().string() + "/"), help::Mrpp);
    EXPECT_EQ(ui.lastMessage(), "Error reading /data/Env.qel");
    EXPECT_TRUE(form.LoadFailed());
    // After a failed load even OK ends as Rejected, so a caller that looks only at the result
    // treats the failure as a cancelled dialog.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// The stored number is not the radio index: index 0 stands for 3 and index 1 for 7. The test saves
// index 1 as 7, then loads 3 as index 0 and saves it back as 3. Code that reads BMRPPDistance must
// expect 3 or 7, not 0 or 1.
TEST_F(GroupDialogsTest, MrbpHoldsItsTwoDistancesInTheElevenMeasureNumbering) {
    TBMRPPGroupWeightForm form(tavrel::app::Session::current().options());
    ControlOf<RadioGroup>(form, "DistanceRadioGroup")->setIndex(1);
    form.accept();
    EXPECT_EQ(tavrel::app::Session::current().options().BlockedMrppOptions.BMRPPDistance, 7);
    tavrel::app::Session::current().options().BlockedMrppOptions.BMRPPDistance = 3;
    TBMRPPGroupWeightForm again(tavrel::app::Session::current().options());
    EXPECT_EQ(ControlOf<RadioGroup>(again, "DistanceRadioGroup")->index(), 0);
    again.accept();
    EXPECT_EQ(tavrel::app::Session::current().options().BlockedMrppOptions.BMRPPDistance, 3);
}

// Unlike the blocked form, this one stores the radio indexes unchanged, 3 as 3, and each checked
// box as 1.
TEST_F(GroupDialogsTest, MrppStoresItsChoices) {
    TMRPPGroupWeightForm form(tavrel::app::Session::current().options(),
                              tavrel::app::Session::current().slotTable());
    ControlOf<RadioGroup>(form, "DistanceRadioGroup")->setIndex(3);
    ControlOf<RadioGroup>(form, "OptionRadioGroup")->setIndex(3);
    ControlOf<QCheckBox>(form, "ExcludeCheckBox")->setChecked(true);
    ControlOf<QCheckBox>(form, "PairwiseCheckBox")->setChecked(true);
    ControlOf<QCheckBox>(form, "TransformCheckBox")->setChecked(true);
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const TMrppOptions& o = tavrel::app::Session::current().options().MrppOptions;
    EXPECT_EQ(o.MRPPDistance, 3);
    EXPECT_EQ(o.MRPPWeight, 3);
    EXPECT_EQ(o.MRPPExclude, 1);
    EXPECT_EQ(o.MRPPPairwise, 1);
    EXPECT_EQ(o.MRPPTransform, 1);
}

TEST_F(GroupDialogsTest, IndicatorGroupSizeIsCheckedOnlyForAManualPhiCoefficient) {
    TIndicatorSetupForm form(tavrel::app::Session::current().options(), '.');
    // A click in a radio group applies the rules; setting the index does not.
    ControlOf<RadioGroup>(form, "AnalysisRadioGroup")->setIndex(1);
    ControlOf<RadioGroup>(form, "GroupSizeRadioGroup")->setIndex(1);
    // Called by hand because setIndex() does not trigger it. Without the call the size field would
    // not yet reflect the two choices made above.
    form.ApplyEnableRules();
    EXPECT_TRUE(ControlOf<QLineEdit>(form, "GroupSizeEdit")->isEnabled());
    ControlOf<QLineEdit>(form, "GroupSizeEdit")->setText("1.5");
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // Still the factory value although index 1 is chosen: the size is checked before anything is
    // stored, so a refused OK leaves the options alone.
    EXPECT_EQ(tavrel::app::Session::current().options().IndicatorOptions.IndicatorAnalysis, 0);
    ControlOf<QLineEdit>(form, "GroupSizeEdit")->setText("0.25");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().IndicatorOptions.IndicatorAnalysis, 1);
    EXPECT_EQ(tavrel::app::Session::current().options().IndicatorOptions.IndicatorGroupSize, "0.25");

    // Blocked: only the indicator values, the size not checked.
    tavrel::app::Session::current().options().IndicatorOptions.IndicatorGroupSize = "1.5";
    TIndicatorSetupForm blocked(tavrel::app::Session::current().options(), '.');
    // The options now hold analysis 1 and the size 1.5 that was refused above. SetBlocked() turns
    // both controls off, so accept() passes over the size and stores analysis 0 in place of the 1.
    blocked.SetBlocked();
    EXPECT_EQ(blocked.windowTitle(), "Blocked Indicator Species Analysis Setup");
    EXPECT_FALSE(ControlOf<RadioGroup>(blocked, "AnalysisRadioGroup")->isEnabled());
    EXPECT_FALSE(ControlOf<QLineEdit>(blocked, "GroupSizeEdit")->isEnabled());
    blocked.accept();
    EXPECT_EQ(blocked.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().IndicatorOptions.IndicatorAnalysis, 0);
}

TEST_F(GroupDialogsTest, PerManovaFactorsMustBeChosenAndDiffer) {
    // A reference into the session's options, the same object the forms are given, so the later
    // checks on o see what accept() stored.
    TPerMANOVAOptions& o = tavrel::app::Session::current().options().PerMANOVAOptions;
    o.PerMANOVAFactor1 = "Grazing";
    o.PerMANOVAFactor2 = "";
    o.PerMANOVADesign = 1;
    TPerMANOVAForm form(tavrel::app::Session::current().groupingSelection(),
                        tavrel::app::Session::current().options(),
                        tavrel::app::Session::current().slotTable());
    // The label is already filled in when the form is built. A factor without a selected column
    // appears under a general name, here [Factor Two].
    EXPECT_EQ(ControlOf<QLabel>(form, "DesignLabel")->text(),
              "Replicates within [Grazing] and [Factor Two] as grouping variables.");
    ui.buttonAnswers = {platform::Ok};
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "Nothing selected.  Select one item in list.");
    EXPECT_NE(form.result(), QDialog::Accepted);

    // Row 2 is Grazing, the column already chosen as the first factor, so the complaint changes
    // from a missing choice to an equal one.
    ControlOf<QListWidget>(form, "Factor2VariableListBox")->setCurrentRow(2);
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "Variables can't be the same.");
    EXPECT_NE(form.result(), QDialog::Accepted);

    ControlOf<QListWidget>(form, "Factor2VariableListBox")->setCurrentRow(1);
    ControlOf<RadioGroup>(form, "DesignRadioGroup")->setIndex(4);
    // Needed after setIndex() to bring the label in line with the new design. In design 4 the
    // first factor supplies the blocks and the second is the grouping variable.
    form.UpdateDesign();
    EXPECT_EQ(ControlOf<QLabel>(form, "DesignLabel")->text(),
              "Blocks are [Grazing], fixed factor [Site] is grouping variable.");
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // Both lists show every column, so row and matrix column agree here: Grazing is 2 and Site is
    // 1.
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().GroupingVarColumn, 2);
    EXPECT_EQ(tavrel::app::Session::current().groupingSelection().SecondFactorColumn, 1);
    EXPECT_EQ(o.PerMANOVAFactor2, "Site");
    EXPECT_EQ(o.PerMANOVADesign, 4);

    // One way: the second list is off and its name is kept as it was.
    TPerMANOVAForm oneWay(tavrel::app::Session::current().groupingSelection(),
                          tavrel::app::Session::current().options(),
                          tavrel::app::Session::current().slotTable());
    ControlOf<RadioGroup>(oneWay, "DesignRadioGroup")->setIndex(0);
    // Switches the second list off for design 0. Accepting then stores the new first factor but
    // leaves PerMANOVAFactor2 as Site, so the name is still there if a two-factor design is picked
    // later.
    oneWay.UpdateDesign();
    EXPECT_FALSE(ControlOf<QListWidget>(oneWay, "Factor2VariableListBox")->isEnabled());
    ControlOf<QListWidget>(oneWay, "Factor1VariableListBox")->setCurrentRow(0);
    oneWay.accept();
    EXPECT_EQ(o.PerMANOVAFactor1, "Elevation");
    EXPECT_EQ(o.PerMANOVAFactor2, "Site");
}

} // namespace

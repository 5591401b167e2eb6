// Set-ups of outside modules driven offscreen: which matrix's distance item
// the write-distance-matrix set-up fills and what a matrix-file spreadsheet
// forces; what categorical traits leave of the functional diversity set-up;
// the checks of the row/column summary, outlier and species-area set-ups.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "options/AnalysisCommandsHost.h"
#include "matrix/core/SlotWindow.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TFunctionalDiversityForm.h"
#include "options/TOutliersForm.h"
#include "options/TRowColsForm.h"
#include "options/TSpeciesSetupForm.h"
#include "options/TWriteDistanceMatrixSetupForm.h"

#include "FakeUi.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tavrel::app;

namespace {

// Tests the outside-module set-ups by filling named controls, calling accept() and reading back
// the result, the messages and the session's options. The empty window type exists so that a slot
// record can point at something: a non-null window stands for an open matrix. The fixture gives
// three slots such a window and three quantitative columns, and a test changes types, windows or
// options before building the form that should react to them. The pointers are cleared again after
// each test, as the session outlives the fixture.
struct OutsideModuleWindow : SlotWindow {};

class OutsideModuleDialogsTest : public ::testing::Test {
  protected:
    // Resets the options and gives the three slots the same plain state, so a test needs to set
    // only what differs.
    void SetUp() override {
        tavrel::app::Session::current().options() = OptionValues::factory();
        for (int slot : {MainSlot, SecondSlot, TraitsSlot}) {
            TChildParams& s = tavrel::app::Session::current().slotTable().record(slot);
            // The slot number is used directly as the array index, so MainSlot, SecondSlot and
            // TraitsSlot must lie between 0 and 2. Another slot would need a larger array.
            s.window = &windows[slot];
            s.columnTypes.assign(3, "Q");
        }
    }
    // Runs before the fixture's members are destroyed. Without it the session's slot table would
    // keep pointers to windows that no longer exist, and a later test could follow them.
    void TearDown() override {
        for (int slot : {MainSlot, SecondSlot, TraitsSlot})
            tavrel::app::Session::current().slotTable().record(slot).window = nullptr;
    }

    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    AnalysisCommandsHost host;
    OutsideModuleWindow windows[3];
};

TEST_F(OutsideModuleDialogsTest, ResultFileNeedsNoSpreadsheetAndTheSecondMatrixHasItsOwnMeasure) {
    TDistanceMeasureOptions& d = tavrel::app::Session::current().options().DistanceMeasureOptions;
    // Three different values show which one the form uses. It opens at 2, the second matrix's
    // measure, and accept() must change that one to 9 while 1 and 3 stay.
    d = {1, 2, 3};
    TWriteDistanceMatrixSetupForm form(tavrel::app::Session::current().options(),
                                       tavrel::app::Session::current().slotTable(), host, SecondSlot);
    EXPECT_EQ(form.windowTitle(), "Write Distance Second Matrix");
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "TraitWeightCheckBox")->isHidden());
    EXPECT_TRUE(ControlOf<QGroupBox>(form, "TraitWeightsFileGroupBox")->isHidden());
    EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), 2);
    ControlOf<RadioGroup>(form, "WriteToRadioGroup")->setIndex(0);
    // Called directly so that the enable rules run on the new target. With the result file chosen,
    // the spreadsheet group goes off and accept() asks for no file name.
    form.ControlClick();
    EXPECT_FALSE(ControlOf<QGroupBox>(form, "SpreadSheetMatrixGroupBox")->isEnabled());
    ControlOf<RadioGroup>(form, "DistanceRadioGroup")->setIndex(9);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(d.Main, 1);
    EXPECT_EQ(d.Second, 9);
    EXPECT_EQ(d.Traits, 3);
}

// Choosing a .qel file as the spreadsheet overrides the layout controls: header rows are forced
// on, the format goes back to index 0, and these controls are locked along with the list format.
TEST_F(OutsideModuleDialogsTest, AMatrixFileSpreadsheetHoldsTheFullMatrixWithHeaderRows) {
    TWriteDistanceMatrixSetupForm form(tavrel::app::Session::current().options(),
                                       tavrel::app::Session::current().slotTable(), host, TraitsSlot);
    EXPECT_EQ(form.helpContext(), help::TraitDistances);
    ControlOf<RadioGroup>(form, "WriteToRadioGroup")->setIndex(1);
    ControlOf<RadioGroup>(form, "DistanceMatrixFormatRadioGroup")->setIndex(2);
    // Header off and format 2 are set on purpose to the opposite of what the file type demands, so
    // the checks after Pick() prove a change and not a starting value.
    ControlOf<QCheckBox>(form, "IncludeTavrelHeaderRowsCheckBox")->setChecked(false);
    ControlOf<FileChoice>(form, "SpreadSheetMatrix")->Pick("/data/distances.qel");
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "IncludeTavrelHeaderRowsCheckBox")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "IncludeTavrelHeaderRowsCheckBox")->isEnabled());
    EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceMatrixFormatRadioGroup")->index(), 0);
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "DistanceMatrixFormatRadioGroup")->isEnabled());
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "ListFormatRadioGroup")->isEnabled());

    // Weights switched on without a file are refused after the rest is kept.
    ControlOf<QCheckBox>(form, "TraitWeightCheckBox")->setChecked(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Traits weight file is blank");
    // The same form is accepted again, so the earlier choices must have survived the refusal for
    // the stored values below to be right.
    ControlOf<FileChoice>(form, "TraitWeights")->Pick("/data/weights.csv");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const OptionValues& ov = tavrel::app::Session::current().options();
    EXPECT_EQ(ov.DistanceMatrixOptions.SpreadsheetFileType, 0);
    EXPECT_EQ(ov.DistanceMatrixOptions.IncludeTavrelHeader, 1);
    // One picked path is stored in two options, WriteSpreadsheetFile and Filename, and both must
    // agree.
    EXPECT_EQ(ov.WriteSpreadsheetFile, "/data/distances.qel");
    EXPECT_EQ(ov.Filename, "/data/distances.qel");
    EXPECT_EQ(ov.Trait, "/data/weights.csv");
    EXPECT_EQ(ov.Weight, 1);
}

// One C column among the traits is enough to rule out button 0 in both radio groups. The options
// are set to 0 beforehand, so the form has to move each choice to 1 by itself.
TEST_F(OutsideModuleDialogsTest, CategoricalTraitsAllowOnlyGowerAndPrincipalCoordinates) {
    tavrel::app::Session::current().slotTable().record(TraitsSlot).columnTypes = {"Q", "C", "Q"};
    tavrel::app::Session::current().options().FunctionalDiversityOptions.TraitsDMeas = 0;
    tavrel::app::Session::current().options().FunctionalDiversityOptions.FDisPCoA = 0;
    TFunctionalDiversityForm form(tavrel::app::Session::current().options(),
                                  tavrel::app::Session::current().slotTable(), host);
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "TraitsDMeasureRadioGroup")->button(0)->isEnabled());
    EXPECT_EQ(ControlOf<RadioGroup>(form, "TraitsDMeasureRadioGroup")->index(), 1);
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "FuncDivStandRadioGroup")->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "DoBasicDivCheckBox")->isEnabled());
    EXPECT_FALSE(ControlOf<FileChoice>(form, "ListCWM")->checkBox()->isEnabled());
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "FDisPCoARadioGroup")->button(0)->isEnabled());
    EXPECT_EQ(ControlOf<RadioGroup>(form, "FDisPCoARadioGroup")->index(), 1);
    // The defaults button must respect the restriction too and not bring back the disabled choice.
    form.defaultsButton()->click();
    EXPECT_EQ(ControlOf<RadioGroup>(form, "TraitsDMeasureRadioGroup")->index(), 1);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().FunctionalDiversityOptions.TraitsDMeas, 1);
    EXPECT_EQ(tavrel::app::Session::current().options().FunctionalDiversityOptions.FDisPCoA, 1);
    EXPECT_EQ(tavrel::app::Session::current().options().FunctionalDiversityOptions.NonEuclidAdj, 1);
}

TEST_F(OutsideModuleDialogsTest, OutlierCutoffAndSpeciesAreaChecks) {
    TOutliersForm outliers(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), '.');
    // Just below the lower limit and refused; 0.001 itself passes, so the limit is inclusive. The
    // cutoff is stored as the text typed.
    ControlOf<QLineEdit>(outliers, "CutoffEdit")->setText(QStringLiteral("0.0005"));
    outliers.accept();
    EXPECT_EQ(outliers.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Value not in the range\r\r0.001 to 100");
    ControlOf<QLineEdit>(outliers, "CutoffEdit")->setText(QStringLiteral("0.001"));
    outliers.accept();
    EXPECT_EQ(outliers.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().OutlierOptions.Cutoff, "0.001");

    // Without replacement the replicates entry is off; emptied, it keeps the
    // stored count so that the options file still carries one.
    tavrel::app::Session::current().options().SpeciesAreaOptions.Replicates = "500";
    TSpeciesSetupForm species(tavrel::app::Session::current().options(),
                              tavrel::app::Session::current().slotTable());
    ControlOf<RadioGroup>(species, "ResamplingMethodRadioGroup")->setIndex(0);
    // An empty count is acceptable here because method 0 switches the entry off. accept() then
    // leaves the stored 500 in place instead of overwriting it with an empty text.
    ControlOf<QLineEdit>(species, "ReplicatesPerSample")->setText(QString());
    // The index change reaches the enable rules only by a click.
    ControlOf<RadioGroup>(species, "ResamplingMethodRadioGroup")->indexChanged(0);
    EXPECT_FALSE(ControlOf<QLineEdit>(species, "ReplicatesPerSample")->isEnabled());
    species.accept();
    EXPECT_EQ(species.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().SpeciesAreaOptions.ResamplingMethod, 0);
    EXPECT_EQ(tavrel::app::Session::current().options().SpeciesAreaOptions.Replicates, "500");

    // A categorical column refuses Relative Sorensen even without curves.
    tavrel::app::Session::current().slotTable().record(MainSlot).columnTypes = {"Q", "C", "Q"};
    TSpeciesSetupForm categorical(tavrel::app::Session::current().options(),
                                  tavrel::app::Session::current().slotTable());
    ControlOf<QCheckBox>(categorical, "IncludeDistanceCurvesCheckBox")->setChecked(false);
    ControlOf<RadioGroup>(categorical, "DistanceRadioGroup")->setIndex(1);
    // Earlier steps have left messages behind. Clearing them ensures that the last check sees one
    // raised by this accept().
    ui.messages.clear();
    categorical.accept();
    EXPECT_EQ(categorical.result(), QDialog::Rejected);
    EXPECT_FALSE(ui.messages.isEmpty());
}

// Two conditions are tested in turn. With no second matrix window the check box is disabled and
// the rest of the dialog still works; with one, the break down also needs a C column.
TEST_F(OutsideModuleDialogsTest, RowColumnBreakDownNeedsACategoricalSecondMatrixColumn) {
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
    tavrel::app::Session::current().options().SummaryBreakDown = 0;
    {
        TRowColsForm alone(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable());
        EXPECT_FALSE(ControlOf<QCheckBox>(alone, "BreakDownCheckbox")->isEnabled());
        ControlOf<RadioGroup>(alone, "RowColOptionRadioGroup")->setIndex(2);
        alone.accept();
        EXPECT_EQ(alone.result(), QDialog::Accepted);
        EXPECT_EQ(tavrel::app::Session::current().options().RowColOption, 2);
        EXPECT_EQ(tavrel::app::Session::current().options().SummaryBreakDown, 0);
    }
    // The second matrix is back but its columns are all Q, so the box can be checked while
    // accept() refuses.
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = &windows[SecondSlot];
    TRowColsForm form(tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable());
    ControlOf<QCheckBox>(form, "BreakDownCheckbox")->setChecked(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Break down by grouping variable from second matrix \rrequires at least one "
                                "categorical variable.\r\rIf you wish to do this, then convert to C "
                                "variables\rwith Modify Data | Quantitative To Categorical.");
    // The types change while the form is open, and the same form then accepts. The check therefore
    // reads the slot table at each accept(), not a copy taken at construction.
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes = {"C", "Q", "Q"};
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().SummaryBreakDown, 1);
}

} // namespace

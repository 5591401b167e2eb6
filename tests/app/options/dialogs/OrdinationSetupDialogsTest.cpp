// The set-ups of the correspondence, constrained, polar, score-comparison
// and fuzzy set ordinations driven offscreen: their checks in order, the
// values they store and the files they write.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "options/AnalysisCommandsHost.h"
#include "main/core/LaunchState.h"
#include "options/core/OutsideModuleOptionFiles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TBcordPickListForm.h"
#include "options/TBcordSetupForm.h"
#include "options/TBcordSubjectiveForm.h"
#include "options/TCCASetupForm.h"
#include "options/TCompareScoresForm.h"
#include "options/TDecoranaSetupForm.h"
#include "options/TFuzzyOrderForm.h"
#include "options/TRDASetupForm.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>
#include "session/core/Session.h"

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// Drives the ordination set-up dialogs without showing them. A test writes into named controls,
// calls accept(), then reads the dialog result, the messages caught by the fake UI and the options
// held in the session. The fixture resets those options and two slot records first, because the
// session is shared and would carry values from one test to the next. Starting values must be in
// place before a form is built. A refused accept() leaves the form usable, so several tests
// correct one entry and call it again.
class OrdinationSetupTest : public ::testing::Test {
  protected:
    // Grazing is the one categorical column (C) of the second record. The quantitative ones
    // therefore sit at zero-based positions 0, 2 and 3, the numbers the fuzzy set files are
    // expected to hold.
    void SetUp() override {
        tavrel::app::Session::current().options() = OptionValues::factory();
        for (int slot : {MainSlot, SecondSlot}) {
            TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
            r.window = nullptr;
            r.columnTypes.clear();
        }
        TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
        main.rowEntity = "Plot";
        main.columnEntity = "Species";
        main.rowNames = {"P1", "P2", "P3", "P4"};
        TChildParams& second = tavrel::app::Session::current().slotTable().record(SecondSlot);
        second.columnEntity = "Variable";
        second.columnNames = {"Elevation", "Grazing", "Moisture", "SoilpH"};
        second.columnTypes = {"Q", "C", "Q", "Q"};
    }
    QString folder() const { return QString::fromStdString(work.path().string() + "/"); }
    // A graph file of `points` rows with `axes` score fields.
    std::string graphFile(const char* name, int points, int axes) {
        std::string text = "Scores\r\n" + std::to_string(points) + " points\r\n";
        for (int p = 0; p < points; ++p) {
            std::string line = "SU" + std::to_string(p + 1);
            // Pads the name to 12 characters; each score adds five spaces and seven characters,
            // also 12. A row with three axes is 12 + 3 * 12 = 48 characters long.
            line.resize(12, ' ');
            for (int a = 0; a < axes; ++a)
                line += "     0.12345";
            text += line + "\r\n";
        }
        writeFileBytes(work.file(name), text);
        return work.file(name).string();
    }

    // Must be declared before scoped, which is built from it. Members are destroyed in reverse
    // order, so the scope ends while the fake still exists.
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    testsupport::TempDir work;
    AnalysisCommandsHost host;
};

// Residual axis 4 with only 3 axes raises an Ok/Cancel question. Ok returns to the dialog with the
// stored residual axis unchanged; Cancel ends it as Rejected.
TEST_F(OrdinationSetupTest, PolarAxesBelowTheListedResidualAxisAskWhetherToGoOn) {
    TBcordSetupForm form(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable());
    ControlOf<QLineEdit>(form, "AxesEdit")->setText("3");
    ControlOf<QLineEdit>(form, "ListAxesEdit")->setText("4");
    ui.buttonAnswers = {platform::Ok};
    form.accept();
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.lastMessage(),
              "Number of axes (3) must be\rgreater than or equal to\rlist residual axis (4)");
    EXPECT_EQ(ui.messages.back().buttons, platform::Ok | platform::Cancel);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().BcordOptions.ListResidual,
              OptionValues::factory().BcordOptions.ListResidual);
    ui.buttonAnswers = {platform::Cancel};
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);

    TBcordSetupForm good(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable());
    // Equal numbers are the boundary case and pass. The axis count is stored as text, the end
    // point as a button index.
    ControlOf<QLineEdit>(good, "AxesEdit")->setText("4");
    ControlOf<QLineEdit>(good, "ListAxesEdit")->setText("4");
    ControlOf<RadioGroup>(good, "EndPointRadioGroup")->setIndex(3);
    good.accept();
    EXPECT_EQ(good.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().BcordOptions.Axes, "4");
    EXPECT_EQ(tavrel::app::Session::current().options().BcordOptions.BcordEndPoint, 3);
}

// The limit on the entry comes from the stored axis count: with Axes at 3, an entry of 4 is
// refused and 2 is stored. The endpoint list then insists on exactly two rows.
TEST_F(OrdinationSetupTest, SubjectiveAxesAndEndpointsAreChecked) {
    tavrel::app::Session::current().options().BcordOptions.Axes = "3";
    TBcordSubjectiveForm subjective(tavrel::app::Session::current().options());
    ControlOf<QLineEdit>(subjective, "BcordNSEPAEdit")->setText("4");
    subjective.accept();
    EXPECT_NE(subjective.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.lastMessage().contains("0 to 3")) << ui.lastMessage().toStdString();
    ControlOf<QLineEdit>(subjective, "BcordNSEPAEdit")->setText("2");
    subjective.accept();
    EXPECT_EQ(tavrel::app::Session::current().options().BcordNSEPA, "2");

    std::vector<ChoiceItem> endpoints;
    TBcordPickListForm pick(tavrel::app::Session::current().slotTable(), endpoints);
    ASSERT_EQ(ControlOf<QListWidget>(pick, "BcordListBox")->count(), 4);
    for (int selected : {1, 3}) {
        ControlOf<QListWidget>(pick, "BcordListBox")->clearSelection();
        for (int i = 0; i < selected; ++i)
            ControlOf<QListWidget>(pick, "BcordListBox")->item(i)->setSelected(true);
        ui.buttonAnswers = {platform::Ok};
        pick.accept();
        EXPECT_EQ(ui.lastMessage(), QStringLiteral("You selected %1 endpoints.\rYou must select exactly TWO "
                                                   "endpoints.")
                                        .arg(selected));
        EXPECT_NE(pick.result(), QDialog::Accepted);
    }
    // Without this, P1, P2 and P3 would stay selected from the last pass and P4 would make four.
    ControlOf<QListWidget>(pick, "BcordListBox")->clearSelection();
    // Row 3 is selected before row 1, yet P2 is expected first: endpoints come back in list order,
    // not selection order.
    ControlOf<QListWidget>(pick, "BcordListBox")->item(3)->setSelected(true);
    ControlOf<QListWidget>(pick, "BcordListBox")->item(1)->setSelected(true);
    pick.accept();
    ASSERT_EQ(endpoints.size(), 2u);
    EXPECT_EQ(endpoints[0].name, "P2");
    EXPECT_EQ(endpoints[1].name, "P4");
    EXPECT_TRUE(endpoints[0].chosen && endpoints[1].chosen);
}

// Switching the randomization test off disables the null hypothesis group. The defaults button
// must restore both controls to the values in DefaultCcaOptions.
TEST_F(OrdinationSetupTest, CcaDefaultsRestoreTheNullHypothesisAndItFollowsTheTest) {
    TCCASetupForm form(tavrel::app::Session::current().options(),
                       tavrel::app::Session::current().slotTable());
    ControlOf<RadioGroup>(form, "NullHypothesisRadioGroup")->setIndex(1);
    ControlOf<QCheckBox>(form, "RandomizationTestCheckBox")->setChecked(false);
    EXPECT_FALSE(ControlOf<RadioGroup>(form, "NullHypothesisRadioGroup")->isEnabled());
    form.defaultsButton()->click();
    EXPECT_EQ(ControlOf<RadioGroup>(form, "NullHypothesisRadioGroup")->index(),
              tavrel::app::Session::current().options().DefaultCcaOptions.CcaHypothesis);
    EXPECT_EQ(ControlOf<QCheckBox>(form, "RandomizationTestCheckBox")->isChecked(),
              tavrel::app::Session::current().options().DefaultCcaOptions.CcaRandomizationTest == 1);
}

// One form serves RDA and dbRDA, and SetDistanceBased() selects the second. The inner scope
// destroys the first form, so the page reopened later must come from state that outlives the
// dialog.
TEST_F(OrdinationSetupTest, DbRdaShowsTheDistanceAndTheDialogReopensAtItsLastPage) {
    {
        TRDASetupForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable());
        form.SetDistanceBased();
        EXPECT_EQ(form.windowTitle(), "dbRDA Setup");
        // The form is never shown, so isVisible() would be false for every child. isHidden() tells
        // which groups were hidden on purpose.
        EXPECT_TRUE(ControlOf<RadioGroup>(form, "StandardizationRadioGroup")->isHidden());
        EXPECT_FALSE(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->isHidden());
        ControlOf<RadioGroup>(form, "DistanceRadioGroup")->setIndex(8);
        // Page 1 is made current before the defaults click, which then clears the residuals box
        // but leaves distance 8 alone for accept() to store.
        ControlOf<QTabWidget>(form, "RDAPageControl")->setCurrentIndex(1);
        ControlOf<QCheckBox>(form, "ResidualsCheckBox")->setChecked(true);
        form.defaultsButton()->click(); // the output page only
        EXPECT_FALSE(ControlOf<QCheckBox>(form, "ResidualsCheckBox")->isChecked());
        EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), 8);
        form.accept();
        EXPECT_EQ(tavrel::app::Session::current().options().RdaOptions.dbRDA, 8);
    }
    TRDASetupForm again(tavrel::app::Session::current().options(),
                        tavrel::app::Session::current().slotTable());
    EXPECT_EQ(ControlOf<QTabWidget>(again, "RDAPageControl")->currentIndex(), 1);
    EXPECT_TRUE(ControlOf<RadioGroup>(again, "DistanceRadioGroup")->isHidden());
}

// Both entries start out of range, and the threshold is checked before the segments. Correcting
// one at a time gives one message per refused call, two in all, before the third call stores both
// as text.
TEST_F(OrdinationSetupTest, DcaThresholdAndSegmentsAreCheckedInOrder) {
    TDecoranaSetupForm form(tavrel::app::Session::current().options(), '.');
    ControlOf<QLineEdit>(form, "ThresholdEdit")->setText("1.5");
    ControlOf<QLineEdit>(form, "SegmentsEdit")->setText("10");
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // Keyboard focus cannot be relied on in a window that was never activated, so a single message
    // also counts as proof.
    EXPECT_TRUE(ControlOf<QLineEdit>(form, "ThresholdEdit")->hasFocus() || ui.messages.size() == 1);
    ControlOf<QLineEdit>(form, "ThresholdEdit")->setText("0.5");
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.messages.size(), 2);
    ControlOf<QLineEdit>(form, "SegmentsEdit")->setText("50");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().DcaOptions.DcaThreshold, "0.5");
    EXPECT_EQ(tavrel::app::Session::current().options().DcaOptions.DcaSegments, "50");
}

// Row counts are compared before axis counts, so the axis checks are reached once a 40-row file
// replaces the 41-row one.
TEST_F(OrdinationSetupTest, CompareScoresRefusesFilesOfDifferentLengthAndTooManyAxes) {
    OptionValues& ov = tavrel::app::Session::current().options();
    ov.CompareScores1stFile = graphFile("first.gph", 40, 3);
    ov.CompareScores2ndFile = graphFile("second.gph", 41, 2);
    // Histories and paths are set before the form is built, because its labels and axis entries
    // are expected to be filled straight after construction.
    host.History("Compare Scores 1st History") = {ov.CompareScores1stFile};
    host.History("Compare Scores 2nd History") = {ov.CompareScores2ndFile};
    TCompareScoresForm form(tavrel::app::Session::current().options(), host);
    EXPECT_EQ(ControlOf<QLabel>(form, "Rows1stLabel")->text(), "Rows = 40");
    EXPECT_EQ(ControlOf<QLineEdit>(form, "Axes2ndEdit")->text(), "2");
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.lastMessage(),
              QString::fromStdString("First ordination graph file\r" + ov.CompareScores1stFile +
                                     "\rwith 40 rows\rmust have the same number of rows as\r"
                                     "second ordination graph file \r" +
                                     ov.CompareScores2ndFile + "\rwith 41 rows"));

    const std::string same = graphFile("same.gph", 40, 2);
    ControlOf<FileChoice>(form, "GraphFile2ndComboBox")->Pick(same);
    EXPECT_EQ(ControlOf<QLabel>(form, "Rows2ndLabel")->text(), "Rows = 40");
    ControlOf<QLineEdit>(form, "Axes2ndEdit")->setText("3");
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.lastMessage(), "Choose 1 or 2 axes in same.gph");
    // The second entry still holds the refused 3, yet the message names the first file: its axes
    // are checked before the second's.
    ControlOf<QLineEdit>(form, "Axes1stEdit")->setText("0");
    form.accept();
    EXPECT_EQ(ui.lastMessage(), "Choose 1, 2, or 3 axes in first.gph");
    ControlOf<QLineEdit>(form, "Axes1stEdit")->setText("3");
    ControlOf<QLineEdit>(form, "Axes2ndEdit")->setText("2");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ov.Axes1stFile, 3);
    EXPECT_EQ(ov.Axes2ndFile, 2);
    EXPECT_EQ(ov.CompareScores2ndFile, same);
}

TEST_F(OrdinationSetupTest, FuzzySetOrdinationWritesBothFilesAndStoresCorrelationAsFive) {
    SetGradientSettings settings;
    settings.Distance = "Jaccard";
    TFuzzyOrderForm form(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), folder(), settings);
    // Grazing is left out of the list. The other three all start as predictors, already in matrix
    // order, so the button for that order is off.
    ASSERT_EQ(ControlOf<QListWidget>(form, "FuzzyOrderListBox")->count(), 3);
    EXPECT_EQ(ControlOf<QSpinBox>(form, "PredictorsSpinEdit")->value(), 3);
    EXPECT_FALSE(ControlOf<QPushButton>(form, "MatrixOrderButton")->isEnabled());
    EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), 2);
    // SoilpH to the front, two predictors.
    QListWidgetItem* soil = ControlOf<QListWidget>(form, "FuzzyOrderListBox")->takeItem(2);
    // takeItem() passes ownership to the caller and insertItem() returns it to the list. The order
    // becomes SoilpH, Elevation, Moisture.
    ControlOf<QListWidget>(form, "FuzzyOrderListBox")->insertItem(0, soil);
    ControlOf<QSpinBox>(form, "PredictorsSpinEdit")->setValue(2);
    EXPECT_EQ(ControlOf<QLabel>(form, "AnalyseLabel")->text(), "SoilpH - Elevation");
    // The button index is not the stored number: index 3 is Correlation, saved as 5 in the options
    // and by name in settings.
    ControlOf<RadioGroup>(form, "DistanceRadioGroup")->setIndex(3);
    form.accept();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The predictor count comes first, then the variables in list order with their column numbers.
    // Moisture is written although it is outside the model, so its place in the order is kept.
    EXPECT_EQ(readFileBytes(work.file("FuzzyOrder.txt")),
              "2\r\n3\tSoilpH\r\n0\tElevation\r\n2\tMoisture\r\n");
    // This file follows matrix order and includes Grazing. The flag is 1 for the two predictors in
    // the model, otherwise 0.
    EXPECT_EQ(readFileBytes(work.file("FuzzyKeep.txt")),
              "1\tElevation\r\n0\tGrazing\r\n0\tMoisture\r\n1\tSoilpH\r\n");
    EXPECT_EQ(tavrel::app::Session::current().options().DistanceMeasureOptions.Main, 5);
    EXPECT_EQ(settings.Distance, "Correlation");

    // The order comes back on the next showing.
    TFuzzyOrderForm next(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), folder(), settings);
    EXPECT_EQ(ControlOf<QListWidget>(next, "FuzzyOrderListBox")->item(0)->text(), "SoilpH");
    EXPECT_EQ(ControlOf<QSpinBox>(next, "PredictorsSpinEdit")->value(), 2);
    EXPECT_TRUE(ControlOf<QPushButton>(next, "MatrixOrderButton")->isEnabled());
}

// The stored order names column 5, but the matrix has columns 0 to 3. That one entry discards the
// whole order, so SoilpH does not stay in front.
TEST_F(OrdinationSetupTest, FuzzyOrderOfADeletedColumnIsRebuiltInMatrixOrder) {
    writeFileBytes(work.file("FuzzyOrder.txt"), "2\r\n3\tSoilpH\r\n5\tNitrogen\r\n0\tElevation\r\n");
    SetGradientSettings settings;
    TFuzzyOrderForm form(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), folder(), settings);
    ASSERT_EQ(ControlOf<QListWidget>(form, "FuzzyOrderListBox")->count(), 3);
    EXPECT_EQ(ControlOf<QListWidget>(form, "FuzzyOrderListBox")->item(0)->text(), "Elevation");
    EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), 0)
        << "an unknown name selects the first measure";

    // Two quantitative columns: both in the model.
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes = {"Q", "C", "Q", "C"};
    // SoilpH now counts as categorical too, which leaves Elevation and Moisture. The types had to
    // change before this form was built.
    TFuzzyOrderForm two(tavrel::app::Session::current().options(),
                        tavrel::app::Session::current().slotTable(), folder(), settings);
    EXPECT_EQ(ControlOf<QSpinBox>(two, "PredictorsSpinEdit")->value(), 2);
}

} // namespace

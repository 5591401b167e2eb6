// The set-up dialog cycle driven offscreen: entries refused on OK keep the
// dialog open and the option values untouched, Defaults fill the controls
// only, the random-numbers limits, the title cut to 80 characters, and the
// enable rules and storing rules of the PCA, PCoA and NMS dialogs.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "options/AnalysisCommandsHost.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TDescribeForm.h"
#include "options/TNMSScoreForm.h"
#include "options/TNMSSetupForm.h"
#include "options/TPCASetupForm.h"
#include "options/TPCoASetupForm.h"
#include "options/TRandomNumbersForm.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>

#include "session/core/Session.h"
#include "BuildPaths.h"

using namespace tavrel::app;

namespace {

// A key press as the keyboard delivers it: unhandled keys travel up to the
// dialog.
void press(QWidget* widget, int key) {
    // sendEvent delivers synchronously and does not take ownership, so the event may live on the
    // stack and its effects can be checked as soon as press returns.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Answers with a point as decimal separator, the one used by the entries typed in these tests,
// such as "0.5" and "12.5".
class PointHost : public AnalysisCommandsHost {
  public:
    char DecimalSeparator() override { return '.'; }
};

// Gives each test factory option values, a main matrix of known size and a fake user interface
// that collects the messages. SetUp writes three fields of the main slot's record and leaves its
// other fields, and the other slots, as they are.
class SetupDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tavrel::app::Session::current().options() = OptionValues::factory();
        TChildParams& main = tavrel::app::Session::current().slotTable().record(MainSlot);
        main.columnEntity = "species";
        // Ten rows by twelve columns is on purpose not square: the test of the NMS distance matrix
        // flag starts from this shape and then sets the columns to 10.
        main.dataRows = 10;
        main.dataColumns = 12;
    }

    std::vector<QString> errorTexts() const {
        std::vector<QString> out;
        for (const auto& m : ui.messages)
            if (m.kind == platform::MsgKind::Error)
                out.push_back(m.text);
        return out;
    }

    testsupport::FakeUi ui;
    // Must stay declared after ui: members are built in order of declaration and destroyed in
    // reverse, so the fake outlives the scope that refers to it.
    platform::ScopedUi scoped{ui};
    PointHost host;
};

// Runs the same steps over a table: load the runs, set the caller's minimum, press OK. The lower
// limit follows the caller while the upper one stays at 15999, and the message quotes the limits
// in force.
TEST_F(SetupDialogsTest, RandomNumbersRefuseRunsOutsideTheCallersRange) {
    struct Case {
        const char* runs;
        int minimum;
        bool accepted;
        const char* message;
    };
    // Both ends of the range are accepted and their neighbours 0 and 16000 refused. A blank entry
    // gets the range message too, and "10" fails under a minimum of 11 where "11" passes.
    const Case cases[] = {
        {"0", 1, false, "Value not in the range\r\r1 to 15999"},
        {"16000", 1, false, "Value not in the range\r\r1 to 15999"},
        {"", 1, false, "Value not in the range\r\r1 to 15999"},
        {"1", 1, true, nullptr},
        {"15999", 1, true, nullptr},
        {"10", 11, false, "Value not in the range\r\r11 to 15999"},
        {"11", 11, true, nullptr},
    };
    for (const Case& c : cases) {
        // The fake keeps its messages from one case to the next, so without this the count of one
        // below would include earlier refusals.
        ui.messages.clear();
        // A new form for each case starts with the result Rejected, so an earlier acceptance
        // cannot show through.
        TRandomNumbersForm form;
        // Source 0 leaves the seed disabled and therefore unchecked, so the blank seed cannot be
        // the cause of a refusal here.
        form.Load(0, QString(), c.runs);
        form.SetMinimumRuns(c.minimum);
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.runs;
        if (c.message) {
            // Stops the test when there is no message, since the next line reads the first
            // element.
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages[0].text, c.message);
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
        }
    }
}

// The same blank seed passes with source 0, where its box is disabled, and is refused with source
// 1, where the user has to supply it.
TEST_F(SetupDialogsTest, RandomNumbersSeedIsCheckedOnlyWhenTheUserSuppliesIt) {
    TRandomNumbersForm timeOfDay;
    timeOfDay.Load(0, QString(), "999");
    EXPECT_FALSE(ControlOf<QLineEdit>(timeOfDay, "SeedOneEdit")->isEnabled());
    timeOfDay.accept();
    EXPECT_EQ(timeOfDay.result(), QDialog::Accepted);

    TRandomNumbersForm user;
    user.Load(1, QString(), "999");
    EXPECT_TRUE(ControlOf<QLineEdit>(user, "SeedOneEdit")->isEnabled());
    user.accept();
    EXPECT_EQ(user.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Value not in the range\r\r1 to 9999");
    // The refused form is corrected and accepted again without being rebuilt, as a user would do;
    // 9999 is the highest seed allowed.
    ControlOf<QLineEdit>(user, "SeedOneEdit")->setText("9999");
    user.accept();
    EXPECT_EQ(user.result(), QDialog::Accepted);

    // Entries cannot grow past what the option items hold.
    EXPECT_EQ(ControlOf<QLineEdit>(user, "SeedOneEdit")->maxLength(), 4);
    EXPECT_EQ(ControlOf<QLineEdit>(user, "RandomizationRunsEdit")->maxLength(), 5);

    // Disabled runs are not checked.
    TRandomNumbersForm noRuns;
    noRuns.Load(0, QString(), QString());
    // Blank runs are refused with the range message while the box is enabled, so the acceptance
    // below comes from this call.
    noRuns.SetRunsEnabled(false);
    noRuns.accept();
    EXPECT_EQ(noRuns.result(), QDialog::Accepted);
}

// SetDefaults tells the form what its Defaults button will restore. It takes a source and a number
// of runs but no seed, so the click turns source 1 into 0 and "17" into "4999" while "42" stays.
TEST_F(SetupDialogsTest, RandomNumbersDefaultsRestoreSourceAndRunsButNotTheSeed) {
    TRandomNumbersForm form;
    form.Load(1, "42", "17");
    form.SetDefaults(0, "4999");
    form.defaultsButton()->click();
    EXPECT_EQ(ControlOf<RadioGroup>(form, "SourceRadioGroup")->index(), 0);
    EXPECT_EQ(ControlOf<QLineEdit>(form, "RandomizationRunsEdit")->text(), "4999");
    EXPECT_EQ(ControlOf<QLineEdit>(form, "SeedOneEdit")->text(), "42");
    // The button also brings the enable rule up to date: with the source back at 0 the seed keeps
    // its text but can no longer be edited.
    EXPECT_FALSE(ControlOf<QLineEdit>(form, "SeedOneEdit")->isEnabled());
}

TEST_F(SetupDialogsTest, TitleIsTrimmedAndCutTo80Characters) {
    // Declared outside the blocks because the three dialogs share it, each starting from the list
    // that the one before left behind.
    RecentList history;
    {
        TDescribeForm form(tavrel::app::Session::current().options(), "PCA", history);
        // Ten digits and ninety letters make 100 characters, with two blanks added at each end.
        // Trimming has to come before cutting: cut first, the leading blanks would use up two of
        // the 80 places and 78 characters would remain.
        const QString hundred = QString(100, QChar('t')).replace(0, 10, "0123456789");
        ControlOf<QComboBox>(form, "DescriptionComboBox")->setEditText("  " + hundred + "  ");
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const std::string stored = tavrel::app::Session::current().options().Description;
    ASSERT_EQ(stored.size(), 80u);
    EXPECT_EQ(stored.substr(0, 10), "0123456789");
    EXPECT_EQ(history, RecentList{stored});

    // An all-blank title clears the description and adds nothing.
    {
        TDescribeForm form(tavrel::app::Session::current().options(), "PCA", history);
        // A new dialog opens with the title that the previous one stored, already cut to 80
        // characters.
        EXPECT_EQ(ControlOf<QComboBox>(form, "DescriptionComboBox")->currentText().toStdString(), stored);
        ControlOf<QComboBox>(form, "DescriptionComboBox")->setEditText("    ");
        form.accept();
    }
    EXPECT_EQ(tavrel::app::Session::current().options().Description, "");
    EXPECT_EQ(history.size(), 1u);

    // Cancel keeps both.
    tavrel::app::Session::current().options().Description = "Kept";
    {
        TDescribeForm form(tavrel::app::Session::current().options(), "PCA", history);
        ControlOf<QComboBox>(form, "DescriptionComboBox")->setEditText("Other");
        form.reject();
    }
    EXPECT_EQ(tavrel::app::Session::current().options().Description, "Kept");
    // "Kept", the description in force, has moved to the front of the list although the dialog was
    // cancelled; the typed "Other" is in neither place.
    EXPECT_EQ(history, (RecentList{"Kept", stored}));
}

// With older titles in the history that begin like the one typed, Enter
// takes exactly what was typed, not an older title it begins like.
TEST_F(SetupDialogsTest, EnterTakesTheTypedTitleNotAnOlderOneItBeginsLike) {
    // Both older titles begin with the "pca cov 1" typed below, so a completion would have two
    // candidates to put in its place.
    RecentList history{"pca cov 1e-9", "pca cov 1e-6"};
    tavrel::app::Session::current().options().Description = "pca cov 1e-9";
    TDescribeForm form(tavrel::app::Session::current().options(), "PCA", history);
    form.show();
    form.activateWindow();
    // A widget gets keyboard focus once its window is active, so the test waits for that before
    // calling setFocus and stops here if it does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QLineEdit* edit = ControlOf<QComboBox>(form, "DescriptionComboBox")->lineEdit();
    edit->setFocus();
    // The box opens holding "pca cov 1e-9" and is not cleared first, so the typed text has to
    // replace that title and not be added to it.
    QTest::keyClicks(edit, QStringLiteral("pca cov 1"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().Description, "pca cov 1");
    EXPECT_EQ(history.front(), "pca cov 1");
}

// The values set first differ from what Defaults shows: item 2 against 0, distance 5 against 0,
// axes "4" against "3", autopilot on against off. Each dialog can thus show that its button
// reached the controls before Cancel drops the change.
TEST_F(SetupDialogsTest, DefaultsThenCancelChangesNoOptionValue) {
    OptionValues& ov = tavrel::app::Session::current().options();
    ov.PcaOptions.PCAOption = 2;
    ov.PcaOptions.PCARandomizationTest = 0;
    ov.PCoAOptions.PCoADistance = 5;
    ov.NmsOptions.Axes = "4";
    ov.NmsOptions.NMSAutopilot = 1;
    // Copied after the values above are set, so the comparison at the end is with them and not
    // with the factory values.
    const OptionValues before = ov;
    {
        TPCASetupForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), host);
        form.defaultsButton()->click();
        EXPECT_EQ(ControlOf<RadioGroup>(form, "CrossProductsRadioGroup")->index(), 0);
        form.reject();
    }
    {
        TPCoASetupForm form(tavrel::app::Session::current().options(),
                            tavrel::app::Session::current().slotTable(), host);
        form.defaultsButton()->click();
        EXPECT_EQ(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->index(), 0);
        form.reject();
    }
    {
        TNMSSetupForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), host);
        form.allDefaultsButton()->click();
        EXPECT_EQ(ControlOf<QLineEdit>(form, "AxesEdit")->text(), "3");
        EXPECT_FALSE(ControlOf<QCheckBox>(form, "AutopilotCheckBox")->isChecked());
        form.reject();
    }
    EXPECT_TRUE(tavrel::app::Session::current().options() == before);
}

TEST_F(SetupDialogsTest, PcaNonCenteredDisablesPredictionsButKeepsTheirSwitch) {
    OptionValues& ov = tavrel::app::Session::current().options();
    ov.PcaOptions.PCAWriteEquations = 1;
    ov.PcaOptions.PCAPredictionFileName = "/somewhere/kept.txt";
    TPCASetupForm form(tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable(),
                       host);
    ControlOf<RadioGroup>(form, "CrossProductsRadioGroup")->setIndex(2);
    // Called directly so that the states checked next belong to item 2 without relying on setIndex
    // to bring them up to date.
    form.ApplyEnableRules();
    EXPECT_FALSE(ControlOf<FileChoice>(form, "PredictionsTextFile")->checkBox()->isEnabled());
    EXPECT_FALSE(ControlOf<FileChoice>(form, "PredictionsTextFile")->comboBox()->isEnabled());
    ControlOf<QCheckBox>(form, "RandomizationTestCheckBox")->setChecked(false);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The predictions are still switched on with no entry selected, which the next test shows to
    // be refused for item 0. Here the file choice is disabled, so OK does not check it.
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ov.PcaOptions.PCAOption, 2);
    // The switch is stored as it was although its box is disabled, so it is still on when the user
    // returns to another cross-products choice.
    EXPECT_EQ(ov.PcaOptions.PCAWriteEquations, 1);
    // No entry selected: the stored name stays.
    EXPECT_EQ(ov.PcaOptions.PCAPredictionFileName, "/somewhere/kept.txt");
}

// The host's history is empty, so the switched-on predictions file has no entry to select, and
// item 0 leaves the file choice enabled. OK must then refuse and store nothing at all.
TEST_F(SetupDialogsTest, PcaRefusesASwitchedOnFileChoiceWithoutEntry) {
    OptionValues& ov = tavrel::app::Session::current().options();
    ov.PcaOptions.PCAOption = 0;
    ov.PcaOptions.PCAWriteEquations = 1;
    const OptionValues before = ov;
    TPCASetupForm form(tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable(),
                       host);
    // Touches a second control before the refused OK, so the comparison at the end also covers an
    // entry that is not itself refused.
    ControlOf<QCheckBox>(form, "ListStatisticsCheckBox")->setChecked(true);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage(), "Entry is blank");
    EXPECT_TRUE(tavrel::app::Session::current().options() == before);
}

// The PCoA dialog differs from the PCA one here: with no file selected it overwrites the old name
// with an empty one, where PCA keeps the stored name.
TEST_F(SetupDialogsTest, PcoaWithoutSelectedSpreadsheetStoresAnEmptyName) {
    tavrel::app::Session::current().options().PCoAOptions.PCoARandomizationFileName = "/old/RandEigsPCoA.csv";
    TPCoASetupForm form(tavrel::app::Session::current().options(),
                        tavrel::app::Session::current().slotTable(), host);
    ControlOf<FileChoice>(form, "RandomizationFile")->checkBox()->setChecked(false);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().PCoAOptions.PCoARandomizationFileName, "");
}

// The stored flag says that the main matrix already holds distances, which needs as many columns
// as rows. At 10 by 12 the dialog shows the flag off and disabled and leaves the choice of
// distance open, whatever is stored.
TEST_F(SetupDialogsTest, NmsDistanceMatrixFlagNeedsASquareMainMatrix) {
    tavrel::app::Session::current().options().NmsOptions.NMSMainMatrix = 1;
    {
        TNMSSetupForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), host);
        EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainMatrixCheckBox")->isEnabled());
        EXPECT_FALSE(ControlOf<QCheckBox>(form, "MainMatrixCheckBox")->isChecked());
        EXPECT_TRUE(ControlOf<RadioGroup>(form, "DistanceRadioGroup")->isEnabled());
    }
    // Now 10 by 10. The shape is read when a dialog is built, so the change is made before the
    // second form is constructed.
    tavrel::app::Session::current().slotTable().record(MainSlot).dataColumns = 10;
    TNMSSetupForm square(tavrel::app::Session::current().options(),
                         tavrel::app::Session::current().slotTable(), host);
    EXPECT_TRUE(ControlOf<QCheckBox>(square, "MainMatrixCheckBox")->isEnabled());
    EXPECT_TRUE(ControlOf<QCheckBox>(square, "MainMatrixCheckBox")->isChecked());
    // With the flag in effect the distance measure has nothing left to decide and is disabled, and
    // so is the randomization test.
    EXPECT_FALSE(ControlOf<RadioGroup>(square, "DistanceRadioGroup")->isEnabled());
    EXPECT_FALSE(ControlOf<QCheckBox>(square, "RandomizationTestCheckBox")->isEnabled());
}

// The first part checks the limits of the step length, the second shows that autopilot lifts the
// checks on the parameter page.
TEST_F(SetupDialogsTest, NmsStepLengthRangeAndAutopilotSkipsTheChecks) {
    struct Case {
        const char* step;
        bool accepted;
    };
    // The upper limit belongs to the range, so "5" passes and "5.1" does not; a lone point is no
    // number and gets the same refusal. The accepted cases come first, which the check of the
    // stored value after the loop depends on.
    for (const Case& c : {Case{"0.5", true}, Case{"5", true}, Case{"5.1", false}, Case{".", false}}) {
        ui.messages.clear();
        TNMSSetupForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), host);
        ControlOf<QLineEdit>(form, "StepLengthEdit")->setText(c.step);
        form.accept();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.step;
        if (!c.accepted) {
            // The refusal names the box among the page's six.
            EXPECT_EQ(ui.lastMessage(), QStringLiteral("Initial step length: ") +
                                            QString::fromLatin1(c.step) +
                                            QStringLiteral("\r\rValue not in the range\r\r0 to 5"));
            // A refusal also turns the tabs to the page with the refused box, so the user sees the
            // entry that the message names.
            EXPECT_EQ(ControlOf<QTabWidget>(form, "NMSPageControl")->currentIndex(),
                      TNMSSetupForm::ParameterPage);
        }
    }
    // "5" was the last entry accepted; the later "5.1" and "." were refused and left it in place.
    EXPECT_EQ(tavrel::app::Session::current().options().NmsOptions.StepLength, "5");

    TNMSSetupForm autopilot(tavrel::app::Session::current().options(),
                            tavrel::app::Session::current().slotTable(), host);
    ControlOf<QCheckBox>(autopilot, "AutopilotCheckBox")->setChecked(true);
    // Blank axes are accepted because autopilot has disabled the parameter page, and they are
    // stored blank just as they stand.
    ControlOf<QLineEdit>(autopilot, "AxesEdit")->setText("");
    EXPECT_FALSE(
        ControlOf<QTabWidget>(autopilot, "NMSPageControl")->isTabEnabled(TNMSSetupForm::ParameterPage));
    autopilot.accept();
    EXPECT_EQ(autopilot.result(), QDialog::Accepted);
    EXPECT_EQ(tavrel::app::Session::current().options().NmsOptions.Axes, "");
    EXPECT_EQ(tavrel::app::Session::current().options().NmsOptions.NMSAutopilot, 1);
}

// The page is remembered outside the form object: a second form, built after the first is gone,
// opens on it although the first was cancelled.
TEST_F(SetupDialogsTest, NmsReopensAtThePageLeftWithCancel) {
    {
        TNMSSetupForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), host);
        ControlOf<QTabWidget>(form, "NMSPageControl")->setCurrentIndex(TNMSSetupForm::OutputPage);
        form.reject();
    }
    TNMSSetupForm again(tavrel::app::Session::current().options(),
                        tavrel::app::Session::current().slotTable(), host);
    EXPECT_EQ(ControlOf<QTabWidget>(again, "NMSPageControl")->currentIndex(), TNMSSetupForm::OutputPage);
    // Leaving by way of the autopilot page makes that the remembered one, so the output page is
    // not handed on to a dialog opened later.
    ControlOf<QTabWidget>(again, "NMSPageControl")->setCurrentIndex(TNMSSetupForm::AutopilotPage);
    again.reject();
}

// The Return key goes to the edit box and not to the dialog, so the first block also shows that it
// reaches OK from inside an entry. The same form is refused with "0", corrected to "99" and then
// accepted.
TEST_F(SetupDialogsTest, EnterActsAsOkAndEscapeAsCancel) {
    {
        TRandomNumbersForm form;
        form.Load(0, QString(), "0");
        form.show();
        press(ControlOf<QLineEdit>(form, "RandomizationRunsEdit"), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible()) << "a refused entry keeps the dialog open";
        EXPECT_EQ(ui.lastMessage(), "Value not in the range\r\r1 to 15999");
        ControlOf<QLineEdit>(form, "RandomizationRunsEdit")->setText("99");
        press(ControlOf<QLineEdit>(form, "RandomizationRunsEdit"), Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    TRandomNumbersForm form;
    form.show();
    press(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // A new QDialog already has the result Rejected, so it is the closed window that proves Escape
    // had an effect.
    EXPECT_FALSE(form.isVisible());
}

// OK compares the number of rows in the calibration data with the number of points given in the
// scores file. A mismatch names both files with their counts and stores nothing; once the scores
// file agrees, the same form is accepted.
TEST_F(SetupDialogsTest, NmsScoresCalibrationFilesMustAgreeInRowCount) {
    testsupport::TempDir dir;
    const std::string data = (std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel").string();
    // Counted from the example file itself, so the test does not depend on a fixed number of rows
    // there.
    const long long rows = static_cast<long long>(QelScanner::scanFile(data).rowNames.size());
    ASSERT_GT(rows, 0);
    const std::string scores = dir.file("scores.gph").string();
    // The file consists of a title and a line with the count, without any points, so the count
    // compared can come from that line alone. Two too many makes it disagree.
    testsupport::writeFileBytes(scores, "Scores\r\n" + std::to_string(rows + 2) + " points 3 axes\r\n");
    OptionValues& ov = tavrel::app::Session::current().options();
    ov.CalibrationDataFile = data;
    ov.CalibrationScoresFile = scores;
    // The names must be in the histories as well as in the option values, because the file choices
    // select from these lists.
    host.History("Calibration DataFile History") = {data};
    host.History("Calibration ScoresFile History") = {scores};
    ov.NmsScoresOptions.Limit = "5";
    tavrel::app::Session::current().slotTable().record(MainSlot).fileName = "Other.qel";
    const OptionValues before = ov;

    TNMSScoreForm form(tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable(),
                       host);
    ASSERT_TRUE(ControlOf<FileChoice>(form, "CalibrationDataFile")->HasSelection());
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ui.lastMessage().toStdString(), "Community.qel\r" + std::to_string(rows) +
                                                  " rows\rdoes not match\r" + "scores.gph\r" +
                                                  std::to_string(rows + 2) + " rows");
    EXPECT_TRUE(tavrel::app::Session::current().options() == before);

    // The file is rewritten while the form stays open, so the acceptance below shows that OK reads
    // it again. This count line leaves out the axes and is still understood.
    testsupport::writeFileBytes(scores, "Scores\r\n" + std::to_string(rows) + " points\r\n");
    ControlOf<QLineEdit>(form, "LimitEdit")->setText("12.5");
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The limit is stored as a whole number: "12.5" loses its fraction.
    EXPECT_EQ(tavrel::app::Session::current().options().NmsScoresOptions.Limit, "12");
}

// Each output in turn is pointed at the file of an open window and must be refused; once that
// window's path is changed, the same form is accepted. The calibration files agree in row count,
// so they give no cause for refusal.
TEST_F(SetupDialogsTest, NmsScoresOutputsMayNotBeAnOpenWindowsFile) {
    testsupport::TempDir dir;
    const std::string data = (std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel").string();
    const long long rows = static_cast<long long>(QelScanner::scanFile(data).rowNames.size());
    const std::string scores = dir.file("scores.gph").string();
    testsupport::writeFileBytes(scores, "Scores\r\n" + std::to_string(rows) + " points\r\n");
    tavrel::app::Session::current().slotTable().record(MainSlot).fileName = "Other.qel";
    struct Case {
        const char* file;    // the output's file choice
        const char* history; // its list of names
        int window;          // the slot whose file it names
    };
    const Case cases[] = {{"GraphFile", "Scores GraphFile History", ColumnSlot},
                          {"TextFile", "Scores TextFile History", ResultSlot},
                          {"SpreadsheetFile", "Scores SpreadsheetFile History", SecondSlot}};
    for (const Case& c : cases) {
        // Filled in anew on each pass, because the accepted dialog at the end of the previous pass
        // has stored its own choices in the same option values.
        OptionValues& ov = tavrel::app::Session::current().options();
        ov.CalibrationDataFile = data;
        ov.CalibrationScoresFile = scores;
        host.History("Calibration DataFile History") = {data};
        host.History("Calibration ScoresFile History") = {scores};
        ov.NmsScoresOptions.Limit = "5";
        // With the three outputs off, the one switched on below is the only one that can clash
        // with a window.
        ov.NmsScoresOptions.ScoresGraphFile = 0;
        ov.NmsScoresOptions.ScoresTextFile = 0;
        ov.NmsScoresOptions.ScoresSpreadsheet = 0;
        // The output switched on names the window's file, in other letter case.
        const std::string path = dir.file(std::string("Open") + c.file + ".csv").string();
        std::string upper = path;
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
        // for path characters beyond ASCII.
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        tavrel::app::Session::current().slotTable().record(c.window).path = upper;
        host.History(c.history) = {path};

        TNMSScoreForm form(tavrel::app::Session::current().options(),
                           tavrel::app::Session::current().slotTable(), host);
        auto* output = ControlOf<FileChoice>(form, c.file);
        output->checkBox()->setChecked(true);
        // Entry 0 is the path just put into this output's history; the assertion below makes sure
        // it is selected before OK is tried.
        output->comboBox()->setCurrentIndex(0);
        ASSERT_TRUE(output->HasSelection()) << c.file;
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.file;
        // The message spells the name as it was chosen, not in the capitals of the window's path,
        // though the two were matched.
        EXPECT_EQ(ui.lastMessage().toStdString(), path + " in use") << c.file;

        // Nothing in the form changes between the two calls of accept, so the different outcome
        // shows that the window's path is looked up at OK and not when the dialog opens.
        tavrel::app::Session::current().slotTable().record(c.window).path =
            dir.file("elsewhere.qel").string();
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.file;
        // SetUp does not reset these slots, so the path is cleared here to keep it out of the next
        // pass and of later tests.
        tavrel::app::Session::current().slotTable().record(c.window).path.clear();
    }
}

// For a .qel name the header rows box is shown checked and locked, although the stored value is 0.
// Choosing the .csv entry frees the box, and switching the spreadsheet off disables it again
// whatever the name.
TEST_F(SetupDialogsTest, NmsScoresMatrixSpreadsheetAlwaysCarriesHeaderRows) {
    tavrel::app::Session::current().options().NmsScoresOptions.ScoresSpreadsheet = 1;
    tavrel::app::Session::current().options().NmsScoresOptions.SpreadsheetHeaderRows = 0;
    tavrel::app::Session::current().options().NmsScoresOptions.ScoresSpreadsheetFileName = "/out/scores.qel";
    host.History("Scores SpreadsheetFile History") = {"/out/scores.qel", "/out/scores.csv"};
    TNMSScoreForm form(tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable(),
                       host);
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "SpreadsheetHeaderRowsCheckBox")->isChecked());
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "SpreadsheetHeaderRowsCheckBox")->isEnabled());
    // Entry 1 of the history is the .csv name; the box must follow a change of selection while the
    // dialog is open, not just the name it opened with.
    ControlOf<FileChoice>(form, "SpreadsheetFile")->comboBox()->setCurrentIndex(1);
    EXPECT_TRUE(ControlOf<QCheckBox>(form, "SpreadsheetHeaderRowsCheckBox")->isEnabled());
    ControlOf<FileChoice>(form, "SpreadsheetFile")->checkBox()->setChecked(false);
    EXPECT_FALSE(ControlOf<QCheckBox>(form, "SpreadsheetHeaderRowsCheckBox")->isEnabled());
}

TEST_F(SetupDialogsTest, HelpOpensTheDialogsTopic) {
    // The PCA page is asked of the help window, not of a web browser.
    TPCASetupForm form(tavrel::app::Session::current().options(), tavrel::app::Session::current().slotTable(),
                       host);
    // The button is found by its text, in which the ampersand marking the shortcut key is
    // included.
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == "&Help")
            b->click();
    EXPECT_TRUE(ui.openedUrls.isEmpty());
    // Exactly one page may be asked for, and the test stops here otherwise because front() needs
    // an element.
    ASSERT_EQ(ui.helpPages.size(), 1);
    EXPECT_TRUE(ui.helpPages.front().path().endsWith(QStringLiteral("/pca.html")))
        << ui.helpPages.front().toString().toStdString();
    // A page the help window cannot show is told, naming it.
    ui.showHelpResult = false;
    // The same button is clicked again with the fake now reporting failure, so the message must
    // come from the dialog's handling of that answer.
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == "&Help")
            b->click();
    EXPECT_TRUE(ui.lastMessage().contains(QStringLiteral("pca.html"))) << ui.lastMessage().toStdString();
}

} // namespace

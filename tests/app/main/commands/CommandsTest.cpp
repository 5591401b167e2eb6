// The analysis commands from the menu click to the module: the checks that
// stop them, the dialogs they show in order (answered by script), the
// option values and module name the runner is handed, and one real run of
// the principal components library on the bundled example matrix.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "options/AnalysisCommandsHost.h"
#include "main/runner/GaugeLoader.h"
#include "main/runner/MatrixCsvConverter.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/window/RunOutcomePresenter.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/core/FileUtils.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TBMRPPGroupVariableForm.h"
#include "options/TBcordEndpointMethodForm.h"
#include "options/TBcordPickListForm.h"
#include "options/TBcordSetupForm.h"
#include "options/TBcordSubjectiveForm.h"
#include "options/TDescribeForm.h"
#include "options/TFuzzyOrderForm.h"
#include "options/TFourthCornerForm.h"
#include "options/TMatrixWarningForm.h"
#include "options/TNMSSetupForm.h"
#include "options/TPCASetupForm.h"
#include "options/TPerMANOVAForm.h"
#include "options/TRandomNumbersForm.h"
#include "options/TWeightedAveragingForm.h"

#include "FakeUi.h"
#include "TempDir.h"
#include "FakeGauge.h"
#include "session/core/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include "BuildPaths.h"

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// The checks need nothing more than a non-null window pointer: a slot whose record has a window
// counts as open, one with a null window as closed. The tests open and close matrices by setting
// that pointer.
struct DummyWindow : SlotWindow {};

// The bundled example matrices: a community matrix and its environment.
constexpr const char* ExampleMain = "Community.qel";
// Some weighted averaging tests open this same file in the traits slot as well, so its content
// stands for whatever weights a test needs.
constexpr const char* ExampleSecond = "Environment.qel";

// The main window as the runner and the commands see it. Dialogs are
// answered by the script, front first; an unscripted dialog is accepted.
class TestHost : public testsupport::QuietMainWindow, public AnalysisCommandsHost {
  public:
    // One step answers one dialog, in the order the command opens them. A step must close the
    // dialog itself with accept or reject; one that does neither leaves QDialog's initial result,
    // which reads as a cancel. Steps left over stay in the queue and would answer the dialogs of
    // the next command in the same test.
    std::deque<std::function<void(QDialog&)>> script;
    QStringList shownDialogs;
    // These lists note what the commands asked of the main window: the first two hold slot
    // numbers, the third the kind passed to FindUnmatched. A test proves that a request was not
    // made by finding its list empty.
    std::vector<int> openedTexts, repaired, unmatched;
    // Returned by LabelsFrom. With 0 the constrained ordination test has its row names compared in
    // order; with 1 the same mismatched names pass.
    int labelsFrom = 0;
    DummyWindow windows[SlotCount];
    GaugeLoader gauge{QString::fromStdString(testsupport::FakeGauge::folder())};

    // No event loop runs here: the dialog is neither shown nor waited for, and the step works on
    // its controls directly. The title is noted before the step runs, so a dialog that ends up
    // rejected still appears in shownDialogs.
    int ExecDialog(QDialog& dialog) override {
        shownDialogs << dialog.windowTitle();
        if (script.empty()) {
            dialog.accept();
        } else {
            // The step is moved out and removed from the queue before it is called, so a further
            // dialog opened while it runs would be answered by the next step and not by this one
            // again.
            auto step = std::move(script.front());
            script.pop_front();
            step(dialog);
        }
        // The result is whatever accept or reject left behind. When a form's own accept refuses
        // its input, the dialog stays unaccepted and the command sees a cancel, unless the step
        // corrects the input and accepts again.
        return dialog.result();
    }
    void OpenAText(int slot) override {
        openedTexts.push_back(slot);
        // The slot is marked as open, just as openMatrix does for the input matrices, so a later
        // command in the same test finds the output of the earlier run still there.
        tavrel::app::Session::current().slotTable().record(slot).window = &windows[slot];
    }
    void OpenAMatrix(int slot) override {
        tavrel::app::Session::current().slotTable().record(slot).window = &windows[slot];
    }
    // Unsaved results of an earlier run in the same test are let go.
    int ShowModifiedForm(const ModifiedDialogText&) override { return 7; }
    // The offer is declined, so no test depends on the temporary file it is about.
    bool AskUseTemp(tavrel::app::SlotTable&, tavrel::app::CellNumberFormatting&, int, const QString&,
                    const QString&) override {
        return false;
    }
    void RepairDataClick(int slot) override { repaired.push_back(slot); }
    void FindUnmatched(int kind) override { unmatched.push_back(kind); }
    int LabelsFrom() override { return labelsFrom; }
    char DecimalSeparator() override { return '.'; }
};

// A step calls this to reach the controls of the form it expects. If the command opens its dialogs
// in another order, the cast gives null and the exception names the dialog that came instead;
// GoogleTest then reports the test as failed.
template <class Form> Form& as(QDialog& d) {
    auto* f = dynamic_cast<Form*>(&d);
    if (!f)
        throw std::runtime_error("unexpected dialog " + d.windowTitle().toStdString());
    return *f;
}

// The value line that follows the label line starting with `label`.
std::string optionLine(const std::string& file, const std::string& label) {
    // The search includes the line break before the label, so the text must start a line and a
    // match inside a longer line is passed over. A label on the very first line of the file has no
    // break before it and gives "?".
    const std::size_t at = file.find("\r\n" + label);
    if (at == std::string::npos)
        return "?";
    // Searching from at + 2 skips the break that was just matched. In "x\r\nDivide\r\n3\r\n" the
    // label break is at 1, the next one at 9, so the value starts at 11 and ends at 12, which
    // gives "3". A last value without a line break is returned up to the end of the text.
    const std::size_t value = file.find("\r\n", at + 2) + 2;
    return file.substr(value, file.find("\r\n", value) - value);
}

// Joins the real commands, slot services and runner to a scripted host, a fake message UI and two
// temporary folders. openMatrix prepares the slots, a click method on commands runs the whole
// path, and called and seen then read back which module was launched and with which options. The
// session is shared by the whole process and outlives the fixture, so SetUp resets the parts the
// tests use and TearDown removes the pointers into the fixture.
class CommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runner.SetRunWindow(nullptr, &host.gauge);
        // The check goes through slotServices, a member declared after runner. That is sound
        // because the lambda is called during a command, when the whole fixture has been built.
        runner.SetEditCheck([this](int slot) { return slotServices.EditedOK(slot); });
        // Restored in TearDown, so a change of the current directory during a test does not carry
        // over into the next one.
        savedCwd = fs::current_path();
        // Tests change these options in place, either directly or by accepting a form. Starting
        // from the factory values keeps a choice made in one test from deciding which dialogs
        // appear in another.
        tavrel::app::Session::current().options() = OptionValues::factory();
        // The slots are emptied and closed here, so a test has to open each matrix it needs. Row
        // names, column names and types and the data sizes are what the commands check before a
        // run; leftovers would let a check pass or fail for the wrong reason.
        for (TChildParams& r : tavrel::app::Session::current().slotRecords()) {
            r.window = nullptr;
            r.path.clear();
            r.fileName.clear();
            r.rowNames.clear();
            r.columnNames.clear();
            r.columnTypes.clear();
            r.dataRows = r.dataColumns = 0;
            r.modified = r.editing = false;
        }
        for (auto& errors : tavrel::app::Session::current().matrixErrors())
            errors.clear();
        // The files a run leaves are read back through work.file, so the session has to point at
        // the same folder. The example copies go to the separate data folder and do not mix with
        // the results.
        tavrel::app::Session::current().folders().workFolder = work.path().string() + "/";
        // The modules in this folder write the name they were called by to CALLED.TXT and their
        // options to SEEN.OPT instead of computing anything. Tests that run a real library replace
        // this folder after SetUp.
        runner.setProgramFolder(QString::fromUtf8(COMMANDS_MODULE_DIR));
    }
    void TearDown() override {
        fs::current_path(savedCwd);
        // The records belong to the session, but their windows are members of host and die with
        // the fixture. Without this the next test would begin with pointers to destroyed objects.
        for (TChildParams& r : tavrel::app::Session::current().slotRecords())
            r.window = nullptr;
        for (auto& errors : tavrel::app::Session::current().matrixErrors())
            errors.clear();
    }

    // The row names are made up and need not agree with the file: the checks before a run compare
    // the names in the records. Two matrices opened with the defaults have the same names in the
    // same order and so pass the row name comparison. Column names, types and data sizes stay
    // empty; tests that depend on them set them afterwards.
    void openMatrix(int slot, const char* example, std::vector<std::string> rows = {"SU1", "SU2", "SU3"}) {
        const fs::path file = data.file(example);
        // A copy is used so that a run cannot alter the bundled example. Overwriting is allowed
        // because a test may open the same example in two slots, which copies it twice to one
        // place.
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / example, file, fs::copy_options::overwrite_existing);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(slot);
        r.path = file.string();
        // The bare name is kept next to the full path because it is compared on its own: the
        // fourth corner command refuses a traits matrix whose file name equals that of the main
        // matrix.
        r.fileName = example;
        r.rowNames = std::move(rows);
        r.window = &host.windows[slot];
    }

    // An empty string means that no module has run. The file stays from one launch to the next, so
    // a test that expects no launch after an earlier successful one has to remove it first.
    std::string called() const {
        return fs::exists(work.file("CALLED.TXT")) ? readFileBytes(work.file("CALLED.TXT")) : "";
    }
    // The options of the latest launch, as the module found them. Call this after a launch;
    // without one there is no file to read.
    std::string seen() const { return readFileBytes(work.file("SEEN.OPT")); }

    // The order of the members from here on matters. They are built from top to bottom and several
    // take references to earlier ones: scoped needs ui, slotServices needs host and runner, and
    // commands needs all three of runner, slotServices and host. They are destroyed in the reverse
    // order.
    fs::path savedCwd;
    TempDir work, data;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    TestHost host;
    TAnalysisRunner runner{tavrel::app::Session::current()};
    SlotServices slotServices{host, tavrel::app::Session::current(), runner};
    RunOutcomePresenter presenter{host, tavrel::app::Session::current(), runner, slotServices, {}};
    TAnalysisCommands commands{runner, slotServices, host};
};

TEST_F(CommandsTest, PcaRunsPrincaxesWithTheChoicesOfItsDialogs) {
    openMatrix(MainSlot, ExampleMain);
    // Index 1 of the radio group reaches the module as option 2, because the file counts the
    // choices from one. Ticking the randomization test is what brings up the random numbers dialog
    // after this one.
    host.script.push_back([](QDialog& d) {
        auto& f = as<TPCASetupForm>(d);
        ControlOf<RadioGroup>(f, "CrossProductsRadioGroup")->setIndex(1);
        ControlOf<QCheckBox>(f, "RandomizationTestCheckBox")->setChecked(true);
        f.accept();
    });
    host.script.push_back([](QDialog& d) {
        auto& f = as<TRandomNumbersForm>(d);
        // Index 1 takes the seed from the edit field instead of the clock; it is written to the
        // options file as 2.
        ControlOf<RadioGroup>(f, "SourceRadioGroup")->setIndex(1);
        ControlOf<QLineEdit>(f, "SeedOneEdit")->setText("1234");
        ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->setText("499");
        f.accept();
    });
    // The last dialog asks for the title of the run. Its text arrives in the options file as the
    // Description line.
    host.script.push_back([](QDialog& d) {
        ControlOf<QComboBox>(as<TDescribeForm>(d), "DescriptionComboBox")->setEditText("Meadow by PCA");
        d.accept();
    });
    commands.PCAClick();

    EXPECT_EQ(host.shownDialogs, (QStringList{"Principal Components Analysis Setup", "PCA Random Numbers",
                                              "Principal Components Analysis"}));
    EXPECT_EQ(called(), "PRINCAXES7");
    const std::string opt = seen();
    EXPECT_EQ(optionLine(opt, "PCAOption"), "2");
    EXPECT_EQ(optionLine(opt, "PcaRandomOption"), "2");
    // The label speaks of seeds in the plural, so the test looks for the entered number within the
    // line and does not demand that it be the whole value.
    EXPECT_NE(optionLine(opt, "PcaRandomSeeds").find("1234"), std::string::npos);
    EXPECT_EQ(optionLine(opt, "PcaRandomizationRuns"), "499");
    EXPECT_EQ(optionLine(opt, "Description"), "Meadow by PCA");
    EXPECT_FALSE(runner.state().GraphExpected) << "reset when the launch ends";
}

TEST_F(CommandsTest, CancelInTheRandomNumbersDialogRunsNothingButKeepsTheSetup) {
    openMatrix(MainSlot, ExampleMain);
    host.script.push_back([](QDialog& d) {
        // In the session this choice is stored by its index, so 2 is expected back as 2. The shift
        // by one seen in the options file belongs to the writing of that file.
        ControlOf<RadioGroup>(as<TPCASetupForm>(d), "CrossProductsRadioGroup")->setIndex(2);
        d.accept();
    });
    host.script.push_back([](QDialog& d) { d.reject(); });
    // The set-up form takes its starting state from the session, so setting the option here has
    // the same effect as ticking the box and brings up the second dialog.
    tavrel::app::Session::current().options().PcaOptions.PCARandomizationTest = 1;
    commands.PCAClick();

    // The set-up and the random numbers dialog were shown; the cancel ends the command before the
    // title is asked.
    EXPECT_EQ(host.shownDialogs.size(), 2);
    EXPECT_EQ(called(), "");
    // Accepting the set-up stores its choices at once, and a cancel in a later dialog does not
    // take them back.
    EXPECT_EQ(tavrel::app::Session::current().options().PcaOptions.PCAOption, 2);
}

// SetUp has closed the slots and this test opens none, so the very first check fails. The message
// must offer Help besides closing, and no dialog may follow it.
TEST_F(CommandsTest, MissingMainMatrixStopsWithOneMessageAndItsHelpContext) {
    commands.PCAClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Main matrix required for this analysis.");
    EXPECT_EQ(ui.messages[0].kind, platform::MsgKind::Information);
    EXPECT_TRUE(ui.messages[0].buttons & platform::Help);
    EXPECT_TRUE(host.shownDialogs.isEmpty());
    EXPECT_EQ(called(), "");
}

TEST_F(CommandsTest, DataErrorsOfferTheRepairAndStopTheCommandEitherWay) {
    openMatrix(MainSlot, ExampleMain);
    // One recorded error in the slot is enough to stop the command. The matrix itself is open and
    // named, so nothing else can be the cause.
    tavrel::app::Session::current().slotTable().addError(MainSlot, 5, 2, 1);
    ui.buttonAnswers = {platform::No};
    commands.NMSClick();
    EXPECT_TRUE(host.repaired.empty());
    // The error is still recorded, so the second click asks again. Yes hands the main slot to the
    // repair and the command still ends there: the user has to start the analysis anew after
    // repairing.
    ui.buttonAnswers = {platform::Yes};
    commands.NMSClick();
    EXPECT_EQ(host.repaired, std::vector<int>{MainSlot});
    EXPECT_TRUE(host.shownDialogs.isEmpty());
    EXPECT_EQ(called(), "");
}

TEST_F(CommandsTest, NmsAsksForSeedsOnlyWithRandomStartingCoordinates) {
    openMatrix(MainSlot, ExampleMain);
    OptionValues& ov = tavrel::app::Session::current().options();
    struct Case {
        std::uint16_t coordinates, autopilot, randomizationTest;
        bool randomDialog;
    };
    // The dialog for seeds appears when the coordinates are random (0) and the autopilot is off
    // (0). The second case has no randomization test but still needs seeds for its starting
    // positions. The third reads its coordinates from a file and the fourth leaves the set-up to
    // the autopilot, so both skip the dialog even though their randomization test is on.
    const Case cases[] = {{0, 0, 1, true}, {0, 0, 0, true}, {1, 0, 1, false}, {0, 1, 1, false}};
    for (const Case& c : cases) {
        host.shownDialogs.clear();
        // Removed in every round, so the module name found below must come from this round's
        // launch. fs::remove does not complain when the file is missing, as in the first round.
        fs::remove(work.file("CALLED.TXT"));
        ov.NmsOptions.Coordinates = c.coordinates;
        ov.NmsOptions.NMSAutopilot = c.autopilot;
        ov.NmsOptions.NmsRandomizationTest = c.randomizationTest;
        // A start file is named just in the case that reads its coordinates from one; the other
        // cases leave the name empty.
        ov.NMSRandomFile = c.coordinates ? data.file("start.gph").string() : "";
        host.History("Coordinates History") = {ov.NMSRandomFile};
        testsupport::writeFileBytes(data.file("start.gph"), "x\r\n");
        // A starting value different from the 77 typed below, so that the test can tell whether
        // the typed number was stored or ignored.
        ov.NmsOptions.NmsRandomizationRuns = "249";
        bool runsEnabled = true;
        host.script.push_back([](QDialog& d) { as<TNMSSetupForm>(d).accept(); });
        if (c.randomDialog)
            host.script.push_back([&runsEnabled](QDialog& d) {
                auto& f = as<TRandomNumbersForm>(d);
                runsEnabled = f.RunsEnabled();
                // setText works on a disabled field too. The 77 is therefore in the edit even when
                // the runs do not apply, which shows that the dialog decides by the state of the
                // test and not by what the field contains.
                ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->setText("77");
                f.accept();
            });
        commands.NMSClick();

        QStringList expected{"NMS Setup"};
        if (c.randomDialog)
            expected << "NMS Random Numbers";
        // The title dialog has no scripted step and is accepted by the host.
        expected << "NMS";
        EXPECT_EQ(host.shownDialogs, expected) << c.coordinates << c.autopilot << c.randomizationTest;
        EXPECT_EQ(called(), "RANKSCALING7");
        if (c.randomDialog) {
            // With random coordinates but no randomization test the seeds are still asked for,
            // while the number of runs is greyed out.
            EXPECT_EQ(runsEnabled, c.randomizationTest == 1);
            // Runs are stored only when the randomization test asks for them.
            EXPECT_EQ(ov.NmsOptions.NmsRandomizationRuns, c.randomizationTest ? "77" : "249");
        }
    }
}

TEST_F(CommandsTest, ConstrainedOrdinationsRunOneModuleWithTheirVariant) {
    struct Case {
        // A pointer to the command method lets the same steps run for the three menu entries,
        // which differ in their dialog titles and in the variant number they pass on.
        void (TAnalysisCommands::*click)();
        const char* title;
        const char* variant;
        const char* setup;
    };
    const Case cases[] = {{&TAnalysisCommands::CCAClick, "CCA", "0", "CCA Setup"},
                          {&TAnalysisCommands::RDAClick, "RDA", "1", "RDA Setup"},
                          {&TAnalysisCommands::dbRDAClick, "dbRDA", "2", "dbRDA Setup"}};
    openMatrix(MainSlot, ExampleMain);
    openMatrix(SecondSlot, ExampleSecond);
    for (const Case& c : cases) {
        host.shownDialogs.clear();
        // With the randomization tests off, each command shows exactly two dialogs, the set-up and
        // the title. No step is scripted, so both are accepted as they are.
        tavrel::app::Session::current().options().CcaOptions.CcaRandomizationTest = 0;
        tavrel::app::Session::current().options().RdaOptions.RdaRandomizationTest = 0;
        (commands.*c.click)();
        EXPECT_EQ(host.shownDialogs, (QStringList{c.setup, c.title}));
        EXPECT_EQ(called(), "CONSTRORD7");
        // The three commands launch the same library, so the module name cannot tell them apart.
        // This line in the options does: 0, 1 or 2.
        EXPECT_EQ(optionLine(seen(), "CCA RDA dbRDA"), c.variant) << c.title;
    }
}

TEST_F(CommandsTest, ConstrainedOrdinationNeedsMatchingRowNames) {
    openMatrix(MainSlot, ExampleMain, {"SU1", "SU2", "SU3"});
    // The same three names, but with the last two exchanged. The matrices hold the same sample
    // units, so it is the order alone that the check objects to.
    openMatrix(SecondSlot, ExampleSecond, {"SU1", "SU3", "SU2"});
    tavrel::app::Session::current().slotTable().record(MainSlot).rowEntity = "plots";
    ui.buttonAnswers = {platform::Yes};
    commands.CCAClick();
    ASSERT_EQ(ui.messages.size(), 1);
    // The row in the message is not the index in the list: the second name, index 1, is reported
    // as row 6. The text begins with the row entity of the main matrix, set to "plots" above.
    EXPECT_TRUE(ui.messages[0].text.startsWith("plots row 6 name SU2 of Main matrix doesn't match SU3"));
    // Yes to the message starts the search for unmatched rows, with 1 as its kind. The command
    // itself ends without a launch.
    EXPECT_EQ(host.unmatched, std::vector<int>{1});
    EXPECT_EQ(called(), "");

    // Graph labels from the second matrix: the order no longer matters.
    host.labelsFrom = 1;
    // The names are still in different order; the label source is the one thing that changed. The
    // dialogs that follow are unscripted and get accepted.
    commands.CCAClick();
    EXPECT_EQ(called(), "CONSTRORD7");
}

TEST_F(CommandsTest, GroupTestsShowTheirDialogsAndTellTheModuleWhichVariantToRun) {
    openMatrix(MainSlot, ExampleMain);
    openMatrix(SecondSlot, ExampleSecond);
    tavrel::app::Session::current().slotTable().record(MainSlot).columnNames = {"Sp1", "Plot"};
    tavrel::app::Session::current().slotTable().record(MainSlot).columnTypes = {"Q", "Q"};
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnNames = {"Elevation", "Moisture",
                                                                                  "SoilpH", "Grazing"};
    // Type C marks a categorical column and Q a quantitative one. Grazing, the factor used below,
    // is the one C column of the second matrix.
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes = {"Q", "Q", "Q", "C"};
    OptionValues& ov = tavrel::app::Session::current().options();
    ov.PerMANOVAOptions.PerMANOVAFactor1 = "Grazing";
    ov.PerMANOVAOptions.PerMANOVADesign = 0;
    // SumF reads the PerMANOVA options, so this setting is what brings up its random numbers
    // dialog.
    ov.PerMANOVAOptions.PerMANOVARandomizationTest = 1;
    host.script.push_back([](QDialog& d) { as<TPerMANOVAForm>(d).accept(); });
    host.script.push_back([](QDialog& d) {
        auto& f = as<TRandomNumbersForm>(d);
        ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->setText("999");
        f.accept();
    });
    commands.SumFClick();
    EXPECT_EQ(host.shownDialogs, (QStringList{"SumF Setup", "SumF Random Numbers", "SumF"}));
    EXPECT_EQ(called(), "DISTVARIANCE7");
    // SumF and PerMANOVA share a library and a set of options. This flag is 1 for SumF and 0 for
    // PerMANOVA, and is the module's way to know which of them was asked for.
    EXPECT_EQ(optionLine(seen(), "PerMANOVASumF"), "1");
    EXPECT_EQ(ov.PerMANOVAOptions.PerMANOVARandomizationRuns, "999");

    host.shownDialogs.clear();
    // With the test off the random numbers dialog drops out, leaving the set-up and the title,
    // which are accepted without a script.
    ov.PerMANOVAOptions.PerMANOVARandomizationTest = 0;
    commands.PerMANOVAClick();
    EXPECT_EQ(host.shownDialogs, (QStringList{"PerMANOVA Setup", "PerMANOVA"}));
    EXPECT_EQ(optionLine(seen(), "PerMANOVASumF"), "0");
    EXPECT_EQ(optionLine(seen(), "PerMANOVAFactor1"), "Grazing");

    // Cancel in the set-up runs nothing.
    host.shownDialogs.clear();
    // DISTVARIANCE7 has already run in this test, so its note must go before an empty result can
    // prove that the cancelled command launched nothing.
    fs::remove(work.file("CALLED.TXT"));
    host.script.push_back([](QDialog& d) { d.reject(); });
    commands.PerMANOVAClick();
    EXPECT_EQ(host.shownDialogs, QStringList{"PerMANOVA Setup"});
    EXPECT_EQ(called(), "");

    // MRPP groups the main matrix's rows when no second matrix is open: no
    // grouping-matrix choice.
    host.shownDialogs.clear();
    // Clearing the window closes the slot. The names and types stay in the record, yet the command
    // must treat the matrix as absent.
    tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
    // A leftover choice of the second matrix, which is now closed. The command has to fall back to
    // the main matrix by itself, as the 0 expected below shows.
    ov.MRPPGroupingMatrix = 1;
    ov.MRPPVarName = "Plot";
    ov.MrppOptions.MRPPExclude = 0;
    commands.MRPPClick();
    // The title of the first dialog names the matrix the groups are taken from, so it also
    // confirms the fall back to the main matrix.
    EXPECT_EQ(host.shownDialogs, (QStringList{"Main Matrix MRPP Grouping Variable", "MRPP Setup", "MRPP"}));
    EXPECT_EQ(called(), "GROUPPERM7");
    EXPECT_EQ(ov.MRPPGroupingMatrix, 0);
    // What the outside module reads: the grouping matrix and variable.
    EXPECT_EQ(optionLine(seen(), "MRPPGroupingMatrix"), "1");
    EXPECT_EQ(optionLine(seen(), "MRPPVarName"), "Plot");
}

TEST_F(CommandsTest, PolarOrdinationStopsWhenTheAxesQuestionIsCancelled) {
    openMatrix(MainSlot, ExampleMain);
    host.script.push_back([this](QDialog& d) {
        auto& f = as<TBcordSetupForm>(d);
        // Three axes with a residual list for axis 4 break the rule that the number of axes must
        // not be below the list axis. The form then puts a question to the user.
        ControlOf<QLineEdit>(f, "AxesEdit")->setText("3");
        ControlOf<QLineEdit>(f, "ListAxesEdit")->setText("4");
        // The answer has to be in place before accept is called, because the form asks its
        // question from within accept. Cancel leaves the set-up unaccepted, and the command ends
        // there.
        ui.buttonAnswers = {platform::Cancel};
        f.accept();
    });
    commands.BrayClick();
    EXPECT_EQ(host.shownDialogs, QStringList{"Bray-Curtis Setup"});
    EXPECT_EQ(ui.lastMessage(),
              "Number of axes (3) must be\rgreater than or equal to\rlist residual axis (4)");
    EXPECT_EQ(called(), "");

    // Subjective endpoints for one of two axes: the rule for the second,
    // then one pick list, and the chosen rows go to CHOICES.TMP.
    host.shownDialogs.clear();
    // A fourth name is needed because the pick list is filled with row names and the step below
    // selects the item at index 3.
    tavrel::app::Session::current().slotTable().record(MainSlot).rowNames = {"SU1", "SU2", "SU3", "SU4"};
    OptionValues& ov = tavrel::app::Session::current().options();
    // Of two axes, one gets endpoints chosen by hand. That leads to the dialog for the number of
    // subjective axes, then the method for the remaining axis, then a single pick list for axis 1.
    ov.BcordOptions.BcordEndPoint = 3;
    ov.BcordOptions.Axes = "2";
    ov.BcordOptions.ListResidual = "0";
    ov.BcordNSEPA = "1";
    host.script.push_back([](QDialog& d) { as<TBcordSetupForm>(d).accept(); });
    host.script.push_back([](QDialog& d) { as<TBcordSubjectiveForm>(d).accept(); });
    host.script.push_back([](QDialog& d) { as<TBcordEndpointMethodForm>(d).accept(); });
    host.script.push_back([](QDialog& d) {
        auto& f = as<TBcordPickListForm>(d);
        EXPECT_EQ(ControlOf<QLabel>(f, "AxisLabel")->text(), "Axis 1");
        // The rows are selected in reverse, SU4 before SU1, while the file expected below lists
        // SU1 first: the endpoints are written in list order, not in the order of selection.
        ControlOf<QListWidget>(f, "BcordListBox")->item(3)->setSelected(true);
        ControlOf<QListWidget>(f, "BcordListBox")->item(0)->setSelected(true);
        f.accept();
    });
    commands.BrayClick();
    EXPECT_EQ(host.shownDialogs, (QStringList{"Bray-Curtis Setup", "Bray-Curtis Subjective Axes",
                                              "Non-Subjective Endpoint Method",
                                              "Bray-Curtis Subjective Endpoints", "Bray-Curtis"}));
    EXPECT_EQ(called(), "ENDPOINTORD7");
    EXPECT_EQ(readFileBytes(work.file("CHOICES.TMP")), "SU1\r\nSU4\r\n");
}

TEST_F(CommandsTest, BlockedTestsNeedABlockingVariableOtherThanTheGroupingVariable) {
    openMatrix(MainSlot, ExampleMain);
    openMatrix(SecondSlot, ExampleSecond);
    tavrel::app::Session::current().slotTable().record(MainSlot).columnNames = {"Sp1"};
    tavrel::app::Session::current().slotTable().record(MainSlot).columnTypes = {"Q"};
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnNames = {"Block", "Treatment"};
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes = {"C", "C"};
    OptionValues& ov = tavrel::app::Session::current().options();
    // The same variable is set for grouping and blocking, so accepting the two dialogs unchanged
    // produces the conflict that the test is after.
    ov.MRPPVarName = "Treatment";
    ov.BMRPPVarName = "Treatment";
    ov.MrppOptions.MRPPExclude = 0;
    ov.IndicatorOptions.IndicatorRandomizationTest = 0;
    host.script.push_back([](QDialog& d) { d.accept(); });
    // The blocking dialog makes the comparison while it is being accepted. Cancel as the answer to
    // its message ends the command, so the set-up dialog does not appear.
    host.script.push_back([this](QDialog& d) {
        ui.buttonAnswers = {platform::Cancel};
        d.accept();
    });
    commands.MRBPClick();
    EXPECT_EQ(host.shownDialogs, (QStringList{"Second Matrix Blocked MRPP (MRBP) Grouping Variable",
                                              "Blocked MRPP (MRBP) Blocking Variable"}));
    EXPECT_EQ(ui.lastMessage(), "The grouping and blocking variable can not be the same.");
    EXPECT_EQ(called(), "");

    struct Case {
        void (TAnalysisCommands::*click)();
        QStringList dialogs;
        const char* module;
    };
    // The two commands go through the same pair of variable dialogs but launch different
    // libraries. The last title ends in a space, and the comparison is exact.
    const Case cases[] = {
        {&TAnalysisCommands::MRBPClick,
         {"Second Matrix Blocked MRPP (MRBP) Grouping Variable", "Blocked MRPP (MRBP) Blocking Variable",
          "Blocked MRPP (MRBP) Setup", "Blocked MRPP (MRBP) "},
         "BLOCKPERM7"},
        {&TAnalysisCommands::BlockedIndicatorSpeciesAnalysisClick,
         {"Second Matrix Blocked Indicator Species Analysis Grouping Var",
          "Blocked Indicator Species Analysis Blocking Variable", "Blocked Indicator Species Analysis Setup",
          "Blocked Indicator Species Analysis "},
         "FIDELVAL7"},
    };
    for (const Case& c : cases) {
        host.shownDialogs.clear();
        // Put back to the conflicting value for each case, so that "Block" at the end must come
        // from the row picked in this round.
        ov.BMRPPVarName = "Treatment";
        host.script.push_back([](QDialog& d) { d.accept(); });
        host.script.push_back([](QDialog& d) {
            auto& f = as<TBMRPPGroupVariableForm>(d);
            // Row 0 is "Block", the first column of the second matrix. It differs from the
            // grouping variable "Treatment", so this time the dialog accepts without a message.
            ControlOf<QListWidget>(f, "VariableListBox")->setCurrentRow(0);
            f.accept();
        });
        (commands.*c.click)();
        EXPECT_EQ(host.shownDialogs, c.dialogs);
        EXPECT_EQ(called(), c.module);
        EXPECT_EQ(ov.BMRPPVarName, "Block");
        // Index 1 stands for the second matrix here, the counterpart of the 0 that the MRPP test
        // expects for the main matrix.
        EXPECT_EQ(ov.MRPPGroupingMatrix, 1);
    }
    // Read after the loop, so these are the options of the last case, the blocked indicator
    // species analysis.
    EXPECT_EQ(optionLine(seen(), "BlockedISA"), "2");
}

TEST_F(CommandsTest, ARefusedTitleRunsNothing) {
    openMatrix(MainSlot, ExampleMain);
    // Without a randomization test the command has two dialogs, so the second step rejects the
    // title and not the random numbers.
    tavrel::app::Session::current().options().PcaOptions.PCARandomizationTest = 0;
    host.script.push_back([](QDialog& d) { d.accept(); });
    host.script.push_back([](QDialog& d) { d.reject(); });
    commands.PCAClick();
    EXPECT_EQ(called(), "");
}

TEST_F(CommandsTest, MissingModuleIsReportedByTheRunner) {
    openMatrix(MainSlot, ExampleMain);
    tavrel::app::Session::current().options().PCoAOptions.PCoARandomizationTest = 0;
    // The folder has no library for this analysis. The runner looks for it after the questions
    // have been answered, which is why both dialogs are expected before the message.
    commands.PCoAClick();
    EXPECT_EQ(host.shownDialogs,
              (QStringList{"Principal Coordinates Analysis Setup", "Principal Coordinates Analysis"}));
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.lastMessage().startsWith("Could not find ")) << ui.lastMessage().toStdString();
}

// Stands in for the conversion layer: notes each conversion and leaves the
// file it names.
class RecordingConverter : public MatrixCsvConverter {
  public:
    // Slot and file name of each conversion, in the order of the calls. The order is part of what
    // the test compares.
    std::vector<std::pair<int, std::string>> calls;
    bool Convert(int slot, const std::string&, const std::string& csvName) override {
        calls.emplace_back(slot, csvName);
        // The name comes without a folder, so the file lands in the current directory of the
        // process. Returning true afterwards lets the command go on to its options file and the
        // launch.
        testsupport::writeFileBytes(csvName, "csv\r\n");
        return true;
    }
};

class FourthCornerTest : public CommandsTest {
  protected:
    void SetUp() override {
        // The base version has to come first because it empties the slots that are filled next.
        CommandsTest::SetUp();
        openMatrix(MainSlot, ExampleMain);
        openMatrix(SecondSlot, ExampleSecond);
        openMatrix(TraitsSlot, "Traits.qel", {"sp1", "sp2"});
        // The columns of the main matrix carry the same names as the rows of the traits matrix:
        // species are columns in the one and rows in the other.
        tavrel::app::Session::current().slotTable().record(MainSlot).columnNames = {"sp1", "sp2"};
        tavrel::app::Session::current().slotTable().record(TraitsSlot).columnNames = {"height"};
        commands.SetCsvConverter(&converter);
    }
    void TearDown() override {
        // The command object keeps a pointer to converter, which is a member of this derived class
        // and is destroyed before the base fixture that owns commands. The pointer is taken back
        // before that happens.
        commands.SetCsvConverter(nullptr);
        CommandsTest::TearDown();
    }
    RecordingConverter converter;
};

TEST_F(FourthCornerTest, TraitsFileMayNotBeTheMainMatrix) {
    // Changing the bare name is enough: the path still points to the traits file, but the
    // comparison is made on the file name. The refusal comes before any dialog or conversion.
    tavrel::app::Session::current().slotTable().record(TraitsSlot).fileName = ExampleMain;
    commands.FourthCornerProblemClick();
    EXPECT_EQ(ui.lastMessage(), "Species Attribute File cannot be main or second matrix");
    EXPECT_TRUE(host.shownDialogs.isEmpty());
    EXPECT_TRUE(converter.calls.empty());
}

TEST_F(FourthCornerTest, ConvertsTheMatricesWritesItsOptionFileAndLaunchesTheModule) {
    // Runs out of range in the file left by an earlier run become 999.
    testsupport::writeFileBytes(work.file("Traitenvlink.opt"),
                                "x\r\nWORK3.CSV\r\nl\r\n1\r\nl\r\n\r\nl\r\n20000\r\nl\r\n2\r\nl\r\n1\r\n");
    // The file written above alternates label and value lines after its first two lines. Its
    // values are source 1, empty seeds, 20000 runs, model 2 and adjustment 1. The two variables
    // here catch what the dialogs make of it.
    QString offeredRuns;
    int shownModel = -1;
    host.script.push_back([&shownModel](QDialog& d) {
        auto& f = as<TFourthCornerForm>(d);
        shownModel = ControlOf<RadioGroup>(f, "RandomModelRadioGroup")->index();
        // The defaults button replaces what was read from the file. The step checks the result and
        // then picks other values, so that neither the old file nor the defaults can explain what
        // is written in the end.
        f.defaultsButton()->click();
        EXPECT_EQ(ControlOf<RadioGroup>(f, "RandomModelRadioGroup")->index(), 5); // Combined
        EXPECT_EQ(ControlOf<RadioGroup>(f, "PAdjustmentRadioGroup")->index(), 2); // Benjamini & Hochberg
        ControlOf<RadioGroup>(f, "RandomModelRadioGroup")->setIndex(3);           // Within Rows
        ControlOf<RadioGroup>(f, "PAdjustmentRadioGroup")->setIndex(0);           // Bonferroni
        f.accept();
    });
    host.script.push_back([&offeredRuns, this](QDialog& d) {
        auto& f = as<TRandomNumbersForm>(d);
        offeredRuns = ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->text();
        ControlOf<RadioGroup>(f, "SourceRadioGroup")->setIndex(1);
        ControlOf<QLineEdit>(f, "SeedOneEdit")->setText("321");
        // Ten is just below the lowest permitted number, 11. The first accept therefore shows a
        // message and leaves the dialog unaccepted, and the step can correct the number and accept
        // again.
        ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->setText("10");
        f.accept();
        EXPECT_EQ(ui.lastMessage(), "Value not in the range\r\r11 to 15999");
        ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->setText("499");
        f.accept();
    });
    commands.FourthCornerProblemClick();

    // The file said model 2, and the form counts from 0, so index 1 is selected.
    EXPECT_EQ(shownModel, 1);
    EXPECT_EQ(offeredRuns, "999");
    EXPECT_EQ(host.shownDialogs, (QStringList{"Fourth Corner Analysis Setup", "Fourth Corner Random Numbers",
                                              "Fourth Corner Analysis"}));
    // The traits matrix is converted first, then the main matrix, then the second one, each under
    // a fixed name of its own.
    const std::vector<std::pair<int, std::string>> expected{
        {TraitsSlot, "WORK3.CSV"}, {MainSlot, "WORK.CSV"}, {SecondSlot, "WORK2.CSV"}};
    EXPECT_EQ(converter.calls, expected);
    // The file starts with the path of the traits matrix and its converted name; pairs of label
    // and value follow. The choices are written counted from one, so model index 3 becomes 4 and
    // adjustment index 0 becomes 1. The labels carry the permitted values and, after the
    // semicolon, the default.
    EXPECT_EQ(
        readFileBytes(work.file("Traitenvlink.opt")),
        tavrel::app::Session::current().slotTable().record(TraitsSlot).path +
            "\r\nWORK3.CSV\r\nForthCornerRandomSource 1 = time, 2 = seed; 1\r\n2\r\n"
            "ForthCornerRandomSeeds 1, 9999\r\n321\r\nForthCornerRandomizationRuns 11, 15999; 999\r\n499\r\n"
            "ForthCornerRandomModel 1, 2, 3, 4, 5, 6; 3\r\n4\r\nPAdjustmentTypeofProblem 1, 2, 3; "
            "3\r\n1\r\n");
    // This project builds no fourth-corner module: the runner says so.
    EXPECT_TRUE(ui.lastMessage().startsWith("Could not find ")) << ui.lastMessage().toStdString();
    // The failed launch must release the runner again, otherwise it would go on counting as busy.
    EXPECT_FALSE(runner.state().BusyFlag);
}

TEST_F(CommandsTest, FuzzySetOrdinationNeedsAQuantitativeSecondMatrixAndWritesItsOptionFile) {
    openMatrix(MainSlot, ExampleMain);
    openMatrix(SecondSlot, ExampleSecond);
    tavrel::app::Session::current().slotTable().record(MainSlot).columnNames = {"sp1", "sp2"};
    // A single categorical column leaves nothing to ordinate by, so the command stops before its
    // first dialog.
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes = {"C"};
    commands.FuzzyOrdClick();
    EXPECT_EQ(ui.lastMessage(), "Second Matrix requires at least one 'Q' variable.");
    EXPECT_TRUE(host.shownDialogs.isEmpty());

    tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes = {"C", "Q"};
    tavrel::app::Session::current().slotTable().record(SecondSlot).columnNames = {"Grazing", "Elevation"};
    testsupport::writeFileBytes(work.file("Setgradient.opt"),
                                "l\r\nEuclidean\r\nl\r\n1\r\nl\r\n\r\nl\r\n99\r\nl\r\n1\r\n");
    // The set-up offers the randomization test as the file left it.
    host.script.push_back([](QDialog& d) {
        auto& f = as<TFuzzyOrderForm>(d);
        EXPECT_TRUE(ControlOf<QCheckBox>(f, "RandomizationTestCheckBox")->isChecked());
        // Index 2 is stored as a number in the general distance options but written to the
        // command's own file by name, as Jaccard. The file prepared above said Euclidean, so the
        // old value must have been replaced.
        ControlOf<RadioGroup>(f, "DistanceRadioGroup")->setIndex(2);
        f.accept();
    });
    host.script.push_back([](QDialog& d) {
        auto& f = as<TRandomNumbersForm>(d);
        ControlOf<RadioGroup>(f, "SourceRadioGroup")->setIndex(1);
        ControlOf<QLineEdit>(f, "SeedOneEdit")->setText("55");
        ControlOf<QLineEdit>(f, "RandomizationRunsEdit")->setText("150");
        f.accept();
    });
    commands.FuzzyOrdClick();
    // The title is asked with the other questions, before the first library.
    EXPECT_EQ(host.shownDialogs,
              (QStringList{"Fuzzy Set Ordination Setup", "Fuzzy Set Ordination Random Numbers",
                           "Fuzzy Set Ordination"}));
    // The first file leaves out the categorical Grazing, while the second lists both columns with
    // a 0 or 1 in front that tells whether the column is used.
    EXPECT_EQ(readFileBytes(work.file("FuzzyOrder.txt")), "1\r\n1\tElevation\r\n");
    EXPECT_EQ(readFileBytes(work.file("FuzzyKeep.txt")), "0\tGrazing\r\n1\tElevation\r\n");
    EXPECT_EQ(tavrel::app::Session::current().options().DistanceMeasureOptions.Main, 2);
    EXPECT_EQ(
        readFileBytes(work.file("Setgradient.opt")),
        "SetgradientDistanceMeasure\r\nJaccard\r\nSetgradientRandomSource 1 = time, 2 = seed; 1\r\n2\r\n"
        "SetgradientRandomSeeds 1, 9999\r\n55\r\nSetgradientRandomizationRuns 11, 15999; 99\r\n150\r\n"
        "Randomization Test 0 = no, 1 = yes; 0\r\n1\r\n");
    // The matrix handed to the distance writer is prepared before the runner finds out that the
    // library is missing, so it exists although nothing was launched.
    EXPECT_TRUE(fs::exists(work.file("WORK.QEL")));
    EXPECT_EQ(tavrel::app::Session::current().options().WriteSpreadsheetFile, "")
        << "lent to the distance writer only";
    // No distance writer in the test module folder: the runner's message,
    // and the ordination is not launched.
    EXPECT_TRUE(ui.lastMessage().startsWith("Could not find ")) << ui.lastMessage().toStdString();
    EXPECT_EQ(called(), "");
}

#ifdef TAVREL_HAVE_PRINCAXES7
TEST_F(CommandsTest, RealPcaOfTheExampleMatrixLeavesItsResultsAndNoErrorFile) {
    // Replaces the folder set in SetUp, so the library that gets loaded is the built one. It
    // computes real results and leaves no CALLED.TXT to check.
    runner.setProgramFolder(QString::fromUtf8(TAVREL_PROGRAM_DIR) + "/");
    openMatrix(MainSlot, ExampleMain);
    host.script.push_back([](QDialog& d) {
        auto& f = as<TPCASetupForm>(d);
        ControlOf<RadioGroup>(f, "CrossProductsRadioGroup")->setIndex(0);
        ControlOf<QCheckBox>(f, "RandomizationTestCheckBox")->setChecked(false);
        f.accept();
    });
    commands.PCAClick();

    // If the error file does exist, its text becomes part of the failure message, which saves
    // looking for it in the temporary folder.
    EXPECT_FALSE(fs::exists(work.file("TAVREL.ERR")))
        << (fs::exists(work.file("TAVREL.ERR")) ? readFileBytes(work.file("TAVREL.ERR")) : "");
    EXPECT_TRUE(fs::exists(work.file("RESULT.TXT")));
    EXPECT_TRUE(fs::exists(work.file("GRAPHROW.GPH")));
    // Besides being written, the results must have been opened: the host notes the slot of each
    // text it is asked to open.
    EXPECT_NE(std::find(host.openedTexts.begin(), host.openedTexts.end(), ResultSlot),
              host.openedTexts.end());
    EXPECT_NE(std::find(host.openedTexts.begin(), host.openedTexts.end(), RowSlot), host.openedTexts.end());
    // Messages as such are permitted; the run fails the test when one of them is an error.
    for (const auto& m : ui.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}
#endif

#ifdef TAVREL_HAVE_DIVISPLIT7
TEST_F(CommandsTest, RealTwinspanOfTheExampleMatrixLeavesItsReportAndSampleClasses) {
    runner.setProgramFolder(QString::fromUtf8(TAVREL_PROGRAM_DIR) + "/");
    openMatrix(MainSlot, ExampleMain);
    // Nothing is scripted, so the dialogs are accepted with the factory options.
    commands.TWINSPANClick();

    EXPECT_FALSE(fs::exists(work.file("TAVREL.ERR")))
        << (fs::exists(work.file("TAVREL.ERR")) ? readFileBytes(work.file("TAVREL.ERR")) : "");
    ASSERT_TRUE(fs::exists(work.file("RESULT.TXT")));
    ASSERT_TRUE(fs::exists(work.file("SAMCLASS.TXT")));
    // One line per sample unit of the example community.
    const std::string classes = readFileBytes(work.file("SAMCLASS.TXT"));
    // The record holds just the three row names that openMatrix made up. Thirty lines therefore
    // show that the module worked from the matrix file itself.
    EXPECT_EQ(std::count(classes.begin(), classes.end(), '\n'), 30);
    EXPECT_NE(std::find(host.openedTexts.begin(), host.openedTexts.end(), ResultSlot),
              host.openedTexts.end());
    for (const auto& m : ui.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}
#endif

} // namespace

// Weighted averaging multiplies the main matrix by the weights of the
// chosen matrix: the product AE divided by row totals, weights from the
// second (2) or traits (3) matrix as the options file writes them.
TEST_F(CommandsTest, WeightedAveragingHandsTheProductToMatmultiply) {
    struct Case {
        int choice;
        const char* multiply;
    };
    openMatrix(MainSlot, ExampleMain);
    openMatrix(SecondSlot, ExampleSecond);
    openMatrix(TraitsSlot, ExampleSecond);
    // Four columns in the main matrix against four rows in each weight matrix: the inner sizes of
    // the product agree, so no warning comes up. The sizes are set by hand because openMatrix
    // leaves them at zero.
    tavrel::app::Session::current().slotTable().record(MainSlot).dataColumns = 4;
    tavrel::app::Session::current().slotTable().record(SecondSlot).dataRows = 4;
    tavrel::app::Session::current().slotTable().record(TraitsSlot).dataRows = 4;
    for (const Case c : {Case{0, "2"}, Case{1, "3"}}) {
        host.shownDialogs.clear();
        // Set afresh for each case, so that what the command stored in the first round does not
        // reach the options of the second.
        tavrel::app::Session::current().options().MultiplyOptions = {0, 1, 0, 0};
        host.script.push_back([c](QDialog& d) {
            ControlOf<RadioGroup>(as<TWeightedAveragingForm>(d), "WARadioGroup")->setIndex(c.choice);
            d.accept();
        });
        commands.WeightedAveragingClick();
        EXPECT_EQ(host.shownDialogs, (QStringList{"Weighted Averaging Setup", "Weighted Averaging"}));
        EXPECT_EQ(called(), "MATMULTIPLY7");
        const std::string opt = seen();
        EXPECT_EQ(optionLine(opt, "MultiplyType"), "5");
        EXPECT_EQ(optionLine(opt, "Normalize"), "1");
        EXPECT_EQ(optionLine(opt, "Divide"), "3");
        // The options file counts the matrices by slot, with the main matrix as 1. Choice 0, the
        // second matrix, is thus written as 2 and choice 1, the traits matrix, as 3.
        EXPECT_EQ(optionLine(opt, "Multiply Second Or Traits"), c.multiply);
    }
}

TEST_F(CommandsTest, WeightedAveragingStopsWhenWeightsDoNotFitTheMainColumns) {
    openMatrix(MainSlot, ExampleMain);
    openMatrix(TraitsSlot, ExampleSecond);
    tavrel::app::Session::current().slotTable().record(MainSlot).dataRows = 3;
    tavrel::app::Session::current().slotTable().record(MainSlot).dataColumns = 4;
    // Five weight rows do not fit the four columns of the main matrix. The other two sizes, 3 and
    // 2, differ as well but do not matter for the product.
    tavrel::app::Session::current().slotTable().record(TraitsSlot).dataRows = 5;
    tavrel::app::Session::current().slotTable().record(TraitsSlot).dataColumns = 2;
    QStringList lines;
    // Starts as true, so the check below fails if the warning step is never reached.
    bool rowLinesShown = true;
    host.script.push_back([](QDialog& d) {
        // With the second slot closed, the form has to preselect the traits matrix, index 1. The
        // step accepts that choice without touching it.
        EXPECT_EQ(ControlOf<RadioGroup>(as<TWeightedAveragingForm>(d), "WARadioGroup")->index(), 1)
            << "the open matrix";
        d.accept();
    });
    host.script.push_back([&](QDialog& d) {
        auto& w = as<TMatrixWarningForm>(d);
        EXPECT_EQ(w.Matrix(), 2);
        // isHidden tells whether a label was hidden on purpose. isVisible would be no use here, as
        // the dialog is not put on the screen and its labels would count as invisible in either
        // case.
        rowLinesShown = !ControlOf<QLabel>(w, "RowsLabel1")->isHidden() ||
                        !ControlOf<QLabel>(w, "RowsLabel2")->isHidden();
        // The labels are gathered in the order in which the message is read, so the list compared
        // below reads as its full sentences.
        for (QLabel* l : {ControlOf<QLabel>(w, "ColsLabel1"), ControlOf<QLabel>(w, "ColsLabel2"),
                          ControlOf<QLabel>(w, "TypeLabel1"), ControlOf<QLabel>(w, "MainLabel"),
                          ControlOf<QLabel>(w, "SecondLabel"), ControlOf<QLabel>(w, "TypeLabel2")})
            lines << l->text();
        d.accept();
    });
    commands.WeightedAveragingClick();
    // The warning takes the place of the title dialog, and even accepting it does not lead to a
    // launch.
    EXPECT_EQ(host.shownDialogs, (QStringList{"Weighted Averaging Setup", "Matrix Incompatibility Warning"}));
    EXPECT_FALSE(rowLinesShown) << "only the main columns and the weight rows matter";
    EXPECT_EQ(lines, (QStringList{
                         "The number of columns in main and the", "number of rows in traits matrix must",
                         "be the same for weighted averaging.", "Main matrix has 3 rows and 4 columns.",
                         "Traits matrix has 5 rows and 2 columns.", "Weighted averaging is not possible."}));
    EXPECT_EQ(called(), "");
}

TEST_F(CommandsTest, WeightedAveragingNeedsASecondOrTraitsMatrix) {
    openMatrix(MainSlot, ExampleMain);
    commands.WeightedAveragingClick();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, "Second or traits matrix required for this analysis.");
    EXPECT_EQ(ui.messages[0].kind, platform::MsgKind::Information);
    // The whole button set is compared here, so an extra button would fail the test, unlike a
    // check of the Help bit alone.
    EXPECT_EQ(ui.messages[0].buttons, unsigned(platform::Ok | platform::Help));
    EXPECT_TRUE(host.shownDialogs.isEmpty());

    // The matrix chosen for the weights must be open.
    openMatrix(SecondSlot, ExampleSecond);
    host.script.push_back([](QDialog& d) {
        // The second matrix is open, but the step picks the traits matrix, which is not. That
        // gives the second message, and nothing is launched.
        ControlOf<RadioGroup>(as<TWeightedAveragingForm>(d), "WARadioGroup")->setIndex(1);
        d.accept();
    });
    commands.WeightedAveragingClick();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(called(), "");
}

TEST(MatrixWarningForm, SecondMatrixLinesAndTheOperationNames) {
    // This test has no fixture, so it sets the sizes in the shared session itself. Six columns
    // against seven rows is the mismatch that the form describes.
    tavrel::app::Session::current().slotTable().record(MainSlot).dataRows = 10;
    tavrel::app::Session::current().slotTable().record(MainSlot).dataColumns = 6;
    tavrel::app::Session::current().slotTable().record(SecondSlot).dataRows = 7;
    tavrel::app::Session::current().slotTable().record(SecondSlot).dataColumns = 2;
    TMatrixWarningForm w(tavrel::app::Session::current().slotTable());
    // Two wordings are needed: the first, with its full stop, ends the sentence "be the same for
    // ...", and the second, capitalised, begins "... is not possible."
    w.SetOperation("matrix multiplication.", "Multiplication");
    // Without a choice of matrix the form speaks of the second one, which it numbers 1; the traits
    // matrix is 2.
    EXPECT_EQ(w.Matrix(), 1);
    EXPECT_EQ(w.HelpContext(), help::MatrixSizeWarning);
    // The row lines stay in view for matrix multiplication, whereas weighted averaging hides them.
    EXPECT_FALSE(ControlOf<QLabel>(w, "RowsLabel1")->isHidden());
    EXPECT_EQ(ControlOf<QLabel>(w, "ColsLabel2")->text(), "number of rows in second matrix must");
    EXPECT_EQ(ControlOf<QLabel>(w, "MainLabel")->text(), "Main matrix has 10 rows and 6 columns.");
    EXPECT_EQ(ControlOf<QLabel>(w, "SecondLabel")->text(), "Second matrix has 7 rows and 2 columns.");
    EXPECT_EQ(ControlOf<QLabel>(w, "TypeLabel1")->text(), "be the same for matrix multiplication.");
    EXPECT_EQ(ControlOf<QLabel>(w, "TypeLabel2")->text(), "Multiplication is not possible.");
    // There is no TearDown to tidy up after a plain TEST, so the sizes are set back to zero by
    // hand and do not stay behind in the session.
    tavrel::app::Session::current().slotTable().record(MainSlot).dataRows =
        tavrel::app::Session::current().slotTable().record(MainSlot).dataColumns = 0;
    tavrel::app::Session::current().slotTable().record(SecondSlot).dataRows =
        tavrel::app::Session::current().slotTable().record(SecondSlot).dataColumns = 0;
}

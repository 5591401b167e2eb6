// Advisor | Show Current Profile from the main window through the real
// profile library: the answers of the profile dialogs and those read from
// the advisor answers file at start-up reach the library through the file.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TDistributionsForm.h"
#include "options/TProfilerDistancesForm.h"
#include "options/TProfilerForm.h"
#include "options/core/AdvisorOptionsFile.h"
#include "tavrel/TextLines.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Answers the dialogs of a command by their type and records what they showed, so a test only
// triggers a menu action and compares the records afterwards. A dialog without a branch of its own
// is accepted as it opened.
class ProfileRun : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"datasketch7.so", "freqcurves7.so"});
        modalAnswer = [this](QDialog& dialog) {
            // Recorded before the type is looked at, so dialogs without a branch are listed too.
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* setup = dynamic_cast<TProfilerForm*>(&dialog)) {
                ControlOf<QCheckBox>(*setup, "MainAbundancePresenceDataCheckBox")->setChecked(true);
            } else if (auto* distances = dynamic_cast<TProfilerDistancesForm*>(&dialog)) {
                // Read before the next statement overwrites it: this is the measure the form
                // opened with.
                startingMeasure = ControlOf<RadioGroup>(*distances, "MainDistanceRadioGroup")->index();
                ControlOf<RadioGroup>(*distances, "MainDistanceRadioGroup")->setIndex(3); // Euclidean
            } else if (auto* distributions = dynamic_cast<TDistributionsForm*>(&dialog)) {
                offeredVariables = ControlOf<QComboBox>(*distributions, "VariableComboBox")->count();
                ControlOf<QComboBox>(*distributions, "VariableComboBox")->setCurrentIndex(0);
                ControlOf<RadioGroup>(*distributions, "DistributionTypeRadioGroup")
                    ->setIndex(0); // continuous
                ControlOf<RadioGroup>(*distributions, "LognormalMethodRadioGroup")->setIndex(0);
                // 100 steps and 10 percent pass the form's entry checks, which refuse 9 steps and
                // 0.5 percent in the last test below.
                ControlOf<QLineEdit>(*distributions, "CurveStepsEdit")->setText(QStringLiteral("100"));
                ControlOf<QLineEdit>(*distributions, "DistributionsFixedPercentEdit")
                    ->setText(QStringLiteral("10"));
            }
            // A form's own checks can refuse accept(), so the result is read back from the dialog
            // and not assumed to be Accepted.
            dialog.accept();
            return dialog.result();
        };
    }

    QStringList shownDialogs;
    // -1 means the dialog was not shown. A start value of 0 would let the check for measure 0 pass
    // without it.
    int startingMeasure = -1;
    int offeredVariables = -1;
};

TEST_F(ProfileRun, ProfileDialogsAndStoredAnswersReachTheLibrary) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    // Answers of an earlier session: the goal and a damaged line.
    tavrel::app::Session::current().advisorOptions() = app::AdvisorOptions();
    app::AdvisorOptions earlier;
    // The file holds choices one higher than their index: goal 4 is written as "5" and group
    // answer 0 as "1", the text replaced below.
    earlier.Answers.Goal = 4;
    earlier.Answers.Groups = 0;
    std::string stored = app::FormatAdvisorOptions(earlier, "", "");
    // The 11 characters are "Groups" with its line end (8) and "1" with its own (3). If the text
    // were not found, replace() would throw on the npos position and the test would fail here.
    stored.replace(stored.find("Groups\r\n1\r\n"), 11, "Groups\r\nx\r\n");
    // The folder and the answers file must be in place before start(), because the answers are
    // read at start-up.
    fs::create_directories(work());
    testsupport::writeFileBytes(work() / "Advisor7.opt", stored);

    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    QAction* item = form->action(QStringLiteral("ShowCurrentProfile"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Drops the messages of start-up and opening, so the loop at the end judges this command
    // alone.
    fakeUi.messages.clear();
    item->trigger();
    settle();

    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Profiler Setup")));
    EXPECT_EQ(startingMeasure, 0); // species data start on Sorensen
    // The streamed text is evaluated only when the check fails, so the file is not read when it is
    // absent.
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find(" Data Set Profile "), std::string::npos) << report;

    const std::vector<std::string> lines =
        tavrel::SplitLines(testsupport::readFileBytes(work() / "Advisor7.opt"));
    // An ASSERT, because the unchecked indexes below reach up to 104.
    ASSERT_EQ(lines.size(), 107u);
    EXPECT_EQ(lines[2], "2");              // main matrix holds species data
    EXPECT_EQ(lines[14], "Community.qel"); // main matrix file
    EXPECT_EQ(lines[18], "5");             // goal, read at start-up
    // An undamaged line would have given "1" here. The goal above was still taken, so a line that
    // cannot be read costs only its own answer.
    EXPECT_EQ(lines[20], "2");             // groups: the damaged line kept the initial answer
    // Index 3, set in the distances dialog, written one higher.
    EXPECT_EQ(lines[104], "4");            // profile distance of the main matrix
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// Graph > Distributions of the environmental matrix: only its "Q" columns
// are offered, and the distributions library runs on the chosen one.
TEST_F(ProfileRun, DistributionsRunFromTheGraphMenu) {
    const fs::path environment = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(environment.string()));
    settle();
    const app::TChildParams& matrix = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_NE(matrix.window, nullptr);
    // Counted from the opened matrix itself, so the expected number of entries follows the example
    // file.
    int quantitative = 0;
    for (const std::string& type : matrix.columnTypes)
        quantitative += type == "Q" ? 1 : 0;
    QAction* item = form->action(QStringLiteral("DistributionsMain"));
    ASSERT_NE(item, nullptr);
    // Brings the enabled state of the commands up to date before it is tested.
    form->UpdateMenus();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Distributions")));
    // Would still be -1 if the dialog had not come up.
    EXPECT_EQ(offeredVariables, quantitative);
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    EXPECT_EQ(tavrel::app::Session::current().options().DistributionsOptions.CurveSteps, "100");
    const std::string result = testsupport::readFileBytes(work() / "RESULT.TXT");
    // The name is taken from the options the dialog filled, so the test does not depend on how the
    // example names its first column.
    EXPECT_NE(
        result.find(tavrel::app::Session::current().options().DistributionsOptions.DistributionVariable),
        std::string::npos)
        << result;
}

// The distributions set-up's entry checks, and the discrete kind keeping
// the stored curve settings whatever the entries show.
TEST_F(ProfileRun, DistributionsSetupChecksItsEntries) {
    const fs::path environment = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(environment.string()));
    settle();
    // A reference into the session's options, which are also handed to each form below, so
    // accepted entries show up through it.
    app::TDistributionsOptions& stored = tavrel::app::Session::current().options().DistributionsOptions;
    stored = app::TDistributionsOptions{};
    // Start values that differ from the entries of the cases, so the final checks can tell which
    // case wrote last.
    stored.CurveSteps = "50";
    stored.FixedPercent = "5";
    stored.LognormalConstant = "1";
    struct Case {
        int type, method;
        const char *steps, *constant, *percent;
        bool accepted;
    };
    // The order matters, because the stored options carry over. The first case stores its entries,
    // the two refused ones must leave them alone, and the discrete one may change only the type.
    const Case cases[] = {
        {0, 1, "100", "99999999", "10", true}, // the widest constant
        {0, 0, "100", "", "0.5", false},       // percent below 1
        {0, 0, "9", "", "10", false},          // fewer than 10 steps
        {1, 1, "x", "-3", "0", true},          // discrete: the entries are off
    };
    for (const Case& c : cases) {
        TDistributionsForm setup(tavrel::app::Session::current().options(),
                                 tavrel::app::Session::current().slotTable(), app::MainSlot, '.', form.get());
        ControlOf<QComboBox>(setup, "VariableComboBox")->setCurrentIndex(0);
        ControlOf<RadioGroup>(setup, "DistributionTypeRadioGroup")->setIndex(c.type);
        ControlOf<RadioGroup>(setup, "LognormalMethodRadioGroup")->setIndex(c.method);
        // Sets which entries are enabled for the type and method just chosen. The texts come after
        // it, as setText() also works on a disabled entry and the discrete case needs "x" to be
        // there.
        setup.UpdateEnabled();
        ControlOf<QLineEdit>(setup, "CurveStepsEdit")->setText(QString::fromLatin1(c.steps));
        ControlOf<QLineEdit>(setup, "ConstantEdit")->setText(QString::fromLatin1(c.constant));
        ControlOf<QLineEdit>(setup, "DistributionsFixedPercentEdit")->setText(QString::fromLatin1(c.percent));
        // Called without showing the form. A refused entry leaves the result at its initial
        // Rejected.
        setup.accept();
        EXPECT_EQ(setup.result() == QDialog::Accepted, c.accepted) << c.steps << " " << c.percent;
    }
    // The discrete case stored the type and kept the curve settings.
    EXPECT_EQ(stored.DistributionType, 1);
    // From the first case: not the initial "50", the refused "9" or the "x" of the discrete case.
    EXPECT_EQ(stored.CurveSteps, "100");
    EXPECT_EQ(stored.FixedPercent, "10");
    EXPECT_EQ(stored.LognormalConstant, "99999999");
}

} // namespace

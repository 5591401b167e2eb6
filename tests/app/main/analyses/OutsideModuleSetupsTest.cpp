// Commands of outside modules, which are not installed here, from the main
// window: Summary | Write Distance Matrix refuses a spreadsheet output
// without a file, and what its set-up takes is what the options file hands
// to the distance writer; Tools | Matrix To Graph names the graph file to
// write.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TFunctionalDiversityForm.h"
#include "options/TSpeciesListSetupForm.h"
#include "options/TWriteDistanceMatrixSetupForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Drives commands of the main window up to the point where their module would take over, and
// judges them by the dialogs shown, the messages raised and the values left in TAVREL7.OPT. SetUp
// installs one modalAnswer that records the title of a dialog, fills in the set-up forms it knows
// and accepts. The path fields steer it: while a path is empty the file entry stays untouched, so
// a test can trigger a command once to be refused, set the path and trigger it again. Matrices
// have to be opened and settled before a command is triggered, and optionValue reads the file
// after the run.
class OutsideModuleSetups : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // The lambda captures the fixture, not the paths, so it sees the value a path has when the
        // dialog opens; that is what lets a test change the path between two triggers. A dialog of
        // another type is accepted just as it came up.
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* lists = dynamic_cast<TSpeciesListSetupForm*>(&dialog)) {
                // Checked on both passes of the species test, so the absence of the statistics
                // dialog on the first pass is due to the blank file entry, not to this box.
                ControlOf<QCheckBox>(*lists, "AggregateUnitsCheckBox")->setChecked(true);
                if (!speciesFile.empty())
                    ControlOf<FileChoice>(*lists, "Species")->Pick(speciesFile);
            } else if (auto* diversity = dynamic_cast<TFunctionalDiversityForm*>(&dialog)) {
                // The output is switched on even while raoFile is empty; that combination is what
                // the first pass of the diversity test needs to be refused.
                ControlOf<FileChoice>(*diversity, "DoQseparate")->checkBox()->setChecked(true);
                if (!raoFile.empty())
                    ControlOf<FileChoice>(*diversity, "DoQseparate")->Pick(raoFile);
            } else if (auto* setup = dynamic_cast<TWriteDistanceMatrixSetupForm*>(&dialog)) {
                // Indexes count from 0 and the options file from 1: index 2 is expected back as
                // "3" under WriteTo.
                ControlOf<RadioGroup>(*setup, "WriteToRadioGroup")->setIndex(2); // both files
                setup->ControlClick();
                ControlOf<RadioGroup>(*setup, "DistanceRadioGroup")->setIndex(4); // relative Euclidean
                if (!sheet.empty())
                    ControlOf<FileChoice>(*setup, "SpreadSheetMatrix")->Pick(sheet);
            }
            // accept() has to come before result(), which then passes on the outcome the form
            // itself settled on instead of a fixed Accepted.
            dialog.accept();
            return dialog.result();
        };
    }
    // Returns the line that follows the label's line. For "\r\nWriteTo \r\n3\r\n" the match is at
    // 0, the next line end at 10, the value starts at 12 and "3" is returned.
    std::string optionValue(const std::string& label) const {
        const std::string options = testsupport::readFileBytes(work() / "TAVREL7.OPT");
        // The line end in front and the blank or line end behind make the label match as a whole:
        // "DoQseparate" does not stop at "DoQseparateOutfile", nor "Main" in the middle of a line.
        std::size_t at = options.find("\r\n" + label + " ");
        if (at == std::string::npos)
            at = options.find("\r\n" + label + "\r\n");
        // A label that is not found gives "?", which no test here expects, so the comparison fails
        // and shows it instead of substr throwing.
        if (at == std::string::npos)
            return "?";
        // Searching from at + 2 steps over the line end that opens the match; from at itself the
        // search would find that one again and return the label's own line.
        const std::size_t value = options.find("\r\n", at + 2) + 2;
        return options.substr(value, options.find("\r\n", value) - value);
    }

    // Titles in the order the dialogs opened. They pile up over several triggers until a test
    // clears them.
    QStringList shownDialogs;
    std::string sheet;
    std::string raoFile;
    std::string speciesFile;
};

TEST_F(OutsideModuleSetups, SpreadsheetOutputNeedsAFileAndTheChoicesReachTheOptionsFile) {
    const fs::path community = writeMatrix(userFiles() / "Plots.qel", 5, 3);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    // Stops here if the matrix did not open; the checks of the menu item below would otherwise
    // fail for a less obvious reason.
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    QAction* item = form->action(QStringLiteral("WriteDistanceMain"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    // Drops what start-up and opening may have reported, so that lastMessage() belongs to this
    // command.
    fakeUi.messages.clear();
    item->trigger();
    settle();
    EXPECT_EQ(fakeUi.lastMessage(), "Spreadsheet file is blank");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Write Distance Main Matrix")));
    // The refusal ends the command: no title was asked for.
    EXPECT_EQ(shownDialogs.back(), "Write Distance Main Matrix");

    sheet = (userFiles() / "Distances.csv").string();
    fakeUi.messages.clear();
    // Without this the title left by the refused run would satisfy the check below even if no
    // dialog opened the second time.
    shownDialogs.clear();
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Write Distance Main Matrix")));
    EXPECT_EQ(optionValue("WriteTo"), "3");
    EXPECT_EQ(optionValue("WriteSpreadsheetFile"), sheet);
    EXPECT_EQ(optionValue("SpreadsheetFileType"), "2");
    // The relative Euclidean choice, index 4 in the radio group, written counting from 1.
    EXPECT_EQ(optionValue("Main"), "5");
    EXPECT_EQ(optionValue("MatrixOption"), "1");
    // The module itself is not part of the program.
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    // The run ends with a message naming the module, yet the option values checked above are
    // already in the work folder.
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("DISTWRITER7"), Qt::CaseInsensitive))
        << fakeUi.lastMessage().toStdString();
}

// Traits | Functional Diversity: a file output switched on needs its file.
TEST_F(OutsideModuleSetups, FunctionalDiversityOutputsNeedTheirFiles) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path traits = userFiles() / "Traits.qel";
    // Copies keep the example files out of the session's reach. copy_file without options fails if
    // the target exists, so the user folder must not hold these names beforehand.
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Traits.qel", traits);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    form->ReOpenClick(app::TraitsSlot, QString::fromStdString(traits.string()));
    settle();
    QAction* item = form->action(QStringLiteral("FunctionalDiversity"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    fakeUi.messages.clear();
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Traits Functional Diversity")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(fakeUi.lastMessage(), "Entry is blank");

    raoFile = (userFiles() / "RaoQ.csv").string();
    fakeUi.messages.clear();
    item->trigger();
    settle();
    // A checked box is written as 1 for this option; compare SpeciesListsAggregate in the species
    // test, which expects 2.
    EXPECT_EQ(optionValue("DoQseparate"), "1");
    EXPECT_EQ(optionValue("DoQseparateOutfile"), raoFile);
    EXPECT_EQ(optionValue("NonEuclidAdj"), "2");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("TRAITDIVERSITY7"), Qt::CaseInsensitive))
        << fakeUi.lastMessage().toStdString();
}

// Summary | Outlier Analysis: the choices reach the options file for the
// summary module.
TEST_F(OutsideModuleSetups, OutlierAnalysisHandsItsChoicesToTheModule) {
    const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 5, 3);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(plots.string()));
    settle();
    // modalAnswer has no branch for this dialog, so the choices are put into the session before
    // the trigger and must survive the dialog being accepted unchanged.
    tavrel::app::Session::current().options().OutlierOptions.Cutoff = "2.5";
    tavrel::app::Session::current().options().OutlierOptions.OutlierDistance = 4;
    QAction* item = form->action(QStringLiteral("OutlierAnalysis"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    fakeUi.messages.clear();
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Outlier Analysis")));
    EXPECT_EQ(optionValue("Cutoff"), "2.5");
    // Set as 4 above and written as 5, while the Cutoff text goes through as it is.
    EXPECT_EQ(optionValue("OutlierDistance"), "5");
    // This command and the row and column summary both end at MARGINSUM7; the value is 2 here and
    // 1 there.
    EXPECT_EQ(optionValue("RowColOutliersOption"), "2");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("MARGINSUM7"), Qt::CaseInsensitive))
        << fakeUi.lastMessage().toStdString();
}

// Summary | Row And Column Summary: the choice reaches the summary module.
TEST_F(OutsideModuleSetups, RowAndColumnSummaryHandsItsChoiceToTheModule) {
    const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 5, 3);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(plots.string()));
    settle();
    tavrel::app::Session::current().options().RowColOption = 1; // only columns
    QAction* item = form->action(QStringLiteral("RowColumnSummary"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    fakeUi.messages.clear();
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Row/Column Summary")));
    // Value 1 in the session becomes 2 in the file, the same shift by one as for the outlier
    // distance.
    EXPECT_EQ(optionValue("RowColOption"), "2");
    EXPECT_EQ(optionValue("RowColOutliersOption"), "1");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("MARGINSUM7"), Qt::CaseInsensitive))
        << fakeUi.lastMessage().toStdString();
}

// Summary | Species Lists: a species file is needed; aggregated units ask
// for their statistics.
TEST_F(OutsideModuleSetups, SpeciesListsNeedASpeciesFileAndAskForAggregateStatistics) {
    const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 5, 3);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(plots.string()));
    settle();
    QAction* item = form->action(QStringLiteral("SpeciesLists"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    fakeUi.messages.clear();
    item->trigger();
    settle();
    // The dialog has one file entry among check boxes: the message names it.
    EXPECT_EQ(fakeUi.lastMessage(), "Species file: the entry is blank");
    // The box for aggregated units was checked, so this shows that the blank file entry stops the
    // command before the follow-up dialog.
    EXPECT_FALSE(shownDialogs.contains(QStringLiteral("Aggregate Statistics")));

    speciesFile = (userFiles() / "Species.txt").string();
    testsupport::writeFileBytes(speciesFile, "C1 Carex one\r\n");
    fakeUi.messages.clear();
    item->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Aggregate Statistics")));
    EXPECT_EQ(optionValue("SpeciesFile"), speciesFile);
    EXPECT_EQ(optionValue("SpeciesListsAggregate"), "2");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("TAXALISTS7"), Qt::CaseInsensitive))
        << fakeUi.lastMessage().toStdString();
}

// Broken down by a grouping variable of the open second matrix, each
// summary asks for that variable after its own set-up.
TEST_F(OutsideModuleSetups, BreakDownsAskForTheGroupingVariableOfTheSecondMatrix) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path environment = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    form->ReOpenClick(app::SecondSlot, QString::fromStdString(environment.string()));
    settle();
    // The grouping variable comes from the second matrix, so the rest has no meaning unless that
    // one is open too.
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);

    tavrel::app::Session::current().options().SummaryBreakDown = 1;
    shownDialogs.clear();
    form->action(QStringLiteral("RowColumnSummary"))->trigger();
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Row/Column Summary Categorical Grouping Variable")))
        << shownDialogs.join(", ").toStdString();

    // The species set-up must get past its file check first; with a blank entry the command would
    // end before asking for the grouping variable.
    speciesFile = (userFiles() / "Species.txt").string();
    testsupport::writeFileBytes(speciesFile, "C1 Carex one\r\n");
    // Species lists have a break-down setting of their own, apart from the SummaryBreakDown set
    // above.
    tavrel::app::Session::current().options().SpeciesListOptions.SpeciesBreakDown = 1;
    shownDialogs.clear();
    form->action(QStringLiteral("SpeciesLists"))->trigger();
    settle();
    // Joined into one string, the titles are searched for a part of a title; contains() on the
    // list would need the whole title to be equal.
    EXPECT_TRUE(
        shownDialogs.join(QLatin1Char('|')).contains(QStringLiteral("Species Lists Grouping Variable")))
        << shownDialogs.join(", ").toStdString();
}

} // namespace

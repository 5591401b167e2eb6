// Summary menu commands from the main window through the real summary and
// species-list libraries on the example data: each run leaves no error
// file and shows its report in the result window.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/GroupVariableForm.h"
#include "options/RadioGroup.h"
#include "options/TAggregateStatisticsForm.h"
#include "options/TOutliersForm.h"
#include "options/TRowColsForm.h"
#include "options/TSpeciesListSetupForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Stands in for the user: a test sets the fields below, and the handler made in SetUp() reads them
// as each dialog opens. runCommand() returns the report file and shownReport() the text in the
// window, so a test can check both what was calculated and what was shown.
class SummaryRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"marginsum7.so", "taxalists7.so"});
        // The lambda holds this and not copies of the fields, so a test may change breakDown or
        // averages between two commands. The title is recorded before anything else, so dialogs
        // that leave early are listed too. A dialog of a kind not named here is simply accepted.
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* rowCols = dynamic_cast<TRowColsForm*>(&dialog)) {
                ControlOf<RadioGroup>(*rowCols, "RowColOptionRadioGroup")->setIndex(2); // both
                // A disabled box is left as it is, so a break-down stored from earlier survives
                // the dialog. The test with no second matrix relies on this.
                if (ControlOf<QCheckBox>(*rowCols, "BreakDownCheckbox")->isEnabled())
                    ControlOf<QCheckBox>(*rowCols, "BreakDownCheckbox")->setChecked(breakDown);
            } else if (auto* variable = dynamic_cast<GroupVariableForm*>(&dialog)) {
                // The name has to be a column of the second matrix, as groupingVariable is by
                // default.
                variable->SelectName(groupingVariable);
            } else if (auto* outliers = dynamic_cast<TOutliersForm*>(&dialog)) {
                ControlOf<RadioGroup>(*outliers, "OptionRadioGroup")->setIndex(0);   // rows
                ControlOf<RadioGroup>(*outliers, "DistanceRadioGroup")->setIndex(0); // Sorensen
                ControlOf<RadioGroup>(*outliers, "OutlierRadioGroup")->setIndex(3);  // all the above
                // The outlier test looks for this cutoff in the report, where it is printed as
                // 1.500; the two have to be changed together.
                ControlOf<QLineEdit>(*outliers, "CutoffEdit")->setText(QStringLiteral("1.5"));
            } else if (auto* lists = dynamic_cast<TSpeciesListSetupForm*>(&dialog)) {
                ControlOf<QCheckBox>(*lists, "AggregateUnitsCheckBox")->setChecked(aggregate);
                ControlOf<QCheckBox>(*lists, "SpeciesNamesCheckBox")->setChecked(true);
                ControlOf<QCheckBox>(*lists, "FullNamesCheckBox")->setChecked(true);
                // Ticked whatever breakDown says, as that field serves the row and column summary
                // only. Species lists therefore go on to ask for a grouping variable.
                ControlOf<QCheckBox>(*lists, "BreakDownCheckBox")->setChecked(true);
                // The path is taken when the dialog opens, so speciesFile has to be set before the
                // command runs.
                ControlOf<FileChoice>(*lists, "Species")->Pick(speciesFile);
            } else if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                // The report of the run before is not kept.
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                // The click has already closed the dialog with its own result. Going on to
                // accept() below would overwrite that with Accepted.
                return dialog.result();
            } else if (auto* statistics = dynamic_cast<TAggregateStatisticsForm*>(&dialog)) {
                // One field drives both boxes, so averages and standard deviations come and go
                // together, while counts and percentages stay on in either case.
                ControlOf<QCheckBox>(*statistics, "AggregateAveragesCheckBox")->setChecked(averages);
                ControlOf<QCheckBox>(*statistics, "AggregateSDCheckBox")->setChecked(averages);
                ControlOf<QCheckBox>(*statistics, "AggregateCountsCheckBox")->setChecked(true);
                ControlOf<QCheckBox>(*statistics, "AggregatePercentagesCheckBox")->setChecked(true);
            }
            dialog.accept();
            return dialog.result();
        };
    }

    // Works on copies in the user's folder, so a test can move or rename a matrix without touching
    // the examples. An ASSERT in here ends only this helper, not the test that called it.
    void openExamples(bool withSecond) {
        const fs::path community = userFiles() / "Community.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
        start();
        // The main matrix goes in first and the second after it, each named by its slot.
        form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
        if (withSecond) {
            const fs::path environment = userFiles() / "Environment.qel";
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
            form->ReOpenClick(app::SecondSlot, QString::fromStdString(environment.string()));
        }
        settle();
        // Only the main matrix is checked. A second matrix that failed to open shows up later, in
        // the test that needs it.
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }

    // A species file that names two of the example community's species.
    void writeTwoSpeciesFile() {
        speciesFile = (userFiles() / "Species.txt").string();
        fs::create_directories(userFiles());
        testsupport::writeFileBytes(speciesFile,
                                    "1 Quercgar Quercus garryana\r\n2 Festidah Festuca idahoensis\r\n");
    }

    // Runs a menu command; returns the report it left, "" on a failure.
    std::string runCommand(const char* name) {
        // Triggers the command as the menu would and checks what holds for any successful run: no
        // error file and no error message. A test that expects an error has to trigger the action
        // itself.
        QAction* item = form->action(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        // The function returns a string, which rules out ASSERT, so a missing action is left by
        // hand.
        if (!item)
            return {};
        // Brings the enabled states up to date with the matrices now open. A disabled action
        // ignores trigger(), and the command would then not run at all.
        form->UpdateMenus();
        EXPECT_TRUE(item->isEnabled()) << name;
        // Cleared just before the command, so after the call both lists tell of this run only.
        fakeUi.messages.clear();
        shownDialogs.clear();
        item->trigger();
        settle();
        // The calculation libraries report a failure by leaving this file, so its text is put into
        // the test's message.
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
        // Questions and notices are allowed; only messages of the error kind fail the run.
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        return testsupport::readFileBytes(work() / "RESULT.TXT");
    }

    // The text the result window shows.
    std::string shownReport() const {
        // The window is looked up afresh on each call. With no result window open the cast gives
        // null and the text is empty, so a search in it fails instead of crashing.
        auto* text = dynamic_cast<TTextForm*>(
            tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
        return text ? text->half(0)->toPlainText().toStdString() : std::string();
    }

    // Window titles in the order they appeared, for the current command.
    QStringList shownDialogs;
    // Read only by the row and column summary's dialog.
    bool breakDown = false;
    // When false, the species lists are made for the single units and the Aggregate Statistics
    // dialog is expected not to appear.
    bool aggregate = true;
    bool averages = true; // with their standard deviations
    std::string groupingVariable = "Grazing";
    // Empty until a test sets it or calls writeTwoSpeciesFile().
    std::string speciesFile;
};

TEST_F(SummaryRuns, RowAndColumnSummaryWithAndWithoutABreakdown) {
    openExamples(true);
    breakDown = false;
    std::string report = runCommand("RowColumnSummary");
    EXPECT_NE(report.find("Whittaker's beta diversity"), std::string::npos) << report;
    // The same words are looked for after the second run, so this shows that the break-down comes
    // from the check box and is not part of the report anyway.
    EXPECT_EQ(report.find("Broken down by"), std::string::npos);
    EXPECT_NE(shownReport().find("Whittaker's beta diversity"), std::string::npos);

    // The second run meets the first one's unsaved report; if the program asks about it, the
    // handler discards it.
    breakDown = true;
    report = runCommand("RowColumnSummary");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Row/Column Summary Categorical Grouping Variable")))
        << shownDialogs.join(", ").toStdString();
    EXPECT_NE(report.find("Broken down by Grazing of the second matrix"), std::string::npos) << report;
    EXPECT_NE(report.find("Group Ungrazed"), std::string::npos);
    EXPECT_NE(shownReport().find("Group Grazed"), std::string::npos);
}

TEST_F(SummaryRuns, BreakdownKeptFromEarlierWithNoSecondMatrixOpen) {
    openExamples(false);
    // Set in the session directly, as the dialog could not have done it with no second matrix
    // open. The report is expected to say why there is no break-down and still to give the plain
    // summary.
    tavrel::app::Session::current().options().SummaryBreakDown = 1;
    const std::string report = runCommand("RowColumnSummary");
    EXPECT_NE(report.find("No second matrix is open"), std::string::npos) << report;
    EXPECT_NE(report.find("Whittaker's beta diversity"), std::string::npos);
}

TEST_F(SummaryRuns, OutlierAnalysisListsRanksAndDrawsTheDistribution) {
    openExamples(false);
    const std::string report = runCommand("OutlierAnalysis");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Outlier Analysis")));
    EXPECT_NE(report.find("Distance measure: Sorensen"), std::string::npos) << report;
    EXPECT_NE(report.find("Ranked by average distance"), std::string::npos);
    EXPECT_NE(report.find("Frequency distribution of average distances"), std::string::npos);
    // Searched for with its padding: the cutoff is printed with three decimals in a fixed width,
    // so the blanks before 1.500 are part of the text.
    EXPECT_NE(shownReport().find("Outliers (more than   1.500 s.d."), std::string::npos);
}

TEST_F(SummaryRuns, SpeciesListsWithAnAggregateTableByGroups) {
    // Written before the program starts; the dialog handler picks the file when the command runs.
    writeTwoSpeciesFile();
    openExamples(true);
    const std::string report = runCommand("SpeciesLists");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Aggregate Statistics")));
    EXPECT_NE(report.find("Groups by Grazing:"), std::string::npos) << report;
    // The full name comes from the species file, so finding it shows that the file was read and
    // not just accepted.
    EXPECT_NE(report.find("Quercus garryana"), std::string::npos);
    EXPECT_NE(report.find("Group Ungrazed"), std::string::npos);
    EXPECT_NE(shownReport().find("Species lists finished"), std::string::npos);
}

// Without the aggregate the break-down still holds: the lists of the units
// come group by group, each under its group's heading, every unit once and
// in the group its grouping variable gives it.
TEST_F(SummaryRuns, SpeciesListsOfTheUnitsArrangedByTheGroupsOfTheBreakdown) {
    speciesFile = (userFiles() / "Species.txt").string();
    fs::create_directories(userFiles());
    testsupport::writeFileBytes(speciesFile,
                                "1 Quercgar Quercus garryana\r\n2 Festidah Festuca idahoensis\r\n");
    // With aggregation off the statistics dialog must stay away, but the one for the grouping
    // variable must still come, since the break-down is ticked.
    aggregate = false;
    openExamples(true);
    const std::string report = runCommand("SpeciesLists");
    EXPECT_FALSE(shownDialogs.contains(QStringLiteral("Aggregate Statistics")));
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Second Matrix Species Lists Grouping Variable")))
        << shownDialogs.join(", ").toStdString();
    // The closing 2 is the number of groups. If this line is missing, the parsing below has
    // nothing sound to work on, so the test ends here.
    ASSERT_NE(report.find("Groups by Grazing:       2"), std::string::npos) << report;

    // Which group each unit's list stands under, by the group's code.
    auto& table = tavrel::app::Session::current().slotTable();
    const auto& main = table.record(app::MainSlot);
    // The report is read line by line: a heading sets the current group and code, and each unit's
    // line after it is filed under that code.
    std::map<std::string, int> groupOf;
    std::vector<std::string> groupOrder;
    std::string group;
    int code = 0;
    std::istringstream lines(report);
    for (std::string l; std::getline(lines, l);) {
        // getline splits at the line feed and leaves the carriage return of a CR LF ending on the
        // line.
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        // The blank after Group keeps out the line that begins with Groups by. In a heading that
        // starts "Group Ungrazed (" the bracket's blank is at 14, so 14 - 6 = 8 characters are
        // taken, which is Ungrazed. The code is the number after the first equals sign; stoi skips
        // blanks before it and stops at what follows.
        if (l.rfind("Group ", 0) == 0) {
            group = l.substr(6, l.find(" (") - 6);
            groupOrder.push_back(group);
            code = std::stoi(l.substr(l.find('=') + 1));
            continue;
        }
        // A unit's name stands in the first 12 columns of its line; min keeps shorter lines whole.
        const std::string name = l.substr(0, std::min<std::size_t>(12, l.size()));
        // A line belongs to a unit when it starts with the unit's name, has only blanks up to
        // column 12 and goes on after that. The blanks tell similar names apart: for a unit Plot1
        // the field Plot10 has a 0 at position 5 and does not match.
        for (const std::string& unit : main.rowNames)
            if (!unit.empty() && name.find_first_not_of(' ', unit.size()) == std::string::npos &&
                name.rfind(unit, 0) == 0 && l.size() > 12) {
                EXPECT_FALSE(group.empty()) << unit << " listed before any group heading";
                // emplace refuses a key that is already there, so a unit listed a second time
                // fails here instead of replacing its first group.
                EXPECT_TRUE(groupOf.emplace(unit, code).second) << unit << " listed twice";
            }
    }
    // A vector and not a set, so the order of the groups counts and a heading printed twice fails
    // too.
    EXPECT_EQ(groupOrder, (std::vector<std::string>{"Ungrazed", "Grazed"}));
    // The grouping variable's code of each unit, from the second matrix.
    const auto& second = table.record(app::SecondSlot);
    const auto column = std::find(second.columnNames.begin(), second.columnNames.end(), "Grazing");
    // The iterator is turned into a column index below, which has a meaning only if the variable
    // was found.
    ASSERT_NE(column, second.columnNames.end());
    app::MatrixSingles values;
    // The codes are read from the second matrix itself, independently of the report they are
    // compared with.
    ASSERT_TRUE(app::LoadMatrixSingles(values, table, app::SecondSlot));
    std::map<std::string, int> expected;
    for (std::size_t r = 0; r < second.rowNames.size(); ++r)
        expected[second.rowNames[r]] =
            static_cast<int>(values.value(static_cast<std::int64_t>(r), column - second.columnNames.begin()));
    // The report was searched for the main matrix's row names, while the expected map is keyed by
    // the second's. The maps can only be compared if the two lists agree.
    ASSERT_EQ(second.rowNames, main.rowNames);
    // Comparing whole maps also catches a unit that the report left out, since its key would be
    // missing.
    EXPECT_EQ(groupOf, expected);
    EXPECT_NE(shownReport().find("Species lists finished"), std::string::npos);
}

// The heading of the aggregate table names the statistics that were chosen
// and no others: counts and percentages alone leave out the averages and
// standard deviations.
TEST_F(SummaryRuns, AggregateHeadingNamesOnlyTheChosenStatistics) {
    writeTwoSpeciesFile();
    openExamples(true);
    // Has to come before the command, as the handler reads it when the statistics dialog opens. It
    // clears the boxes for both averages and standard deviations.
    averages = false;
    const std::string report = runCommand("SpeciesLists");
    ASSERT_TRUE(shownDialogs.contains(QStringLiteral("Aggregate Statistics")));
    const std::size_t at = report.find("Aggregate table:");
    ASSERT_NE(at, std::string::npos) << report;
    // The heading is cut out from its first words to the next Groups by; searching from there
    // passes over an earlier one. If none follows, the rest of the report is taken.
    const std::string heading = report.substr(at, report.find("Groups by", at) - at);
    EXPECT_NE(heading.find("count and percentage"), std::string::npos) << heading;
    EXPECT_EQ(heading.find("average"), std::string::npos) << heading;
    EXPECT_EQ(heading.find("standard deviation"), std::string::npos) << heading;
    // The table's columns agree with its heading.
    EXPECT_NE(report.find("Count   Percent"), std::string::npos) << report;
    // The search tells capitals apart: Average is looked for here as a column title in the whole
    // report, and average above in the heading's sentence.
    EXPECT_EQ(report.find("Average"), std::string::npos) << report;
}

// The species file shipped with the example data names every species of the
// example community: the lists run on the examples alone, the file chosen
// with the dialog's Browse button as a user would.
TEST_F(SummaryRuns, SpeciesListsOfTheExampleCommunityWithTheShippedSpeciesFile) {
    const fs::path shipped = fs::path(TAVREL_EXAMPLES_DIR) / "Species.txt";
    ASSERT_TRUE(fs::exists(shipped));
    fs::create_directories(userFiles());
    fs::copy_file(shipped, userFiles() / "Species.txt");
    // No second matrix, so this run has no groups and depends on the species file alone.
    openExamples(false);

    // Code number, code name and full name on each line, one line for each
    // column of the community, in the same order.
    std::vector<std::array<std::string, 3>> entries;
    {
        std::istringstream lines(testsupport::readFileBytes(shipped));
        for (std::string l; std::getline(lines, l);) {
            std::istringstream fields(l);
            std::array<std::string, 3> e;
            std::string word;
            fields >> e[0] >> e[1];
            // What is left after the two codes is the full name, its words joined by single
            // blanks. Reading by words also drops a carriage return at the line's end. A line such
            // as 1 Quercgar Quercus garryana gives 1, Quercgar and Quercus garryana.
            while (fields >> word) {
                if (!e[2].empty())
                    e[2] += ' ';
                e[2] += word;
            }
            entries.push_back(e);
        }
    }
    const auto& columns = tavrel::app::Session::current().slotTable().record(app::MainSlot).columnNames;
    // The loop below uses one index for both lists, so unequal lengths have to stop the test. An
    // empty line in the file would add an entry and be caught here.
    ASSERT_EQ(entries.size(), columns.size());
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // Code numbers count from 1 and columns from 0, so the first column, k = 0, needs the
        // number 1.
        EXPECT_EQ(entries[k][0], std::to_string(k + 1));
        EXPECT_EQ(entries[k][1], columns[k]);
        EXPECT_FALSE(entries[k][2].empty()) << columns[k];
        EXPECT_LE(entries[k][2].size(), 30u) << entries[k][2];
    }

    const fs::path picked = userFiles() / "Species.txt";
    // Replaces the handler from SetUp() for this test, which has to go through the Browse button
    // instead of setting the file directly. The path is captured by value, while the records are
    // reached through this.
    modalAnswer = [this, picked](QDialog& dialog) {
        shownDialogs.push_back(dialog.windowTitle());
        if (auto* lists = dynamic_cast<TSpeciesListSetupForm*>(&dialog)) {
            ControlOf<QCheckBox>(*lists, "AggregateUnitsCheckBox")->setChecked(false);
            ControlOf<QCheckBox>(*lists, "SpeciesNumbersCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*lists, "SpeciesNamesCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*lists, "FullNamesCheckBox")->setChecked(true);
            // Queued before the click, because the file dialog that the button opens takes its
            // answer at once.
            fakeUi.fileAnswers.push_back(QString::fromStdString(picked.string()));
            ControlOf<FileChoice>(*lists, "Species")->browseButton()->click();
        } else if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
            ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
            // Leaves with the result the Discard button gave, before accept() could change it.
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    };
    const std::string report = runCommand("SpeciesLists");
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Species Lists Setup")));
    // The path has to travel from the file dialog through the setup form into the stored options,
    // which shows that the picked file was the one used.
    EXPECT_EQ(tavrel::app::Session::current().options().SpeciesFile, picked.string());
    EXPECT_NE(report.find("Species lists finished"), std::string::npos) << report;
    for (const auto& e : entries)
        EXPECT_NE(report.find(e[2]), std::string::npos) << e[2] << " missing from\n" << report;
}

TEST_F(SummaryRuns, CategoricalCountsOfTheSecondMatrix) {
    openExamples(true);
    breakDown = false;
    const std::string report = runCommand("CategoricalCountsSecond");
    EXPECT_NE(report.find("Categorical counts of the Second matrix"), std::string::npos) << report;
    EXPECT_NE(report.find("Variable: Grazing"), std::string::npos);
    // The two leading blanks are part of the search: they pick out the indented line of a
    // category, which is printed by name and not by its code.
    EXPECT_NE(report.find("  Ungrazed"), std::string::npos);
    EXPECT_NE(shownReport().find("Variable: Grazing"), std::string::npos);
}

// The second matrix's file moved away while its window still shows the
// data: a summary of the main matrix alone runs, and no earlier copy of the
// second matrix is left for a module to read; a command that uses the
// second matrix names the file and says it was moved or deleted, whether
// the command works on that matrix (categorical counts of the second
// matrix) or only takes a grouping variable from it (a summary broken down
// by a second-matrix variable, refused before the variable is asked for).
TEST_F(SummaryRuns, AMovedSecondMatrixStopsOnlyTheCommandsThatUseIt) {
    openExamples(true);
    breakDown = false;
    // This run is there to leave a working copy of the second matrix behind. Without that copy,
    // its absence later would prove nothing.
    runCommand("RowColumnSummary");
    ASSERT_TRUE(fs::exists(work() / "WORK2.QEL"));
    const fs::path environment = userFiles() / "Environment.qel";
    // Only the file moves. The program is not told, so the slot still holds the old path and the
    // window stays open, as the check below makes sure.
    fs::rename(environment, userFiles() / "Environment moved.qel");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);

    const std::string report = runCommand("RowColumnSummary");
    EXPECT_NE(report.find("Whittaker's beta diversity"), std::string::npos) << report;
    EXPECT_FALSE(fs::exists(work() / "WORK2.QEL")) << "an earlier copy of the moved file was left";

    const QString gone = QString::fromStdString(environment.string()) +
                         QStringLiteral("\rwas moved or deleted. Open the matrix from its new place before "
                                        "running an analysis that uses it.");
    // Picks out the error messages only, so a notice of another kind does not upset the count. It
    // reads the list as it is at the call, so it has to be called after the command has run.
    const auto errors = [this] {
        QStringList texts;
        for (const auto& m : fakeUi.messages)
            if (m.kind == platform::MsgKind::Error)
                texts << m.text;
        return texts;
    };
    // The first pass runs a command that works on the second matrix itself, the second pass one
    // that only wants a grouping variable from it. runCommand() cannot be used for either, as it
    // takes an error message for a failure.
    for (const bool byVariable : {false, true}) {
        SCOPED_TRACE(byVariable);
        breakDown = byVariable;
        QAction* item =
            form->action(QString::fromLatin1(byVariable ? "RowColumnSummary" : "CategoricalCountsSecond"));
        ASSERT_NE(item, nullptr);
        form->UpdateMenus();
        fakeUi.messages.clear();
        shownDialogs.clear();
        item->trigger();
        settle();
        const QStringList shown = errors();
        ASSERT_EQ(shown.size(), 1) << fakeUi.lastMessage().toStdString();
        EXPECT_EQ(shown.front(), gone);
        // The refusal has to come before the program asks for a grouping variable or about the
        // unsaved report. The summary's own setup dialog may appear, as that is where the
        // break-down is chosen.
        for (const QString& dialog : shownDialogs)
            EXPECT_FALSE(dialog.contains(QStringLiteral("Variable")) ||
                         dialog.contains(QStringLiteral("Not Saved")))
                << dialog.toStdString();
        // A refused command must not bring back the working copy that the earlier run removed.
        EXPECT_FALSE(fs::exists(work() / "WORK2.QEL"));
    }
}

} // namespace

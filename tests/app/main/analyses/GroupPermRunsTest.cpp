// Groups | MRPP and Groups | Blocked MRPP (MRBP) from the main window's
// menu through their dialogs and the real groupperm7 and blockperm7
// libraries, copied into the program folder with the test gauge: MRPP of
// the example community by the environment matrix's Grazing, and MRBP of
// the example community in blocks of three plots along the elevation
// gradient, the plots of each block ranked by moisture.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "calc/MatrixReader.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TBMRPPGroupVariableForm.h"
#include "options/TBMRPPGroupWeightForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupWeightForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "main/runner/TAskUseTempForm.h"
#include "main/transfer/TCSVSimpleFormatForm.h"
#include "main/transfer/TExcelSimpleContentsForm.h"
#include "main/transfer/TFileTypeForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QAbstractButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Selects the list row whose text equals the name exactly. A missing name and a duplicate both
// fail, as either would leave the choice in doubt. ASSERT returns only from this helper, so after
// a failure the calling handler goes on and still accepts its dialog.
void pick(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.front());
}

// Wraps the main window for the tests below: open() fills a matrix slot, run() triggers a menu
// command, and the remaining methods read what the run left in the work folder. A finished
// analysis is judged by RESULT.TXT and a refused one by TAVREL.ERR.
class GroupPermRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"groupperm7.so", "blockperm7.so", "dataconvert7.so"});
    }
    // Success is read from the session's slot table, not from the call: the slot must hold a
    // window once pending events have settled.
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    // Looks the action up by its command name. The enabled check matters because
    // QAction::trigger() does nothing on a disabled action, and the test would then fail later for
    // want of a report, with no hint of the cause. Set modalAnswer before calling this, since the
    // dialogs come up during the trigger.
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        item->trigger();
        settle();
    }
    // A missing file gives an empty string, so the searches in the tests fail as ordinary
    // expectations.
    std::string resultText() const {
        return fs::exists(work() / "RESULT.TXT") ? testsupport::readFileBytes(work() / "RESULT.TXT") : "";
    }
    bool errorFile() const { return fs::exists(work() / "TAVREL.ERR"); }
    std::string errorText() const {
        return errorFile() ? testsupport::readFileBytes(work() / "TAVREL.ERR") : "";
    }
};

TEST_F(GroupPermRuns, MrppByAGroupingVariableOfTheSecondMatrixRunsFromItsDialogs) {
    const fs::path community = userFiles() / "Community.qel";
    const fs::path environment = userFiles() / "Environment.qel";
    // copy_file without options throws if the target exists, so the user folder must not already
    // hold a file of this name.
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", environment);
    start();
    open(app::MainSlot, community);
    open(app::SecondSlot, environment);
    // Cleared so that the grouping rests on the pick made in the dialog and not on a name already
    // in the options.
    tavrel::app::Session::current().options().MRPPVarName = "";
    QStringList shown;
    // Answers each dialog by its type. A dialog of no listed type is still noted and accepted as
    // it stands. The titles are held by reference, so the list has to outlive the run.
    modalAnswer = [&shown](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
            ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
        } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("Grazing"));
        } else if (auto* w = dynamic_cast<TMRPPGroupWeightForm*>(&dialog)) {
            ControlOf<RadioGroup>(*w, "DistanceRadioGroup")->setIndex(0); // Sorensen
            // The same index is looked for in the saved options at the end of the test, so the two
            // numbers must change together.
            ControlOf<RadioGroup>(*w, "OptionRadioGroup")->setIndex(2);   // 1/g
            ControlOf<QCheckBox>(*w, "ExcludeCheckBox")->setChecked(false);
            // Pairwise comparisons are what put the " vs. " lines into the report checked below.
            ControlOf<QCheckBox>(*w, "PairwiseCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*w, "TransformCheckBox")->setChecked(false);
        }
        dialog.accept();
        return dialog.result();
    };
    run("MRPP");
    EXPECT_FALSE(errorFile()) << errorText();
    const std::string report = resultText();
    EXPECT_NE(report.find("Groups were defined by values of: Grazing"), std::string::npos) << report;
    EXPECT_NE(report.find("Distance measure = Sorensen"), std::string::npos) << report;
    EXPECT_NE(report.find("Weighting option: C(I) = 1/K"), std::string::npos) << report;
    EXPECT_NE(report.find(" = A = chance-corrected within-group agreement"), std::string::npos) << report;
    EXPECT_NE(report.find(" vs. "), std::string::npos) << report;
    EXPECT_NE(report.find("MRPP finished"), std::string::npos) << report;
    // The groups carry the categories' names.
    EXPECT_NE(report.find("\r\nUngrazed                    15"), std::string::npos) << report;
    // The leading line break ties the name to the start of a line, and the spaces are part of the
    // match, so a change of column width fails here too. The two counts of 15 account for all 30
    // plots.
    EXPECT_NE(report.find("\r\nGrazed                      15"), std::string::npos) << report;
    EXPECT_TRUE(shown.contains(QStringLiteral("MRPP Setup"))) << shown.join('|').toStdString();
    // The weighting chosen is kept for the next run.
    EXPECT_EQ(tavrel::app::Session::current().options().MrppOptions.MRPPWeight, 2);
    // Messages of other kinds are allowed; only an error fails the test.
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

// A comma-separated file whose grouping column names two sites by the same
// first 20 characters ("upstream of the weir (left bank)" and "... (right
// bank)"), imported from File > Import as the second matrix, both as a
// simple file (read by the program) and as a full one with its header rows
// (read by the conversion module): the import says which categories it
// shortened and keeps them apart, and MRPP of the example community by
// that column sees the two groups of 15 plots.
TEST_F(GroupPermRuns, CategoriesCutTo20CharactersStayApartForMrpp) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    calc::CalcMatrix plots;
    // The community is read here just for its row names, so that the imported table has the same
    // plots in the same order as the main matrix.
    ASSERT_EQ(calc::READMATRIX(community.string(), 1, 1, 0, 1, 0, plots), 0);
    ASSERT_EQ(plots.nent, 30);
    // "upstream of the weir" is exactly 20 characters, so both names become identical when cut
    // there.
    const char* const left = "upstream of the weir (left bank)";
    const char* const right = "upstream of the weir (right bank)";
    std::string rows;
    for (int i = 0; i < plots.nent; ++i) {
        std::string name = plots.rowNames[static_cast<std::size_t>(i)];
        // Drops trailing blanks. For a name of blanks only, find_last_not_of gives npos, npos + 1
        // wraps to 0, and the whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        // Even rows go left and odd rows right, which splits the 30 plots into 15 and 15.
        rows += name + "," + (i % 2 == 0 ? left : right) + "\n";
    }
    // One import format to try: both cases write the same rows, and only the header above them
    // differs.
    struct Case {
        app::TransferFileType type;
        const char* file;
        std::string header;
    };
    // The simple header is a single line of column names. The full one gives the row count and row
    // entity, the column count and column entity, the column types with C for category, and then
    // the names. Its 30 must agree with the number of rows written.
    const Case cases[] = {
        {app::TransferFileType::SimpleCsv, "sites.csv", "Plot,Site\n"},
        {app::TransferFileType::Csv, "sites-full.csv", "30,Plots\n1,Site\n,C\n,Site\n"},
    };

    start();
    open(app::MainSlot, community);
    app::TransferFileType fileType = app::TransferFileType::SimpleCsv;
    // The handler is set once for both passes and reads fileType by reference, so the loop changes
    // the answer by assigning that variable. The import dialogs return their own codes; the MRPP
    // dialogs fall through to the shared accept at the end.
    modalAnswer = [&fileType](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            types->setFileType(fileType);
            return int(QDialog::Accepted);
        }
        if (auto* format = dynamic_cast<TCSVSimpleFormatForm*>(&dialog)) {
            // The simple file has no place for the entity names, which the full file carries in
            // its header, so they are typed in here.
            ControlOf<QLineEdit>(*format, "RowsNameEdit")->setText(QStringLiteral("Plots"));
            ControlOf<QLineEdit>(*format, "ColsNameEdit")->setText(QStringLiteral("Site"));
            ControlOf<QButtonGroup>(*format, "RowNamesSourceRadioGroup")->button(0)->setChecked(true);
            format->accept();
            return format->result();
        }
        if (auto* contents = dynamic_cast<TExcelSimpleContentsForm*>(&dialog)) {
            // The sites are categories: "All C", as a user clicks it.
            for (QPushButton* b : contents->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("All C"))
                    b->click();
            contents->accept();
            return contents->result();
        }
        if (dynamic_cast<TAskUseTempForm*>(&dialog))
            return 1;
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7; // the imported matrix need not be kept
        if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
            ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
        } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("Site"));
        } else if (auto* w = dynamic_cast<TMRPPGroupWeightForm*>(&dialog)) {
            ControlOf<RadioGroup>(*w, "DistanceRadioGroup")->setIndex(0); // Sorensen
            ControlOf<RadioGroup>(*w, "OptionRadioGroup")->setIndex(2);   // 1/g
            ControlOf<QCheckBox>(*w, "ExcludeCheckBox")->setChecked(false);
            ControlOf<QCheckBox>(*w, "PairwiseCheckBox")->setChecked(false);
            ControlOf<QCheckBox>(*w, "TransformCheckBox")->setChecked(false);
        }
        dialog.accept();
        return dialog.result();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path sites = userFiles() / c.file;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the import reads it. Binary mode keeps the line ends as written on any
        // platform.
        std::ofstream(sites, std::ios::binary) << c.header + rows;
        fileType = c.type;
        // Messages of the previous pass would otherwise satisfy the checks on the import notes
        // below.
        fakeUi.messages.clear();
        // The path must be queued before the command runs, as the file dialog is answered from
        // this list.
        fakeUi.fileAnswers.push_back(QString::fromStdString(sites.string()));
        // Brings the enabled state of the commands up to date, which run() insists on.
        form->UpdateMenus();
        // The offer of the imported matrix, shown by the runner, is taken.
        QTimer offerTaker;
        // run() does not return while the offer is open, so the answer has to come from within the
        // event loop. Each tick looks at the active modal widget; qobject_cast gives null for no
        // widget or another dialog, and that tick does nothing.
        QObject::connect(&offerTaker, &QTimer::timeout, [] {
            if (auto* offer = qobject_cast<TAskUseTempForm*>(QApplication::activeModalWidget()))
                offer->done(1);
        });
        offerTaker.start(20);
        run("ImportSecond");
        // Stopped here so that it plays no part in the MRPP run that follows.
        offerTaker.stop();
        QString notes;
        for (const auto& m : fakeUi.messages)
            notes += m.text + QStringLiteral("\n");
        const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
        ASSERT_NE(second.window, nullptr) << notes.toStdString();
        EXPECT_TRUE(
            notes.contains(QString::fromLatin1(c.file) + QStringLiteral(" was imported with these changes:")))
            << notes.toStdString();
        // The first name keeps the plain cut. The second would repeat it, so its last two
        // characters give way to "~2": 18 characters plus 2 is again 20.
        EXPECT_TRUE(
            notes.contains(QStringLiteral("Categories cut to 20 characters:\n"
                                          "   upstream of the weir (left bank)  ->  upstream of the weir\n"
                                          "   upstream of the weir (right bank)  ->  upstream of the we~2"
                                          "  (made unique)\n")))
            << notes.toStdString();

        tavrel::app::Session::current().options().MRPPVarName = "";
        run("MRPP");
        EXPECT_FALSE(errorFile()) << errorText();
        const std::string report = resultText();
        // Had the two categories merged, one group of 30 would stand here in place of two of 15.
        EXPECT_NE(report.find("\r\nupstream of the weir        15"), std::string::npos) << report;
        EXPECT_NE(report.find("\r\nupstream of the we~2        15"), std::string::npos) << report;
        EXPECT_NE(report.find("MRPP finished"), std::string::npos) << report;
    }
}

TEST_F(GroupPermRuns, MrbpWithABlockingVariableRunsFromItsDialogs) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    // Blocks of three consecutive plots along elevation (the example's rows
    // are in elevation order); within a block the plots ranked by moisture.
    calc::CalcMatrix env;
    // This is plain string joining, not a path join, so the examples folder macro must end with a
    // separator.
    ASSERT_EQ(calc::READMATRIX(std::string(TAVREL_EXAMPLES_DIR) + "Environment.qel", 2, 1, 0, 1, 0, env), 0);
    ASSERT_EQ(env.nent, 30);
    app::QelMemoryMatrix design(30, 2);
    design.rowEntity = "Plot";
    design.columnEntity = "Design";
    design.columnNames[0] = "Block";
    design.columnNames[1] = "MoistRank";
    for (int b = 0; b < 10; ++b) {
        // Block b holds rows 3b to 3b + 2: rows 0, 1, 2 for the first and 27, 28, 29 for the last.
        std::vector<int> rows = {3 * b, 3 * b + 1, 3 * b + 2};
        // Sorts row numbers by the second environment column and leaves the matrix itself alone.
        // Should two values tie, their order is unspecified, but the ranks given below are still
        // 1, 2 and 3.
        std::sort(rows.begin(), rows.end(), [&](int x, int y) { return env.at(x, 1) < env.at(y, 1); });
        for (int k = 0; k < 3; ++k) {
            // The place in the sorted list is the rank, while r is the plot's own row. If rows 3,
            // 4, 5 hold 5, 2, 4, the sorted order is 4, 5, 3, so row 4 gets rank 1, row 5 rank 2
            // and row 3 rank 3. Each block thus holds each rank once.
            const int r = rows[static_cast<std::size_t>(k)];
            // Takes exactly four characters, without the padding; this constructor does not stop
            // at a terminator, so names must be at least that long.
            design.rowNames[static_cast<std::size_t>(r)] =
                std::string(env.rowNames[static_cast<std::size_t>(r)].c_str(), 4);
            design.at(r, 0).setNumber(b + 1);
            design.at(r, 1).setNumber(k + 1);
        }
    }
    const fs::path designFile = userFiles() / "Design.qel";
    QuietProgress progress;
    // The design goes through a file because open() takes a path, so it must be written before the
    // slot is filled.
    ASSERT_TRUE(app::QelMatrixWriter::write(designFile, design, progress).ok());

    start();
    open(app::MainSlot, community);
    open(app::SecondSlot, designFile);
    tavrel::app::Session::current().options().MRPPVarName = "";
    tavrel::app::Session::current().options().BMRPPVarName = "";
    QStringList shown;
    // This run asks for two variables in separate dialogs: Block defines the blocks and MoistRank
    // the groups.
    modalAnswer = [&shown](QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* b = dynamic_cast<TBMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*b, "VariableListBox"), QStringLiteral("Block"));
        } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("MoistRank"));
        } else if (auto* w = dynamic_cast<TBMRPPGroupWeightForm*>(&dialog)) {
            ControlOf<RadioGroup>(*w, "DistanceRadioGroup")->setIndex(1); // squared Euclidean
            ControlOf<QCheckBox>(*w, "AverageCheckBox")->setChecked(true);
            // Median alignment has its own line in the report, checked below.
            ControlOf<QCheckBox>(*w, "MedianCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*w, "ExcludeCheckBox")->setChecked(false);
            ControlOf<QCheckBox>(*w, "PairwiseCheckBox")->setChecked(true);
        }
        dialog.accept();
        return dialog.result();
    };
    run("MRBP");
    EXPECT_FALSE(errorFile()) << errorText();
    const std::string report = resultText();
    EXPECT_NE(report.find("Blocks were defined by values of: Block"), std::string::npos) << report;
    // Three groups come from the ranks 1 to 3, and ten blocks from 30 plots taken three at a time.
    EXPECT_NE(report.find("Number of groups:       3   Number of blocks:      10"), std::string::npos)
        << report;
    EXPECT_NE(report.find("Distance measure = Squared Euclidean"), std::string::npos) << report;
    EXPECT_NE(report.find("Median alignment within blocks"), std::string::npos) << report;
    EXPECT_NE(report.find(" = p = probability of a smaller or equal delta"), std::string::npos) << report;
    EXPECT_NE(report.find("MRBP finished"), std::string::npos) << report;
    EXPECT_TRUE(shown.contains(QStringLiteral("Blocked MRPP (MRBP) Setup"))) << shown.join('|').toStdString();
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

} // namespace

// Groups | MRPP under Sorensen of a table in which four plots hold nothing:
// the refusal names every one of them by its number and name, not only the
// first pair's, so that one edit of the matrix mends them all.
TEST_F(GroupPermRuns, MrppNamesEveryEmptyRow) {
    const std::vector<std::string> plots = {"P1", "P2", "Bare3", "P4", "Bare5", "Bare6", "P7", "Bare8"};
    app::QelMemoryMatrix community(8, 3);
    community.rowEntity = "Plot";
    community.columnEntity = "Species";
    community.columnNames = {"SpA", "SpB", "SpC"};
    app::QelMemoryMatrix groups(8, 1);
    groups.rowEntity = "Plot";
    groups.columnEntity = "Design";
    groups.columnNames = {"Group"};
    for (int r = 0; r < 8; ++r) {
        community.rowNames[static_cast<std::size_t>(r)] = plots[static_cast<std::size_t>(r)];
        groups.rowNames[static_cast<std::size_t>(r)] = plots[static_cast<std::size_t>(r)];
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with "Bare". That holds for row indexes 2, 4, 5 and 7.
        const bool bare = plots[static_cast<std::size_t>(r)].rfind("Bare", 0) == 0;
        // Other rows get values from 1 to 3, for example 1, 2, 3 in the first, so none of them can
        // sum to zero. Sorensen distance divides by the combined totals of two rows, which is zero
        // for a pair of bare ones.
        for (int c = 0; c < 3; ++c)
            community.at(r, c).setNumber(bare ? 0 : 1 + (r + c) % 3);
        // Groups alternate 1, 2, 1, 2, so each has four plots and two of the bare ones: Bare3 and
        // Bare5 fall in group 1, Bare6 and Bare8 in group 2.
        groups.at(r, 0).setNumber(1 + r % 2);
    }
    const fs::path communityFile = userFiles() / "Bare.qel";
    const fs::path groupsFile = userFiles() / "Groups.qel";
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(communityFile, community, progress).ok());
    ASSERT_TRUE(app::QelMatrixWriter::write(groupsFile, groups, progress).ok());
    start();
    open(app::MainSlot, communityFile);
    open(app::SecondSlot, groupsFile);
    tavrel::app::Session::current().options().MRPPVarName = "";
    modalAnswer = [](QDialog& dialog) {
        if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
            ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
        } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
            pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("Group"));
        } else if (auto* w = dynamic_cast<TMRPPGroupWeightForm*>(&dialog)) {
            // Only the distance matters to this test; the other controls stay as the dialog shows
            // them.
            ControlOf<RadioGroup>(*w, "DistanceRadioGroup")->setIndex(0); // Sorensen
        }
        dialog.accept();
        return dialog.result();
    };
    run("MRPP");
    // The whole file is compared, so an extra, missing or reordered row fails. Row numbers count
    // from 1: index 2 is reported as 3. With no error file the text is empty and the comparison
    // fails as well.
    EXPECT_EQ(errorText(),
              "Delete empty rows from matrix, or choose another distance measure, if applicable then "
              "rerun.\r\n"
              "Row number       3   Name: Bare3\r\n"
              "Row number       5   Name: Bare5\r\n"
              "Row number       6   Name: Bare6\r\n"
              "Row number       8   Name: Bare8\r\n");
    // The user is shown the same lines.
    bool shown = false;
    // The first and last bare rows must occur in one and the same message; two messages naming one
    // each would not do.
    for (const auto& m : fakeUi.messages)
        shown =
            shown || (m.text.contains(QStringLiteral("Bare3")) && m.text.contains(QStringLiteral("Bare8")));
    EXPECT_TRUE(shown);
}

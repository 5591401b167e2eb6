// The score exports and "Add To Second" as a user reaches them: the program
// started, the example community and environment matrices opened, a CCA
// run from the Analysis menu, the graph opened from the Graph menu, then
// the File menu's "Sa&ve Scores As" commands.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"

#include "graphs/common/TSpreadParamsForm.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Drives the program through its menu actions. Answers to file and message prompts are queued in
// fakeUi before the action that asks for them, and modal dialogs go through modalAnswer. Each test
// gathers what it needs inside the graph window, in the callback given to runCcaThenGraph(), and
// checks the written files after that call returns.
class ScoresFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // Saved after the base SetUp() and put back before the base TearDown(), so both steps
        // happen while the base fixture is in place.
        savedOptions = tavrel::app::Session::current().graphOptions();
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "constrord7.so", root.path() / "prog" / "constrord7.so");
        // The fake gauge is stored under the library name used in the program folder. Both
        // libraries are in place before start() runs.
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        MainFormFixture::TearDown();
    }

    // A CCA on the example matrices; `inGraph` then runs inside the graph
    // window opened from the Graph menu.
    void runCcaThenGraph(const std::function<void(graphs::TGraphMainForm&)>& inGraph) {
        // Factory options first, then the one change, so that the result doesn't depend on options
        // an earlier test left in the session.
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        tavrel::app::Session::current().options().CcaOptions.CcaRandomizationTest = 0;
        TMainForm& f = start();
        // The tests work on copies, because Add To Second rewrites Environment.qel; the example
        // files stay as they are.
        for (const char* name : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, userFiles() / name,
                          fs::copy_options::overwrite_existing);
        // Queued before trigger(), since the action asks for its file while it is running.
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Environment.qel").string()));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        settle();
        bool graphShown = false;
        // Sorts dialogs three ways: the graph window runs the test's callback, the modified-matrix
        // question is answered with Discard, and anything else goes to the common answers for
        // unscripted dialogs.
        modalAnswer = [&](QDialog& dialog) {
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph) {
                if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                    ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                    // The click has already closed the dialog with its own code, which is passed
                    // on unchanged.
                    return dialog.result();
                }
                return graphtest::answerUnscripted(dialog);
            }
            graphShown = true;
            graphtest::showGraphWindow(*graph);
            // A failed ASSERT inside the callback leaves only the callback; the window is still
            // closed and the test carries on after runCcaThenGraph().
            inGraph(*graph);
            graph->close();
            return int(QDialog::Rejected);
        };
        f.action(QStringLiteral("CCA"))->trigger();
        settle();
        // An error file in the work folder means that the CCA failed; the last message shown is
        // added to the failure text.
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        // The menus have to reflect the finished analysis first, because Qt ignores trigger() on a
        // disabled action.
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
        // Without this check a graph window that never opened would leave the callback's own
        // checks silently unrun.
        ASSERT_TRUE(graphShown);
    }

    // Accepts the parameters dialog when it shows, after `edit` ran on it.
    static void answerParameters(const std::function<void(graphs::TSpreadParamsForm&)>& edit = {}) {
        // Call this before the trigger() that opens the dialog: that call doesn't return until the
        // dialog is closed, and the timer fires in the dialog's event loop. `edit` is captured by
        // value because the caller's function object, often a temporary, is gone by then. The
        // timer fires once, so a form not yet visible at that moment gets no answer.
        QTimer::singleShot(20, [edit] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TSpreadParamsForm*>(w); form && form->isVisible()) {
                    // The default argument is an empty function, and calling that would throw.
                    if (edit)
                        edit(*form);
                    form->accept();
                }
        });
    }

    graphs::TGraphOptions savedOptions;
};

// Splits at line feeds and drops a carriage return before each, so both line-ending styles compare
// alike. A final line end adds no empty entry: "a\r\nb\r\n" gives two lines.
std::vector<std::string> linesOf(const fs::path& file) {
    std::istringstream in(testsupport::readFileBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST_F(ScoresFromMainWindow, RowAndColumnScoresGoToGraphFilesAndSpreadsheets) {
    std::vector<graphs::TGraphRec> rows, columns;
    int axes = 0;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        // Copied by value, so the plotted scores are still at hand after the window has closed.
        rows = tavrel::app::Session::current().points().sets[0].points;
        columns = tavrel::app::Session::current().points().sets[1].points;
        axes = tavrel::app::Session::current().points().axisCount;
        // Triggering an action from code doesn't open its menu, so the signal is emitted by hand
        // to run whatever the window prepares when the menu is shown.
        emit graph.findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "rows.gph").string()));
        graph.action(QStringLiteral("RowsTextFile"))->trigger();
        // No extension typed: the graph file's is added.
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "columns").string()));
        graph.action(QStringLiteral("ColsTextFile"))->trigger();
        // Armed just before the spreadsheet command; the two text-file commands above are given
        // only a file name.
        answerParameters([](graphs::TSpreadParamsForm& form) {
            // The blanks around the name check trimming: the header cell is expected to read plain
            // "CCA".
            ControlOf<QLineEdit>(form, "SpeciesNameEdit")->setText(QStringLiteral(" CCA "));
        });
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "rows.csv").string()));
        graph.action(QStringLiteral("RowsSpreadsheet"))->trigger();
    });
    // An ASSERT failing in runCcaThenGraph() ends only that function, so this stops the test
    // before rows[0] is used.
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(axes, 3);

    // The text files read back as graph files with the plotted scores.
    graphs::GraphPointSet back;
    ASSERT_TRUE(graphs::readGraphFile((userFiles() / "rows.gph").string(), back).ok());
    ASSERT_EQ(back.points.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back.points[i].Name, rows[i].Name);
        // Five decimals in the text can shift a value by up to 0.000005, and the tolerance leaves
        // a little room for float error: 0.123456 is written as 0.12346, which is 0.000004 off.
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(back.points[i].Scores[a], rows[i].Coordinates[a], 6e-6);
    }
    graphs::GraphPointSet cols;
    ASSERT_TRUE(graphs::readGraphFile((userFiles() / "columns.gph").string(), cols).ok());
    // The file may hold more points than the plotted list, so the size is only a lower bound.
    EXPECT_GE(cols.points.size(), columns.size());
    EXPECT_EQ(cols.points[0].Name, columns[0].Name);

    // The spreadsheet: the matrix layout's four header rows, then every row.
    const std::vector<std::string> csv = linesOf(userFiles() / "rows.csv");
    ASSERT_EQ(csv.size(), rows.size() + 4);
    const std::string entity = tavrel::app::Session::current().slotTable().record(app::MainSlot).rowEntity;
    // Each line has four fields, one for the row name and three for the axes, so the two header
    // values are followed by two empty fields.
    EXPECT_EQ(csv[0], std::to_string(rows.size()) + "," + entity + ",,");
    EXPECT_EQ(csv[1], "3,CCA,,");
    EXPECT_EQ(csv[2], ",Q,Q,Q");
    EXPECT_EQ(csv[3], ",Axis 1,Axis 2,Axis 3");
    EXPECT_EQ(csv[4].substr(0, csv[4].find(',')), rows[0].Name);
}

TEST_F(ScoresFromMainWindow, AddToSecondAppendsTheAxesAsQColumns) {
    std::int32_t columnsBefore = 0;
    std::vector<graphs::TGraphRec> rows;
    QString caption;
    bool askedAgain = false;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        rows = tavrel::app::Session::current().points().sets[0].points;
        // Taken before the command runs, as the record's count is expected to grow by three.
        columnsBefore = tavrel::app::Session::current().slotTable().record(app::SecondSlot).dataColumns;
        emit graph.findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        // Read after aboutToShow, when the caption is expected to name the open second matrix.
        caption = graph.action(QStringLiteral("AddToSecond"))->text();
        answerParameters([](graphs::TSpreadParamsForm& form) {
            // Only the first axis is renamed; the other two new columns must keep their default
            // names, "Axis 2" and "Axis 3".
            ControlOf<QLineEdit>(form, "XAxisEdit")->setText(QStringLiteral("CCA axis one"));
        });
        graph.action(QStringLiteral("AddToSecond"))->trigger();
        // A second time in the same showing asks first; No leaves it.
        const int shown = static_cast<int>(fakeUi.messages.size());
        // No parameters answer is armed for this second trigger, because No is expected to end the
        // command before that dialog.
        fakeUi.buttonAnswers.push_back(platform::No);
        graph.action(QStringLiteral("AddToSecond"))->trigger();
        askedAgain =
            fakeUi.messages.size() == shown + 1 &&
            fakeUi.lastMessage().contains(QStringLiteral("already added to second matrix Environment.qel"));
    });
    EXPECT_EQ(caption, QStringLiteral("&Add To Second: Environment.qel"));
    EXPECT_TRUE(askedAgain);
    ASSERT_FALSE(rows.empty());

    // The file and the slot's record have the three new columns.
    const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
    // Three and not six: the repeated command, answered No, must not have added the axes again.
    EXPECT_EQ(second.dataColumns, columnsBefore + 3);
    const fs::path file = userFiles() / "Environment.qel";
    const app::QelScanResult scan = app::QelScanner::scanFile(file);
    ASSERT_EQ(scan.declaredColumns, columnsBefore + 3);
    // The tail from the old column count must be exactly "QQQ", which covers both the type and the
    // number of the new columns.
    EXPECT_EQ(scan.columnTypes.substr(static_cast<std::size_t>(columnsBefore)), "QQQ");
    const auto c = static_cast<std::size_t>(columnsBefore);
    EXPECT_EQ(scan.columnNames[c], "CCA axis one"); // 12 characters kept
    EXPECT_EQ(scan.columnNames[c + 1], "Axis 2");
    EXPECT_EQ(scan.columnNames[c + 2], "Axis 3");
    app::MatrixCellReader reader;
    ASSERT_TRUE(reader.open(file.string()));
    // The reader finds rows through the offsets from the scan, so the index is built before any
    // cell is read.
    reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    // Visits just the first and the last row: with 55 rows k is 0, then 54, and 108 ends the loop.
    // It needs at least two rows, since one row would make the step 0.
    for (std::size_t k = 0; k < rows.size(); k += rows.size() - 1) {
        for (std::size_t a = 0; a < 3; ++a) {
            app::MatrixCellRecord rec;
            // Four header rows come before the data, so row k is at k + 4, and the extra 1 skips
            // the row names. With 6 columns before, the new axes are read at columns 7, 8 and 9.
            ASSERT_TRUE(reader.readCell(static_cast<std::int64_t>(k) + 4,
                                        static_cast<std::uint32_t>(c + a + 1), rec));
            EXPECT_FLOAT_EQ(static_cast<float>(rec.number), rows[k].Coordinates[a]);
        }
    }
    // No temporary file is left beside the matrix.
    for (const auto& entry : fs::directory_iterator(userFiles()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Add To Second on a disk that fills while the new matrix is written (files
// may grow to 512 bytes): "File access error <matrix>" adds why, and the
// second matrix stays byte for byte as it was, with no temporary file left.
TEST_F(ScoresFromMainWindow, AddToSecondThatCannotBeWrittenSaysWhy) {
    const fs::path file = userFiles() / "Environment.qel";
    std::string before;
    std::string message;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        // Read inside the callback because runCcaThenGraph() is what copies the matrix into the
        // user folder.
        before = testsupport::readFileBytes(file);
        emit graph.findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        answerParameters([](graphs::TSpreadParamsForm&) {});
        // Leaves only messages from this attempt, so lastMessage() can't return an older one.
        fakeUi.messages.clear();
        {
            // The limit lasts for this block only, so it covers the command and nothing the test
            // or the program writes later.
            const testsupport::FileSizeLimit limit(512);
            graph.action(QStringLiteral("AddToSecond"))->trigger();
        }
        message = fakeUi.lastMessage().toStdString();
    });
    // "File too large" is the system's text for the EFBIG error, which a write past the size limit
    // gives.
    EXPECT_EQ(message, "File access error " + file.string() + ":\rFile too large.");
    // Makes sure that the limit could bite: a matrix of 512 bytes or less might be rewritten
    // without any failure.
    ASSERT_GT(before.size(), 512u);
    EXPECT_EQ(testsupport::readFileBytes(file), before);
    for (const auto& entry : fs::directory_iterator(userFiles()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// With the joint plot on, "&Joint Plot Tips" writes each variable's tip on
// the plotted axes; "&Group Centroids" writes each category's mean plotted
// coordinates, both in the graph-file layout.
TEST_F(ScoresFromMainWindow, JointPlotTipsAndGroupCentroidsAsGraphFiles) {
    std::vector<std::string> expectedTips, expectedCentroids;
    std::string title;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.action(QStringLiteral("JointPlot"))->trigger();
        // The overlay is asked for only after the JointPlot action has switched the plot on; null
        // would mean that there is nothing to compare.
        const graphs::JointPlotOverlay* joint = graph.JointPlotting().overlay();
        ASSERT_NE(joint, nullptr);
        ASSERT_TRUE(joint->List.biplot);
        title = graph.Model().GraphTitle;
        char field[64];
        for (const graphs::JointPlotRecord& r : joint->List.records) {
            // Pads the name to 12 characters, so a five-letter name gets 7 blanks. Names must not
            // be longer than 12, because the subtraction is unsigned and would wrap.
            std::string line = r.name + std::string(12 - r.name.size(), ' ');
            // Tips are written for the two plotted axes only, X before Y, while the centroids
            // below use all three coordinates.
            for (int a : {joint->AxisX, joint->AxisY}) {
                // Each number takes 12 characters with five decimals: -0.51234 is preceded by four
                // blanks.
                std::snprintf(field, sizeof field, "%12.5f",
                              static_cast<double>(r.plottedTip[static_cast<std::size_t>(a)]));
                line += field;
            }
            expectedTips.push_back(line);
        }
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "tips.gph").string()));
        graph.action(QStringLiteral("TipsTextFile"))->trigger();

        // The grouping variable's categories, sorted, and their means.
        const graphs::GroupCodingState& g = tavrel::app::Session::current().coding();
        ASSERT_TRUE(g.groupVariableList.has_value());
        // One cell for each row of the first grouping variable; cells[j] is paired with rows[j],
        // so both must be in the same row order.
        const auto cells = graph.Model().SecondMatrixColumnCells((*g.groupVariableList)[0].column);
        const auto& rows = tavrel::app::Session::current().points().sets[0].points;
        // The map keeps the categories sorted by name, the order expected in the file, and a new
        // entry starts with zero sums and a zero count.
        std::map<std::string, std::pair<std::array<double, 3>, int>> sums;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            auto& s = sums[cells[j]];
            for (std::size_t a = 0; a < 3; ++a)
                s.first[a] += rows[j].Coordinates[a];
            ++s.second;
        }
        for (const auto& [name, s] : sums) {
            std::string line = name + std::string(12 - name.size(), ' ');
            for (std::size_t a = 0; a < 3; ++a) {
                // The count is at least 1, as an entry exists only once a row was added to it.
                // Values 1 and 2 give a mean of 1.50000, preceded by five blanks.
                std::snprintf(field, sizeof field, "%12.5f", s.first[a] / s.second);
                line += field;
            }
            expectedCentroids.push_back(line);
        }
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "centroids.gph").string()));
        graph.action(QStringLiteral("CentroidsTextFile"))->trigger();
    });
    const std::vector<std::string> tips = linesOf(userFiles() / "tips.gph");
    // Two lines come before the points: the graph title, then a line that begins with the number
    // of points.
    ASSERT_EQ(tips.size(), expectedTips.size() + 2);
    EXPECT_EQ(tips[0], title);
    // Six blanks and the count fill seven characters when the count has one digit, which this
    // comparison relies on.
    EXPECT_EQ(tips[1].substr(0, 7), "      " + std::to_string(expectedTips.size()));
    for (std::size_t i = 0; i < expectedTips.size(); ++i)
        EXPECT_EQ(tips[i + 2], expectedTips[i]);

    const std::vector<std::string> centroids = linesOf(userFiles() / "centroids.gph");
    ASSERT_EQ(centroids.size(), expectedCentroids.size() + 2);
    // The same one-digit rule holds for the number of categories.
    EXPECT_EQ(centroids[1].substr(0, 7), "      " + std::to_string(expectedCentroids.size()));
    for (std::size_t i = 0; i < expectedCentroids.size(); ++i)
        EXPECT_EQ(centroids[i + 2], expectedCentroids[i]);
}

// The three-dimensional graph's score exports as a user reaches them: the
// example community and environment opened, NMS run on three axes through
// the real library, then "&3D" from the Graph menu and the File menu's
// "Sa&ve Scores As" commands.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "graphs/common/TSpreadParamsForm.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Each test starts the main window, has the fixture open the examples and run NMS, then installs
// its own modalAnswer and triggers Graph3D. The 3D window is handed to that callback as a dialog,
// so a test does its work on the graph inside the callback, copies what it saw into locals,
// rejects the dialog and checks the locals once settle() has returned. Session options are shared
// state, which is why SetUp and TearDown bracket them.
class ThreeDScoresFromMainWindow : public MainFormFixture {
  protected:
    // The base fixture goes first because root and the folders under it are used right after. The
    // two modules are copied without an overwrite option, so the copy throws if one of them
    // already stands in prog.
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        for (const char* module : {"progressgauge7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        // The session outlives a single test, so its options start from factory values here and do
        // not carry over what an earlier test set.
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        // Saved before the defaults are written over it; in the other order TearDown would put the
        // defaults back instead of the earlier options.
        saved = tavrel::app::Session::current().ordination3DOptions();
        tavrel::app::Session::current().ordination3DOptions() =
            graphs::recordDefaults<graphs::TOrdination3DOptions>();
    }
    // Puts the 3D options back while the base fixture is still up, then lets it take down the
    // rest.
    void TearDown() override {
        tavrel::app::Session::current().ordination3DOptions() = saved;
        MainFormFixture::TearDown();
    }
    // The example community and environment opened as main and second
    // matrix, NMS run on three axes; the save questions are answered
    // Discard.
    void runNmsOnTheExamples(TMainForm& f) {
        // The commands under test write to the second matrix, so they work on copies in the user
        // folder and the example files stay as they are.
        for (const char* name : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, userFiles() / name,
                          fs::copy_options::overwrite_existing);
        // The file answer is queued before the command that asks for it, since trigger() runs the
        // handler before it returns. The second matrix below follows the same order.
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Environment.qel").string()));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        settle();

        // The run is set up directly in the session's options, and its dialogs are then just
        // accepted. Axes "3" is what the tests rest on: they read three coordinates per point and
        // expect three new columns.
        app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = "4321";
        o.Coordinates = 0;
        o.Axes = "3";
        o.MaxIterations = "50";
        o.NMSRealRuns = "1";
        o.NMSStepDown = 0;
        modalAnswer = discarding;
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        // An error file left in the work folder marks a failed run; the last message shown is
        // printed with it to say why.
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
    }

    // Every save question answered Discard, every other window accepted.
    static int discarding(QDialog& dialog) {
        // This form is picked out before the general accept below, because accepting it would not
        // be the Discard answer. The click closes the form through its own button, and the result
        // it set is passed on.
        if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
            ControlOf<QPushButton>(*modified, "DiscardButton")->click();
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    }

    // Holds the session's 3D options from SetUp to TearDown.
    graphs::TOrdination3DOptions saved;
};

} // namespace

// Writes the row scores to a graph file and adds them to the second matrix from one showing of the
// window, then reads both files back and compares them with the points that were plotted.
TEST_F(ThreeDScoresFromMainWindow, RowScoresToAGraphFileAndToTheSecondMatrixOnce) {
    TMainForm& f = start();
    ASSERT_NO_FATAL_FAILURE(runNmsOnTheExamples(f));
    // Taken before the graph opens, as the base for the checks at the end: the new columns must
    // come right after these.
    const std::int32_t columnsBefore =
        tavrel::app::Session::current().slotTable().record(app::SecondSlot).dataColumns;

    // offeredAgain starts as true, the failing value, so the last check cannot pass unless the
    // callback really read the action's state.
    bool shown = false, offeredAgain = true;
    std::vector<graphs::TGraphRec> rows;
    // Runs while the Graph3D command is being handled, so the locals captured by reference are
    // still alive.
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        graph->resize(800, 640);
        graph->show();
        // Activation comes through the event loop. The wait is cut off after ten rounds, so a
        // window that does not activate cannot hang the test.
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        // A copy, since the points are compared after the window has closed.
        rows = tavrel::app::Session::current().points().sets[0].points;
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "rows3d.gph").string()));
        graph->action(QStringLiteral("SaveRowsAsTextFile"))->trigger();
        // AddToSecond opens a form of its own and does not return until that is answered. The
        // timer is therefore started before the trigger and fires in the form's event loop, where
        // it accepts the visible form.
        QTimer::singleShot(20, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TSpreadParamsForm*>(w); form && form->isVisible())
                    form->accept();
        });
        graph->action(QStringLiteral("AddToSecond"))->trigger();
        // The menu is not opened on screen here, so its aboutToShow signal is sent by hand to
        // bring the state of its actions up to date before isEnabled() is read.
        emit graph->findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        offeredAgain = graph->action(QStringLiteral("AddToSecond"))->isEnabled();
        dialog.reject();
        return 0;
    };
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(rows.empty());

    graphs::GraphPointSet back;
    ASSERT_TRUE(graphs::readGraphFile((userFiles() / "rows3d.gph").string(), back).ok());
    ASSERT_EQ(back.points.size(), rows.size());
    EXPECT_TRUE(back.hasThirdAxis);
    // 6e-6 is just over half a unit in the fifth decimal: 0.123456 stored as 0.12346 is off by
    // 4e-6 and passes.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(back.points[i].Scores[a], rows[i].Coordinates[a], 6e-6);

    // Add To Second is offered once per showing.
    EXPECT_FALSE(offeredAgain);
    const app::QelScanResult scan = app::QelScanner::scanFile(userFiles() / "Environment.qel");
    EXPECT_EQ(scan.declaredColumns, columnsBefore + 3);
    // The text from the old column count onwards must be exactly three letters, so this also fails
    // if a column too many or too few was added, or if the new ones do not stand last.
    EXPECT_EQ(scan.columnTypes.substr(static_cast<std::size_t>(columnsBefore)), "QQQ");
    // The open slot's record has to grow along with the file, or the program would go on working
    // with the old width.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).dataColumns,
              columnsBefore + 3);
}

// Follows one window through scaling, tick marks and the joint plot, and works out the vector ends
// independently from the plotted points to compare them with the exported file.
TEST_F(ThreeDScoresFromMainWindow, MinToMaxScalingAndJointPlotEndsFromTheGraphMenus) {
    TMainForm& f = start();
    ASSERT_NO_FATAL_FAILURE(runNmsOnTheExamples(f));

    bool shown = false, scaledChecked = false, endsOfferedBefore = true;
    // The lows start far above and the highs far below the plotted values, so the first point
    // replaces both.
    std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f}, centroid{};
    std::vector<std::array<double, 3>> expectedEnds;
    std::vector<std::string> names;
    int tickCount = 0;
    float tickInterval = 0;
    bool ticksChecked = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        graph->action(QStringLiteral("MinToMax"))->trigger();
        // The two scalings exclude each other, so the check covers the new mark being set and the
        // old one being cleared.
        scaledChecked = graph->action(QStringLiteral("MinToMax"))->isChecked() &&
                        !graph->action(QStringLiteral("RawScores"))->isChecked();
        // Every 25 units on axis 1, which now runs 0..100: four intervals.
        // The window's own dialog runs modally: answer it as a user would.
        QTimer::singleShot(20, [] {
            // Index 1 is chosen before the increment is typed, and the form is accepted last so
            // that it takes both.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* ticks = qobject_cast<graphs::TTickIntervalForm*>(w); ticks && ticks->isVisible()) {
                    ControlOf<RadioGroup>(*ticks, "MethodRadioGroup")->setIndex(1);
                    ControlOf<QLineEdit>(*ticks, "XIncrementEdit")->setText(QStringLiteral("25"));
                    ticks->accept();
                }
        });
        graph->action(QStringLiteral("TickMarks"))->trigger();
        ticksChecked = graph->action(QStringLiteral("TickMarks"))->isChecked();
        const auto& rows = tavrel::app::Session::current().points().sets[0].points;
        // Read after MinToMax, so the limits and the centroid are in the scaled units that the
        // graph shows. Dividing each score by the row count while adding gives the mean directly.
        for (const graphs::TGraphRec& p : rows)
            for (std::size_t a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p.Coordinates[a]);
                hi[a] = std::max(hi[a], p.Coordinates[a]);
                centroid[a] += p.Coordinates[a] / static_cast<float>(rows.size());
            }

        // Refreshes the enabled state of both export menus. It is called once before the joint
        // plot is on, to see that the tips are not offered yet, and again afterwards so that the
        // export can be triggered.
        auto openExportMenus = [graph] {
            emit graph->findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
            emit graph->findChild<QMenu*>(QStringLiteral("SaveJointPlotTips"))->aboutToShow();
        };
        openExportMenus();
        endsOfferedBefore = graph->action(QStringLiteral("SaveJointPlotTipsAsTextFile"))->isEnabled();
        graph->action(QStringLiteral("JointPlot"))->trigger();
        // The scene is built once a plot type is shown.
        tickCount = graph->Model().Scene.TickCount[0];
        tickInterval = graph->Model().Scene.TickInterval[0];
        // Without a joint plot there is nothing to compute. expectedEnds stays empty, and the
        // assertion after the window closes reports it.
        if (!graph->Model().JointPlot) {
            dialog.reject();
            return 0;
        }
        // Each computed vector runs from the plotted row centroid by r|r|
        // times half the box's range on each axis (axis 2 included: its
        // reversal on screen does not change the score).
        const int percent = tavrel::app::Session::current().graphOptionExtras().VectorScale;
        // RSigned runs parallel to the records, so index i means the same variable in both. With a
        // centroid of 50, a signed square of 0.64, a scale of 100 percent and a box from 0 to 100,
        // the end lies at 50 + 0.64 * 100 / 2 = 82.
        for (std::size_t i = 0; i < graph->Model().JointPlot->List.records.size(); ++i) {
            names.push_back(graph->Model().JointPlot->List.records[i].name);
            std::array<double, 3> e{};
            for (std::size_t a = 0; a < 3; ++a)
                e[a] = centroid[a] + graph->Model().JointPlot->RSigned[i][a] * percent / 100.0 *
                                         (graph->Model().Scene.DataMax[a] - graph->Model().Scene.DataMin[a]) /
                                         2.0;
            expectedEnds.push_back(e);
        }
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "ends3d.txt").string()));
        openExportMenus();
        graph->action(QStringLiteral("SaveJointPlotTipsAsTextFile"))->trigger();
        dialog.reject();
        return 0;
    };
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(scaledChecked);
    for (std::size_t a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], 0.0f, 1e-4);
        EXPECT_NEAR(hi[a], 100.0f, 1e-4);
    }
    EXPECT_TRUE(ticksChecked);
    // The scaled axis is 100 long, and 100 / 25 gives the four intervals.
    EXPECT_EQ(tickCount, 4);
    EXPECT_FLOAT_EQ(tickInterval, 25.0f);
    EXPECT_FALSE(endsOfferedBefore);
    ASSERT_FALSE(expectedEnds.empty());

    // A title, the count with the second matrix's column entity, then every
    // variable with three numbers of five decimals.
    std::ifstream in(userFiles() / "ends3d.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string line;
    // The title is read and dropped; the next read replaces it with the count line, whose first
    // seven characters hold the number.
    std::getline(in, line);
    std::getline(in, line);
    EXPECT_EQ(std::stoi(line.substr(0, 7)), static_cast<int>(expectedEnds.size()));
    for (std::size_t i = 0; i < expectedEnds.size(); ++i) {
        ASSERT_TRUE(std::getline(in, line)) << i;
        EXPECT_EQ(line.substr(0, names[i].size()), names[i]);
        // The numbers are taken from position 12 on, past the name, so digits within a name are
        // not read as a score.
        std::istringstream numbers(line.substr(12));
        for (std::size_t a = 0; a < 3; ++a) {
            double v = 0;
            numbers >> v;
            // The centroid was summed in float and the file is rounded, so the tolerance is wider
            // than the last decimal printed.
            EXPECT_NEAR(v, expectedEnds[i][a], 2e-3) << names[i] << " axis " << a + 1;
        }
    }
}

// With the joint plot on, Add To Second rebuilds it at once: the three new
// axis columns join the second matrix's variables, each drawn as a vector
// along its own axis (r = 1 there).
TEST_F(ThreeDScoresFromMainWindow, AddToSecondWithTheJointPlotOnShowsTheNewColumnsAsVectors) {
    TMainForm& f = start();
    runNmsOnTheExamples(f);

    bool shown = false;
    std::vector<std::string> before, after;
    std::vector<graphs::JointPlotRecord> added;
    std::size_t drawnBefore = 0, drawnAfter = 0;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        graph->action(QStringLiteral("JointPlot"))->trigger();
        if (!graph->Model().JointPlot) {
            dialog.reject();
            return 0;
        }
        // The names are copied now because the command below replaces the joint plot's list.
        for (const auto& r : graph->Model().JointPlot->List.records)
            before.push_back(r.name);
        // grab() makes the window paint itself, so the label points counted next belong to a
        // finished drawing. The same is done after the command, which makes the two counts
        // comparable.
        graph->grab();
        drawnBefore = graph->JointPlotLabelPoints().size();
        QTimer::singleShot(20, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TSpreadParamsForm*>(w); form && form->isVisible())
                    form->accept();
        });
        emit graph->findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        graph->action(QStringLiteral("AddToSecond"))->trigger();
        // What is drawn now, without another command.
        graph->grab();
        QApplication::processEvents();
        if (graph->Model().JointPlot) {
            for (const auto& r : graph->Model().JointPlot->List.records) {
                after.push_back(r.name);
                // rfind with position 0 matches only at the start of the name, so a variable with
                // "Axis " further in is not taken for a new column.
                if (r.name.rfind("Axis ", 0) == 0)
                    added.push_back(r);
            }
            drawnAfter = graph->JointPlotLabelPoints().size();
        }
        dialog.reject();
        return 0;
    };
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(before.empty());
    // The variables of before, then the three new columns.
    ASSERT_EQ(after.size(), before.size() + 3);
    // The size assertion above has to come first: std::equal is given no end for the second list
    // and would read past it if that were shorter.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    ASSERT_EQ(added.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(added[k].name);
        EXPECT_EQ(added[k].name, "Axis " + std::to_string(k + 1));
        // Column k holds the scores of axis k itself, so the two correlate perfectly. The absolute
        // value leaves the sign open.
        EXPECT_NEAR(std::abs(added[k].r[k]), 1.0f, 1e-4);
        EXPECT_TRUE(added[k].shown);
    }
    // Their vectors are drawn: three more ends are placed on the screen.
    EXPECT_EQ(drawnAfter, drawnBefore + 3);
}

// Save Scores As > Add To Second in the 3D window with the joint plot on,
// the window closed, then File > Exit with every save question answered
// Discard: the program closes without a word about the second matrix's
// file, which is there and readable with the three new columns.
TEST_F(ThreeDScoresFromMainWindow, ExitAfterAddToSecondWithTheJointPlotOnFindsTheSecondMatrix) {
    TMainForm& f = start();
    runNmsOnTheExamples(f);
    // Counted from the file before the graph opens, to be compared with a second scan of the same
    // file after the command.
    const std::size_t columns = app::QelScanner::scanFile(userFiles() / "Environment.qel").columnNames.size();
    bool added = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph)
            return discarding(dialog);
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        graph->action(QStringLiteral("JointPlot"))->trigger();
        QTimer::singleShot(20, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TSpreadParamsForm*>(w); form && form->isVisible())
                    form->accept();
        });
        emit graph->findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        graph->action(QStringLiteral("AddToSecond"))->trigger();
        // Read while the window still exists; the test can no longer ask it once the callback has
        // returned.
        added = graph->Model().AddedToSecond;
        graph->grab();
        dialog.reject();
        return 0;
    };
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(added);
    ASSERT_EQ(app::QelScanner::scanFile(userFiles() / "Environment.qel").columnNames.size(), columns + 3);

    // The graph callback is replaced before Exit, and the earlier messages are dropped, so the
    // loop at the end judges just what closing the program says.
    modalAnswer = discarding;
    fakeUi.messages.clear();
    f.action(QStringLiteral("Exit"))->trigger();
    settle();
    EXPECT_FALSE(f.isVisible());
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("Could not access"))) << m.text.toStdString();
}

namespace {

// The pixels of `image` that differ from its top-left corner (the
// background).
int drawnPixels(const QImage& image) {
    // Needs an image of at least one pixel whose corner is free of drawing; if something were
    // drawn there, the background itself would be counted.
    const QRgb background = image.pixel(0, 0);
    int drawn = 0;
    // The comparison adds 1 for a differing pixel and 0 otherwise, so a 3 by 2 image with two
    // coloured pixels gives 2.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != background;
    return drawn;
}

} // namespace

// While the names of the new columns are asked for, the graph stays drawn
// with its points, as before the command.
TEST_F(ThreeDScoresFromMainWindow, AddToSecondKeepsThePointsDrawnWhileItsDialogAsks) {
    // Counts the drawn pixels of the same area twice, before the command and while its form is
    // open, and compares the two.
    TMainForm& f = start();
    runNmsOnTheExamples(f);

    bool shown = false, asked = false;
    int before = 0, whileAsking = 0;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        // The scene as the window shows it.
        const QWidget* view = graph->PaintBox();
        // grab() is called on the whole window, so the paint box's corner is first turned into the
        // window's coordinates.
        const QRect scene(view->mapTo(graph, QPoint(0, 0)), view->size());
        settle();
        before = drawnPixels(graph->grab(scene).toImage());
        // Capturing by reference works because AddToSecond does not return before this has closed
        // the form, so graph, scene and the counters are still there.
        QTimer::singleShot(20, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TSpreadParamsForm*>(w); form && form->isVisible()) {
                    asked = true;
                    // Measured before reject(), while the form is still open. grab() renders the
                    // graph's own widgets, so the form lying over it does not add to the count.
                    whileAsking = drawnPixels(graph->grab(scene).toImage());
                    // A picture is saved just when the environment variable names a folder; the
                    // result of the test does not depend on it.
                    if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty())
                        graph->grab().save(folder + QStringLiteral("/threed-add-to-second.png"));
                    form->reject();
                }
        });
        emit graph->findChild<QMenu*>(QStringLiteral("SaveScoresAs"))->aboutToShow();
        graph->action(QStringLiteral("AddToSecond"))->trigger();
        dialog.reject();
        return 0;
    };
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(asked);
    // Without this floor a nearly empty drawing could pass the comparison below with nothing of
    // the graph on it.
    ASSERT_GT(before, 100) << "the graph must have been drawn before";
    // The same scene: the axes, points and labels, give or take a few
    // pixels of anti-aliasing.
    EXPECT_GT(whileAsking, before * 9 / 10);
}

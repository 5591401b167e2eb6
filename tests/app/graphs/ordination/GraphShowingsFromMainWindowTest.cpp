// The ordination graph window shown one time after another, as a user
// reaches it from the Graph menu between runs of the Analysis menu: what
// one showing leaves behind does not change what the next one draws, and a
// statistics command that is cancelled leaves the window as it was.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"

#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TPercentOfVarianceNewForm.h"
#include "graphs/ordination/TScatterPlot.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/TDescribeForm.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class GraphShowingsFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        savedExtras = tavrel::app::Session::current().graphOptionExtras();
        installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so", "rankscaling7.so"});
        // The real gauge: a scaling run of more than one run leaves its
        // stress chart, which the main window then shows.
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "progressgauge7.so",
                      root.path() / "prog" / "progressgauge7.so", fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphOptionExtras() = savedExtras;
        MainFormFixture::TearDown();
    }
    // The example community and environment opened from the File menu;
    // each showing of the graph window then runs the next of `showings`.
    TMainForm& startWithExamples() {
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        TMainForm& f = start();
        openFromFileMenu(f, "OpenMain", fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel");
        openFromFileMenu(f, "OpenSecond", fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel");
        settle();
        modalAnswer = [this](QDialog& dialog) {
            if (graphtest::acceptPcaOnCorrelations(dialog))
                return dialog.result();
            // Each run's results give way to the next one's.
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            if (dynamic_cast<TDescribeForm*>(&dialog) && cancelTitle) {
                dialog.reject();
                return dialog.result();
            }
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph)
                return graphtest::answerUnscripted(dialog);
            EXPECT_LT(shown, showings.size());
            if (shown < showings.size()) {
                graphtest::showGraphWindow(*graph);
                EXPECT_EQ(graph->Model().Activated, !graphFilesRefused);
                showings[shown++](*graph);
            }
            graph->close();
            return int(QDialog::Rejected);
        };
        return f;
    }
    void run(TMainForm& f, const char* command) {
        f.UpdateMenus();
        QAction* item = f.action(QString::fromLatin1(command));
        ASSERT_TRUE(item && item->isEnabled()) << command;
        item->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR"))
            << command << ": " << fakeUi.lastMessage().toStdString();
    }
    // Messages of the graph window that say it has nothing to plot.
    int nothingToPlot() const {
        int n = 0;
        for (const auto& m : fakeUi.messages)
            n += m.text.startsWith(QStringLiteral("Nothing to plot")) ? 1 : 0;
        return n;
    }

    std::vector<std::function<void(graphs::TGraphMainForm&)>> showings;
    std::size_t shown = 0;
    bool cancelTitle = false;
    // The showing's graph files are refused: the window closes unshown.
    bool graphFilesRefused = false;
    graphs::TGraphOptions savedOptions;
    graphs::TGraphOptionExtras savedExtras;
};

// The pixels of the client area that differ from its top-left corner (the
// background): the points, axes and titles drawn.
int drawnPixels(graphs::TGraphMainForm& graph) {
    const QImage image = graph.Widgets().ClientArea->grab().toImage();
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int n = 0;
    for (int y = 40; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != background ? 1 : 0;
    return n;
}

} // namespace

// A PCA's graph overlaid from the second matrix, every overlay variable in
// turn, and correlated with it; then an NMS on autopilot (its stress chart
// stays on show): the next showing of the graph plots its simple
// scatterplot.
TEST_F(GraphShowingsFromMainWindow, AScatterplotAfterAnOverlayAndCorrelationsInTheShowingBefore) {
    TMainForm& f = startWithExamples();
    tavrel::app::Session::current().graphOptions().PlotPointsRow = true;
    showings.push_back([](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->OverlayMode);
        for (int k = 0; k < 12; ++k)
            graph.action(QStringLiteral("NextOverlay"))->trigger();
        graph.action(QStringLiteral("CorrelationsSecond"))->trigger();
        EXPECT_TRUE(graph.Widgets().StatisticsText->isVisible());
    });
    run(f, "PCA");
    run(f, "Graph2D");
    app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
    o.NMSAutopilot = 1;
    o.NMSSpeed = 0;
    o.NmsRandomizationTest = 0;
    o.Axes = "2";
    o.MaxIterations = "50";
    o.NMSRealRuns = "2";
    o.NMSStepDown = 0;
    run(f, "NMS");
    ASSERT_TRUE(fs::exists(work() / "NMSChart.bmp"));
    showings.push_back([this](graphs::TGraphMainForm& graph) {
        const int before = nothingToPlot();
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        EXPECT_EQ(nothingToPlot(), before) << fakeUi.lastMessage().toStdString();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->Visible);
        EXPECT_GT(graph.Surface()->Layout.graphWidth, 0);
        EXPECT_GT(drawnPixels(graph), 100);
    });
    run(f, "Graph2D");
    EXPECT_EQ(shown, 2u);
}

// A graph row file whose scores on the first axis read "nan" (as another
// program or an editor may leave one) is refused when the graph window
// opens, with the line at fault, rather than shown with points that no
// score places (or, with the species off, as a window that has nothing to
// plot whatever the preferences say).
TEST_F(GraphShowingsFromMainWindow, AGraphRowFileWithNanScoresIsRefusedAtItsLine) {
    TMainForm& f = startWithExamples();
    tavrel::app::Session::current().graphOptions().PlotPointsRow = true;
    run(f, "PCA");
    const std::string rowFile = tavrel::app::Session::current().slotTable().record(app::RowSlot).path;
    ASSERT_FALSE(rowFile.empty());
    {
        std::ifstream in(rowFile, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // Lines 3 on: the first axis (columns 13-24) of every point.
        std::size_t start = 0;
        for (int line = 1; start < text.size(); ++line) {
            const std::size_t end = text.find('\n', start);
            if (line >= 3 && end != std::string::npos && end - start > 24)
                text.replace(start + 12, 12, "         nan");
            start = end == std::string::npos ? text.size() : end + 1;
        }
        std::ofstream out(rowFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    bool activated = true;
    showings.push_back([&activated](graphs::TGraphMainForm& graph) {
        activated = graph.Model().Activated;
        if (activated)
            graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
    });
    fakeUi.messages.clear();
    graphFilesRefused = true;
    run(f, "Graph2D");
    EXPECT_FALSE(activated);
    EXPECT_EQ(nothingToPlot(), 0);
    bool refused = false;
    for (const auto& m : fakeUi.messages)
        refused = refused || m.text == QString::fromStdString(rowFile) +
                                           QStringLiteral(" invalid graph file. \nError in line 3");
    EXPECT_TRUE(refused) << fakeUi.lastMessage().toStdString();
}

// Cancelling the title question of a statistics command leaves the window
// as it was: the graph on show, or the report of the statistics before.
TEST_F(GraphShowingsFromMainWindow, CancelledStatisticsTitleLeavesTheWindowAsItWas) {
    TMainForm& f = startWithExamples();
    const char* const commands[] = {"CorrelationsMain", "CorrelationsSecond", "PercentVariance",
                                    "PlexusValues"};
    auto cancelled = [this](graphs::TGraphMainForm& graph, const char* command) {
        cancelTitle = true;
        if (QString::fromLatin1(command) == QStringLiteral("PercentVariance"))
            graphtest::answerWhenShown<graphs::TPercentOfVarianceNewForm>(
                [](graphs::TPercentOfVarianceNewForm& d) { d.accept(); });
        graph.ToolBar().update();
        QAction* statistics = graph.action(QString::fromLatin1(command));
        EXPECT_TRUE(statistics->isEnabled()) << command;
        statistics->trigger();
        cancelTitle = false;
        QApplication::processEvents();
    };
    for (const char* command : commands) {
        // The graph on show.
        showings.push_back([&cancelled, command](graphs::TGraphMainForm& graph) {
            graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
            ASSERT_TRUE(graph.Surface() && graph.Surface()->Visible);
            const int drawn = drawnPixels(graph);
            EXPECT_GT(drawn, 100);
            cancelled(graph, command);
            EXPECT_FALSE(graph.Widgets().StatisticsText->isVisible()) << command;
            ASSERT_TRUE(graph.Surface() && graph.Surface()->Visible) << command;
            EXPECT_EQ(drawnPixels(graph), drawn) << command;
        });
        // The report of correlations with the main matrix on show.
        showings.push_back([&cancelled, command](graphs::TGraphMainForm& graph) {
            graph.action(QStringLiteral("CorrelationsMain"))->trigger();
            const QString report = graph.Widgets().StatisticsText->toPlainText();
            ASSERT_TRUE(report.contains(QStringLiteral("Pearson and Kendall Correlations")));
            ASSERT_TRUE(graph.Widgets().StatisticsText->isVisible());
            cancelled(graph, command);
            EXPECT_TRUE(graph.Widgets().StatisticsText->isVisible()) << command;
            EXPECT_EQ(graph.Widgets().StatisticsText->toPlainText(), report) << command;
        });
    }
    run(f, "PCA");
    for (std::size_t k = 0; k < showings.size(); ++k)
        run(f, "Graph2D");
    EXPECT_EQ(shown, showings.size());
}

// Closing the window while a statistics command is computing (the close
// comes in through the messages its gauge and "Abort" let run) stops the
// command as "Abort" does and keeps the window open with its points: the
// command goes on reading the points after the close, so the close must not
// free them. Once the command has stopped, the window closes.
TEST_F(GraphShowingsFromMainWindow, ClosingWhileStatisticsRunStopsThemAndKeepsThePoints) {
    TMainForm& f = startWithExamples();
    // (Percent Of Variance computes on copies of the coordinates, away from
    // the window's thread, and on this small matrix may end before any
    // message runs.)
    const char* const commands[] = {"CorrelationsMain", "CorrelationsSecond", "PlexusValues"};
    for (const char* command : commands)
        showings.push_back([command](graphs::TGraphMainForm& graph) {
            const std::size_t points = graph.State().points.sets[0].points.size();
            ASSERT_GT(points, 2u);
            // The user closes the window once the report has begun.
            bool closeTried = false, closedThen = true;
            QTimer closer;
            closer.setInterval(0);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (closeTried || !graph.Model().BusyFlag || !graph.Widgets().StatisticsText->isVisible())
                    return;
                closeTried = true;
                closedThen = graph.close();
            });
            closer.start();
            graph.ToolBar().update();
            QAction* statistics = graph.action(QString::fromLatin1(command));
            ASSERT_TRUE(statistics->isEnabled()) << command;
            statistics->trigger();
            closer.stop();
            ASSERT_TRUE(closeTried) << command;
            EXPECT_FALSE(closedThen) << command;
            EXPECT_TRUE(graph.isVisible()) << command;
            EXPECT_EQ(graph.State().points.sets[0].points.size(), points) << command;
            EXPECT_FALSE(graph.Model().BusyFlag) << command;
            EXPECT_TRUE(
                graph.Widgets().StatisticsText->toPlainText().contains(QStringLiteral("User aborted")))
                << command;
            EXPECT_TRUE(graph.close()) << command;
        });
    run(f, "PCA");
    for (std::size_t k = 0; k < showings.size(); ++k)
        run(f, "Graph2D");
    EXPECT_EQ(shown, showings.size());
}

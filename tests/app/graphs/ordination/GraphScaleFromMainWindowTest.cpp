// The ordination graph of scores far from 1 in size, as a user meets it: a
// score file opened from the File menu ("OpenGraphRow"), Graph > Graph
// Ordination, raw scores and proportion of max, the picture drawn through
// the window's one drawing routine and read back: the points must spread
// over the plot and the tick texts the painter draws must tell the ticks
// apart without running into each other.
#include "MainFormFixture.h"
#include "options/core/OptionValues.h"

#include "../common/DrawnTickTexts.h"
#include "GraphWindowSteps.h"

#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/ordination/OverlayCommands.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TOverlayAxisPlot.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "options/RadioGroup.h"
#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class GraphScaleFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        saved = app::Session::current().graphOptions();
    }
    void TearDown() override {
        app::Session::current().graphOptions() = saved;
        MainFormFixture::TearDown();
    }
    // The main window with a matrix of twenty plots open, whose scores the
    // tests then open as the row graph file.
    TMainForm& startWithPlots() {
        app::Session::current().options() = app::OptionValues::factory();
        fs::create_directories(userFiles());
        const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 20, 3);
        TMainForm& f = start();
        fakeUi.fileAnswers.push_back(QString::fromStdString(plots.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        return f;
    }
    // The graph window shown with the simple scatterplot in raw scores.
    static void showRawScores(graphs::TGraphMainForm& graph) {
        graphtest::showGraphWindow(graph);
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        settle();
        graph.action(QStringLiteral("Scaling0"))->trigger();
        settle();
    }
    graphs::TGraphOptions saved;
};

// Twenty sample units on two axes, `scale` times figures of the size of a
// PCoA of dune (about -3 to 3), written as the libraries write them.
// With `third`, a third axis too.
fs::path writeScores(const fs::path& file, double scale, bool third = false) {
    std::ofstream out(file, std::ios::binary);
    out << "PCoA of dune, scaled\r\n      20 points\r\n";
    for (int i = 0; i < 20; ++i) {
        const double x = scale * 2.9411 * std::cos(0.9 * i), y = scale * 2.1 * std::sin(1.3 * i + 0.4);
        char line[80];
        if (third)
            std::snprintf(line, sizeof line, "SU%-10d %11.4E %11.4E %11.4E\r\n", i + 1, x, y,
                          scale * 1.7 * std::cos(2.1 * i + 0.3));
        else
            std::snprintf(line, sizeof line, "SU%-10d %11.4E %11.4E\r\n", i + 1, x, y);
        out << line;
    }
    return file;
}

// What one drawing of the graph showed.
struct Drawn {
    QRect points;                                   // box of the pixels in the points' colour
    std::vector<std::vector<std::string>> texts{2}; // labelled tick texts, by axis
    std::vector<std::vector<double>> values{2};     // the values of those ticks
    std::vector<int> touching{0, 0};                // neighbouring labels closer than 2 pixels
    bool ticks[2] = {false, false};
};

// Draws the graph through its drawing routine and reads the picture and
// the tick texts the painter writes.
Drawn draw(graphs::TGraphMainForm& graph) {
    Drawn d;
    QImage picture(graph.GetGraphWidth(), graph.GraphHeight(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        app::Session::current().graphDrawState().drawingToOutput = true;
        graph.PaintGraph(p, false);
        app::Session::current().graphDrawState().drawingToOutput = false;
    }
    const QRgb colour =
        graphs::toQColor(graphs::GetPointGroupColor(app::Session::current().graph(), 0, false)).rgb();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour)
                d.points |= QRect(x, y, 1, 1);
    const graphs::TScatterPlot* s = graph.Surface();
    const graphs::ScatterLayoutResult& L = s->Layout;
    const QFontMetrics fm(
        graphs::makeGraphFont(app::Session::current().graphFonts()[graphs::FontTickLabels]));
    for (int a = 0; a < 2; ++a) {
        d.ticks[a] = L.ticksComputed[a];
        const float start = a == 0 ? L.minX : L.minY;
        int lastEdge = 0;
        bool first = true;
        for (int k = 0; k <= L.tickCount[a]; ++k) {
            if (k % std::max(1, L.labelStep[a]) != 0)
                continue;
            const std::string text =
                k == 0 ? L.tickTexts[a] : L.tickValueTexts[a][static_cast<std::size_t>(k - 1)];
            d.texts[a].push_back(text);
            d.values[a].push_back(start + k * static_cast<double>(L.tickInterval[a]));
            // Where the painter puts the text along its axis.
            const double at = k * static_cast<double>(L.tickSpacing[a]);
            const int extent = a == 0 ? fm.horizontalAdvance(QString::fromStdString(text)) : fm.height();
            const int lo = static_cast<int>(std::lround(at - extent / 2.0));
            if (!first && lo < lastEdge + 2)
                ++d.touching[a];
            lastEdge = static_cast<int>(std::lround(at + extent / 2.0));
            first = false;
        }
    }
    return d;
}

} // namespace

// At 1E-09 every point was drawn in one place, under "Raw Scores" on axes of
// +-0.000008 and under "Proportion Of Max" at 50, 50; at 1E-06 the labels
// ran together ("-0.0000080000060000040000..."). Now the points fill the
// plot at both sizes and each labelled tick reads its own value.
TEST_F(GraphScaleFromMainWindow, ScoresOfAnySizeSpreadOverThePlotWithTicksThatTellThemApart) {
    TMainForm& f = startWithPlots();
    for (const double scale : {1e-9, 1e-6}) {
        SCOPED_TRACE(scale);
        graphs::TGraphOptions& o = app::Session::current().graphOptions();
        o.SymbolsRow = 9 * 32 + 4; // filled squares, in the row colour
        o.PlotPointsCol = false;
        o.LabelPointsRow = false;
        o.TickMarks = true;
        o.TickLabels = true;
        o.LabelEveryOtherTick = false;
        o.ColorCode = false;
        const fs::path scores = writeScores(userFiles() / (scale < 1e-7 ? "Nano.gph" : "Micro.gph"), scale);
        fakeUi.fileAnswers.push_back(QString::fromStdString(scores.string()));
        f.action(QStringLiteral("OpenGraphRow"))->trigger();
        settle();
        ASSERT_NE(app::Session::current().slotTable().record(app::RowSlot).window, nullptr)
            << fakeUi.lastMessage().toStdString();
        bool shown = false;
        Drawn raw, proportion;
        modalAnswer = [&](QDialog& dialog) {
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph)
                return graphtest::answerUnscripted(dialog);
            shown = true;
            showRawScores(*graph);
            if (graph->Surface())
                raw = draw(*graph);
            graph->action(QStringLiteral("Scaling1"))->trigger();
            settle();
            if (graph->Surface())
                proportion = draw(*graph);
            graph->close();
            return int(QDialog::Rejected);
        };
        f.UpdateMenus();
        ASSERT_TRUE(f.action(QStringLiteral("Graph2D"))->isEnabled()) << fakeUi.lastMessage().toStdString();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
        ASSERT_TRUE(shown);
        for (const Drawn* d : {&raw, &proportion}) {
            // Twenty points over a plot of several hundred pixels: the
            // symbols' colour spreads over most of it, not one symbol's box.
            EXPECT_GT(d->points.width(), 250) << (d == &raw ? "raw" : "proportion");
            EXPECT_GT(d->points.height(), 180) << (d == &raw ? "raw" : "proportion");
        }
        for (int a = 0; a < 2; ++a) {
            SCOPED_TRACE(a);
            ASSERT_TRUE(raw.ticks[a]);
            ASSERT_GE(raw.texts[a].size(), 3u);
            // Distinct texts, each reading back as its tick's value.
            const std::set<std::string> distinct(raw.texts[a].begin(), raw.texts[a].end());
            EXPECT_EQ(distinct.size(), raw.texts[a].size());
            const double step = std::fabs(raw.values[a][1] - raw.values[a][0]);
            for (std::size_t k = 0; k < raw.texts[a].size(); ++k)
                EXPECT_NEAR(std::stod(raw.texts[a][k]), raw.values[a][k], 0.01 * step) << raw.texts[a][k];
            // Ticks of the size of the scores.
            EXPECT_GT(step, 0.1 * scale);
            EXPECT_LT(step, 4 * scale);
            EXPECT_EQ(raw.touching[a], 0);
            EXPECT_EQ(proportion.touching[a], 0);
        }
    }
    stop();
}

// The strips of a quantitative overlay ("Overlay From Axis Not Shown" with
// "Show Quantitative" and "Overlay Tick Marks") on scores far from 1 in
// size, "Label every other tick" off: each strip's value texts, read from
// the strip's drawing, keep 4 pixels apart and each reads the value of the
// tick it stands at. Under the vertical strip the texts were left out one
// by one wherever the next ran in ("-1.5E-09", "0", "1E-09": three ticks
// apart, then two), and the first, pushed inside the strip, stood nearer
// the next tick than its own.
TEST_F(GraphScaleFromMainWindow, OverlayStripTickLabelsOfAnySizeKeepApartAndReadTheirTicks) {
    TMainForm& f = startWithPlots();
    for (const double scale : {1e-9, 1e-6}) {
        SCOPED_TRACE(scale);
        graphs::TGraphOptions& o = app::Session::current().graphOptions();
        o.TickMarks = true;
        o.TickLabels = true;
        o.LabelEveryOtherTick = false;
        o.ShowQuantitative = true;
        o.OverlayTickMarks = true;
        o.OverlaySymbolSize = 2;
        const fs::path scores =
            writeScores(userFiles() / (scale < 1e-7 ? "Nano3.gph" : "Micro3.gph"), scale, true);
        fakeUi.fileAnswers.push_back(QString::fromStdString(scores.string()));
        f.action(QStringLiteral("OpenGraphRow"))->trigger();
        settle();
        bool shown = false;
        graphtest::AxisLabels strip[2];
        modalAnswer = [&](QDialog& dialog) {
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph)
                return graphtest::answerUnscripted(dialog);
            shown = true;
            graphtest::showGraphWindow(*graph);
            graph->action(QStringLiteral("OverlayAxisNotShown"))->trigger();
            settle();
            const graphs::TOverlayAxisPlot& strips = graph->Overlays().strips();
            EXPECT_TRUE(strips.TicksComputed);
            for (int which = 0; which < 2; ++which) {
                const graphs::TLegendPlot& box = strips.Strips[static_cast<std::size_t>(which)];
                graphtest::TextRecordingDevice device(QSize(box.Width, box.Height));
                {
                    QPainter p(&device);
                    strips.paint(which, p, false, QPoint(0, 0));
                }
                std::vector<graphtest::Tick> ticks;
                for (int k = 0; k <= strips.TickCount; ++k)
                    ticks.push_back({static_cast<double>(strips.valuePixel(which, strips.TickValue(k))),
                                     strips.TickValue(k)});
                strip[which] = graphtest::readAxis(
                    device.texts(), [](const QRectF&) { return true; }, which == 1, ticks);
            }
            graph->close();
            return int(QDialog::Rejected);
        };
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
        ASSERT_TRUE(shown);
        for (const graphtest::AxisLabels& a : strip) {
            SCOPED_TRACE(&a == &strip[0] ? "horizontal strip" : "vertical strip");
            std::string texts;
            for (const std::string& t : a.texts)
                texts += t + " ";
            EXPECT_GE(a.texts.size(), 2u) << texts;
            EXPECT_EQ(a.touching, 0) << texts;
            EXPECT_EQ(a.misread, 0) << texts;
        }
    }
    stop();
}

// Typed increments ("Tick Marks Every X Units", "User defined") on scores
// of 1E-09, 1E-06 and 1 in size: the tick texts the drawing routine writes
// read the values of their ticks, worked by hand from the scores' extents
// (x about -2.7..2.94, y about -2.1..2.1 times the scale) and the steps of
// each increment. "2.5E-09" used to label -7.5E-09 "-7E-09", and 2.5E-06
// "-0.000008". An increment that would give more than 200 ticks says so,
// naming the axis, what was typed for it and the limit, as does one a
// single cannot hold (1E-50 is 0 there, 1E+50 an infinity: the axis ended
// at NaN), and the automatic ticks stand.
TEST_F(GraphScaleFromMainWindow, TypedTickIncrementsLabelEachTickWithItsValue) {
    TMainForm& f = startWithPlots();
    struct Case {
        double scale;
        const char *x, *y;
        std::vector<std::string> texts; // both axes' labels, sorted
        const char* refusal = "";       // the message when no texts are given
    };
    const auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const Case cases[] = {
        {1e-9, "2.5E-09", "1.5E-09",
         sorted(
             {"-5E-09", "-2.5E-09", "0", "2.5E-09", "5E-09", "-3E-09", "-1.5E-09", "0", "1.5E-09", "3E-09"})},
        {1e-6, "2.5E-06", "1.5E-06",
         sorted(
             {"-5E-06", "-2.5E-06", "0", "2.5E-06", "5E-06", "-3E-06", "-1.5E-06", "0", "1.5E-06", "3E-06"})},
        {1.0, "2.5", "1.5",
         sorted({"-5.0", "-2.5", "0.0", "2.5", "5.0", "-3.0", "-1.5", "0.0", "1.5", "3.0"})},
        // 1E-08 over an axis of 5.6E-06: 560 intervals, refused.
        {1e-6,
         "1E-08",
         "",
         {},
         "Too many intervals\r\rX Increment 1E-08 gives more than 200 intervals on the X axis.\r"
         "The X axis keeps its automatic ticks."},
        {1e-6,
         "2.5E-06",
         "1E-08",
         {},
         "Too many intervals\r\rY Increment 1E-08 gives more than 200 intervals on the Y axis.\r"
         "The Y axis keeps its automatic ticks."},
        {1.0,
         "1E-50",
         "",
         {},
         "Too many intervals\r\rX Increment 1E-50 gives more than 200 intervals on the X axis.\r"
         "The X axis keeps its automatic ticks."},
        {1.0,
         "1E+50",
         "",
         {},
         "Increment too large\r\rX Increment 1E+50 cannot step along the X axis.\rThe X axis keeps its "
         "automatic ticks."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " at " + std::to_string(c.scale));
        graphs::TGraphOptions& o = app::Session::current().graphOptions();
        o.PlotPointsCol = false;
        o.LabelPointsRow = false;
        o.TickMarks = true;
        o.TickLabels = true;
        o.LabelEveryOtherTick = false;
        const fs::path scores = writeScores(userFiles() / "Typed.gph", c.scale);
        fakeUi.fileAnswers.push_back(QString::fromStdString(scores.string()));
        f.action(QStringLiteral("OpenGraphRow"))->trigger();
        settle();
        const auto typeIncrements = [&c](graphs::TTickIntervalForm& d) {
            ControlOf<RadioGroup>(d, "MethodRadioGroup")->setIndex(1);
            ControlOf<QLineEdit>(d, "XIncrementEdit")->setText(QString::fromLatin1(c.x));
            ControlOf<QLineEdit>(d, "YIncrementEdit")->setText(QString::fromLatin1(c.y));
            d.accept();
        };
        const auto messagesBefore = fakeUi.messages.size();
        bool shown = false;
        std::vector<std::string> drawn;
        modalAnswer = [&](QDialog& dialog) {
            if (auto* ticks = dynamic_cast<graphs::TTickIntervalForm*>(&dialog)) {
                typeIncrements(*ticks);
                return dialog.result();
            }
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph)
                return graphtest::answerUnscripted(dialog);
            shown = true;
            showRawScores(*graph);
            graphtest::answerWhenShown<graphs::TTickIntervalForm>(typeIncrements);
            graph->action(QStringLiteral("TickMarks"))->trigger();
            settle();
            graphtest::TextRecordingDevice device(QSize(graph->GetGraphWidth(), graph->GraphHeight()));
            {
                QPainter p(&device);
                app::Session::current().graphDrawState().drawingToOutput = true;
                graph->PaintGraph(p, false);
                app::Session::current().graphDrawState().drawingToOutput = false;
            }
            for (const auto& [text, value] : graphtest::numberTexts(device.texts()))
                drawn.push_back(text.text.trimmed().toStdString());
            graph->close();
            return int(QDialog::Rejected);
        };
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
        ASSERT_TRUE(shown);
        std::string all;
        for (const std::string& t : drawn)
            all += t + " ";
        if (c.texts.empty()) {
            ASSERT_GT(fakeUi.messages.size(), messagesBefore);
            EXPECT_EQ(fakeUi.messages.back().text.toStdString(), c.refusal);
            EXPECT_FALSE(drawn.empty()) << "automatic ticks are labelled";
        } else {
            EXPECT_EQ(sorted(drawn), c.texts) << all;
        }
    }
    stop();
}

// The stress chart's model: how points split into runs, and the axis ticks.

#include "NmsChartModel.h"
#include "NmsChartPainter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using progressgauge::NmsChartModel;

TEST(NmsChartModel, PointsSplitIntoOneLinePerRun) {
    struct Call {
        bool randomized;
        float stress;
        int iteration;
        int dims;
    };
    // Two real runs at k = 2 (the second restarts its iteration count), a
    // step down to k = 1 continuing the count, a randomized run, and a run
    // that repeats an iteration number (a restart of its own).
    const std::vector<Call> calls = {
        {false, 30, 1, 2}, {false, 20, 2, 2}, {false, 15, 3, 2}, // run 1
        {false, 28, 1, 2}, {false, 18, 2, 2},                    // run 2
        {false, 40, 3, 1}, {false, 35, 4, 1},                    // run 3: k changed
        {true, 45, 1, 1},  {true, 44, 2, 1},                     // run 4: randomized
        {true, 43, 2, 1},                                        // run 5: iteration not rising
    };
    NmsChartModel model;
    model.init(200, 3, 2);
    for (const Call& c : calls)
        model.addPoint(c.randomized, c.stress, c.iteration, c.dims);

    ASSERT_EQ(model.runs().size(), 5u);
    const std::vector<std::size_t> sizes = {3, 2, 2, 2, 1};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(model.runs()[i].points.size(), sizes[i]) << "run " << i;
    EXPECT_EQ(model.runs()[2].dimensions, 1);
    EXPECT_TRUE(model.runs()[3].randomized);
    // Run 3 is run 2 stepping down: two real runs begun.
    EXPECT_EQ(model.realRunsSeen(), 2);
    EXPECT_EQ(model.randomizedRunsSeen(), 2);
    EXPECT_FLOAT_EQ(model.runs()[0].points[2].stress, 15.0f);

    // A new chart starts empty.
    model.init(100, 1, 0);
    EXPECT_TRUE(model.empty());
    EXPECT_EQ(model.realRunsSeen(), 0);
}

// The legend's count of runs: with step-down each run makes a line for
// each dimensionality from the first down to 1, and the dimension runs
// announced are that many times the runs; whether a first line of more
// than one dimension steps down shows with the second line.
TEST(NmsChartModel, RunsAnnouncedAndBegunCountWholeRuns) {
    struct Line {
        bool randomized;
        int dims;
    };
    struct Case {
        const char* what;
        int real, randomized; // dimension runs announced
        std::vector<Line> lines;
        int realAnnounced, randomizedAnnounced, realSeen, randomizedSeen;
    };
    const Case cases[] = {
        {"step-down from 3, 2 real and 1 randomized run",
         6,
         3,
         {{false, 3}, {false, 2}, {false, 1}, {false, 3}, {false, 2}, {false, 1}, {true, 3}, {true, 2}},
         2,
         1,
         2,
         1},
        {"no step-down: each line a run", 4, 2, {{false, 2}, {false, 2}, {false, 2}, {true, 2}}, 4, 2, 3, 1},
        {"first line of 2 dims, next not yet begun", 4, 0, {{false, 2}}, 0, 0, 1, 0},
        {"first line of 2 dims, 5 runs cannot be a step-down", 5, 0, {{false, 2}}, 5, 0, 1, 0},
        {"one dimension: runs and lines agree", 3, 2, {{false, 1}, {false, 1}}, 3, 2, 2, 0},
    };
    for (const Case& c : cases) {
        NmsChartModel model;
        model.init(10, c.real, c.randomized);
        for (const Line& l : c.lines) {
            model.addPoint(l.randomized, 20, 1, l.dims);
            model.addPoint(l.randomized, 15, 2, l.dims);
        }
        EXPECT_EQ(model.realRunsAnnounced(), c.realAnnounced) << c.what;
        EXPECT_EQ(model.randomizedRunsAnnounced(), c.randomizedAnnounced) << c.what;
        EXPECT_EQ(model.realRunsSeen(), c.realSeen) << c.what;
        EXPECT_EQ(model.randomizedRunsSeen(), c.randomizedSeen) << c.what;
    }
    EXPECT_EQ(progressgauge::NmsChartPainter::legendText(QStringLiteral("Real data"), 3, 50),
              QStringLiteral("Real data: run 3 of 50"));
    EXPECT_EQ(progressgauge::NmsChartPainter::legendText(QStringLiteral("Real data"), 1, 0),
              QStringLiteral("Real data: run 1"));
}

// Three real runs are drawn in three colours: the legend's real-data
// sample, above the plot, shows those three colours and no fourth.
TEST(NmsChartModel, LegendShowsEveryColourTheRealRunsAreDrawnIn) {
    NmsChartModel model;
    model.init(50, 3, 0);
    for (int run = 0; run < 3; ++run)
        for (int it = 1; it <= 5; ++it)
            model.addPoint(false, 40.0f - 5.0f * it - run, it, 2);
    const QImage chart =
        progressgauge::NmsChartPainter::render(model, progressgauge::NmsChartPainter::pictureSize(), 1);
    auto inLegend = [&](const QColor& colour) {
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < chart.width(); ++x) {
                const QColor c = chart.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) < 12 && std::abs(c.green() - colour.green()) < 12 &&
                    std::abs(c.blue() - colour.blue()) < 12)
                    return true;
            }
        return false;
    };
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(inLegend(progressgauge::NmsChartPainter::realRunColour(i))) << i;
    EXPECT_FALSE(inLegend(progressgauge::NmsChartPainter::realRunColour(3)));
}

TEST(NmsChartModel, NonFiniteStressIsNotPlotted) {
    NmsChartModel model;
    model.init(10, 1, 0);
    model.addPoint(false, std::nanf(""), 1, 2);
    model.addPoint(false, INFINITY, 2, 2);
    EXPECT_TRUE(model.empty());
    model.addPoint(false, 12, 3, 2);
    EXPECT_EQ(model.runs().size(), 1u);
    // Highest stress 12 over at most 8 intervals: step 2, top tick 12.
    EXPECT_DOUBLE_EQ(model.stressAxis().step, 2);
    EXPECT_DOUBLE_EQ(model.stressAxis().last, 12);
}

TEST(NmsChartModel, NiceAxisStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double maximum;
        int ticks;
        double step, last;
    };
    // Worked by hand: maximum / ticks gives the rough step; the first of
    // 1, 2, 5, 10 times its power of ten whose `ticks` intervals reach the
    // maximum is the step; the last tick is the maximum rounded up to it.
    const Case cases[] = {
        {200, 10, 20, 200},  // rough 20: 2 x 10 reaches exactly
        {500, 10, 50, 500},  // MaxIterations at its limit
        {501, 10, 100, 600}, // 50 x 10 = 500 falls short
        {37.5, 8, 5, 40},    // rough 4.69: 5 x 8 = 40
        {1, 8, 0.2, 1},      // rough 0.125: 0.1 x 8 short, 0.2 x 8 reaches
        {0, 8, 0.2, 1},      // nothing yet: treated as 1
        {7, 10, 1, 7},       // rough 0.7: 0.1, 0.2, 0.5 x 10 short; 1 x 10 reaches
    };
    for (const Case& c : cases) {
        const auto axis = NmsChartModel::niceAxis(c.maximum, c.ticks);
        EXPECT_DOUBLE_EQ(axis.step, c.step) << c.maximum;
        EXPECT_DOUBLE_EQ(axis.last, c.last) << c.maximum;
        EXPECT_EQ(axis.first, 0) << c.maximum;
    }
}

TEST(NmsChartModel, IterationAxisCoversAnnouncedAndReceivedIterations) {
    NmsChartModel model;
    model.init(200, 2, 0);
    EXPECT_DOUBLE_EQ(model.iterationAxis().last, 200);
    model.addPoint(false, 10, 230, 2); // more than announced: the axis grows
    EXPECT_DOUBLE_EQ(model.iterationAxis().last, 250);
}

} // namespace

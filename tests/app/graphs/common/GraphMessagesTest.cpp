/*
 * Checks graph reading, tick calculation, group coding and label painting through the session's
 * one shared state, by the message boxes raised or the pixels painted. The message tests put a
 * FakeUi in place with ScopedUi and then compare the recorded kind and text. The painting tests
 * draw on a white QImage and look for pixels darker than mid-grey. The session outlives a single
 * test, so the abort, legend and category tests put back the state they change.
 */
#include "graphs/common/GraphMessages.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TickIntervals.h"
#include "session/core/Session.h"

#include "BuildPaths.h"
#include "FakeUi.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace graphs;

namespace {
// Returns the session's own graph by reference, so what ReadGraphFiles loads through one call is
// seen through the next.
GraphState& graph() {
    return tavrel::app::Session::current().graph();
}
QString fixture(const char* name) {
    return QString::fromUtf8(TAVREL_TEST_DATA_DIR) + "/" + QString::fromLatin1(name);
}
} // namespace

TEST(GraphMessages, BlankLineInAGraphFileShowsTheLineInAnErrorBox) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    // The empty second name means that a single file is read.
    EXPECT_FALSE(ReadGraphFiles(graph(), fixture("blank_line.gph"), QString()));
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.messages[0].kind, platform::MsgKind::Error);
    // Only the start and the end of the message are compared; the wording between them is left
    // open.
    EXPECT_TRUE(
        fake.lastMessage().startsWith(fixture("blank_line.gph") + QStringLiteral(" invalid graph file. ")));
    EXPECT_TRUE(fake.lastMessage().endsWith(QStringLiteral("Error in line 12")));
}

TEST(GraphMessages, AxisMismatchAndSilentFailures) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    // The first file loads on its own in RowCountCheck, so the refusal here comes from pairing it
    // with the second.
    EXPECT_FALSE(ReadGraphFiles(graph(), fixture("rows3.gph"), fixture("cols2.gph")));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Graph files do not have same number of axes"));
    // Without this the axis message would still be in the list and the check for silence below
    // would fail.
    fake.messages.clear();
    // This failure raises no box: the false result is the only sign the caller gets.
    EXPECT_FALSE(ReadGraphFiles(graph(), fixture("zero.gph"), QString()));
    EXPECT_TRUE(fake.messages.isEmpty());
    EXPECT_FALSE(ReadGraphFiles(graph(), QString(), QString()));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("File access error "));
}

TEST(GraphMessages, RowCountCheck) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    ASSERT_TRUE(ReadGraphFiles(graph(), fixture("rows3.gph"), QString()));
    EXPECT_TRUE(CheckGraphRowCount(graph().points, QStringLiteral("Main"), 3));
    EXPECT_TRUE(fake.messages.isEmpty());
    // The message gives the caller's count first (20), then the count read from the file (3).
    EXPECT_FALSE(CheckGraphRowCount(graph().points, QStringLiteral("Second"), 20));
    EXPECT_EQ(fake.lastMessage(),
              QStringLiteral("Second matrix rows of \"20\" does not match graph file rows of \"3\"."));
}

TEST(GraphMessages, TooManyIntervalsIsAnErrorBox) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    // A range of 100 cut into steps of 0.25 would need 400 intervals. The call still returns true,
    // so the box is the only sign of trouble.
    float mn = 0, mx = 100, range = 100, interval = 0;
    int ticks = 0, decimals = 0;
    ASSERT_TRUE(
        CalcTickIntervals(mn, mx, range, interval, ticks, decimals, "0.25", 1, '.', errorBoxReporter()));
    EXPECT_EQ(fake.lastMessage(), QStringLiteral("Too many intervals"));
    EXPECT_EQ(fake.messages[0].kind, platform::MsgKind::Error);
}

TEST(UserAborted, AnswersFalseWhileDrawingOutput) {
    // Set through the session but read through the graph, so both must reach the same state.
    tavrel::app::Session::current().graphDrawState().gaugeAbortState = 1;
    EXPECT_TRUE(UserAborted(graph().graphDrawState));
    {
        // The abort state stays 1 in here; only the guard's lifetime changes the answer, which is
        // true again once the block ends.
        ScopedOutputDrawing output(graph().graphDrawState);
        EXPECT_FALSE(UserAborted(graph().graphDrawState));
    }
    EXPECT_TRUE(UserAborted(graph().graphDrawState));
    tavrel::app::Session::current().graphDrawState().gaugeAbortState = 0;
    EXPECT_FALSE(UserAborted(graph().graphDrawState));
}

TEST(LegendPlot, OutputDrawingWritesTextsScreenDrawingOnlySymbols) {
    tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
    tavrel::app::Session::current().coding() = GroupCodingState{};
    ASSERT_TRUE(makeGroupCodeList(tavrel::app::Session::current().graph().coding, {"a", "b"}));
    tavrel::app::Session::current().graphOptions().SymbolCode = true;
    tavrel::app::Session::current().graphOptions().LegendSymbolOrder[0] = 9; // filled square
    TLegendPlot legend;
    legend.Left = 0;
    legend.Top = 0;
    legend.Width = 120;
    legend.Height = 60;
    legend.Visible = true;
    legend.SymbolX = 10;
    legend.SymbolSize = 3;
    TMyLabel entry;
    entry.Left = 30;
    entry.Top = 20;
    entry.setText(QStringLiteral("WWWWWW"));
    entry.Tag = 0;
    // The list holds the address of a local label, so it must be emptied before this test returns.
    ColorCodeLabels() = {&entry};
    // Paints the legend on a fresh image and returns two things: the number of dark pixels from
    // the label's left edge (x = 30) rightwards, and the colour at the symbol's centre.
    auto inkRight = [&](bool output) {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        {
            // Held by a pointer so that the guard is optional yet still alive during the paint
            // call; declared inside the if, it would end too early.
            std::unique_ptr<ScopedOutputDrawing> scope;
            if (output)
                scope = std::make_unique<ScopedOutputDrawing>(graph().graphDrawState);
            legend.PaintAndDraw(graph(), p, false, QPoint(0, 0));
        }
        p.end();
        int dark = 0;
        for (int y = 2; y < 58; ++y)
            for (int x = 30; x < 110; ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        // SymbolX gives the column and the label's middle gives the row. The symbol is filled, so
        // its centre shows the category's colour.
        const QRgb symbolPixel = image.pixel(10, entry.Top + entry.Height / 2);
        return std::make_pair(dark, symbolPixel);
    };
    const auto screen = inkRight(false);
    const auto output = inkRight(true);
    EXPECT_EQ(screen.first, 0);
    EXPECT_GT(output.first, 0);
    // Category 0 in the first colour (red) with its filled square.
    EXPECT_EQ(screen.second, qRgb(255, 0, 0));
    ColorCodeLabels().clear();
    tavrel::app::Session::current().coding() = GroupCodingState{};
    tavrel::app::Session::current().graphOptions() = GraphOptionDefaults();
}

TEST(GroupCodingMessages, AThirtyThirdCategoryShowsTheMessageAndCodesNothing) {
    testsupport::FakeUi fake;
    platform::ScopedUi scoped(fake);
    tavrel::app::Session::current().coding() = GroupCodingState{};
    // Cells v0 to v31 are 32 different categories, exactly the maximum; the one added later is the
    // 33rd.
    std::vector<std::string> cells;
    for (int i = 0; i < 32; ++i)
        cells.push_back(std::string("v").append(std::to_string(i)));
    EXPECT_TRUE(
        MakeColorCodeList(tavrel::app::Session::current().coding(), cells, QStringLiteral("Plot type")));
    EXPECT_TRUE(fake.messages.isEmpty());
    cells.push_back("one more");
    EXPECT_FALSE(
        MakeColorCodeList(tavrel::app::Session::current().coding(), cells, QStringLiteral("Plot type")));
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.messages[0].kind, platform::MsgKind::Information);
    EXPECT_EQ(
        fake.lastMessage(),
        QStringLiteral("Maximum displayable categories is 32.\nThe 'Plot type' category exceeds that."));
    // No code list is left, even though the call with 32 categories succeeded before.
    EXPECT_FALSE(tavrel::app::Session::current().coding().groupCodeList.has_value());
    int count = 0;
    // Collecting the categories directly meets the same limit and raises a second box of its own.
    EXPECT_FALSE(CollectGroupCategories(tavrel::app::Session::current().coding(), cells, {},
                                        QStringLiteral("Plot type"), count));
    EXPECT_EQ(fake.messages.size(), 2);
    tavrel::app::Session::current().coding() = GroupCodingState{};
}

#include "graphs/common/TMyVerticalLabel.h"

#include <QFontMetrics>

TEST(VerticalLabel, OutputTextReadsUpwardsFromTheBottomOfItsBox) {
    TMyVerticalLabel label;
    label.Left = 50;
    label.Top = 20;
    label.setText(QStringLiteral("Axis 2 title"));
    // Once the text is turned, its horizontal advance becomes its height, which bounds the ink in
    // y below.
    label.TextLength = QFontMetrics(label.Font).horizontalAdvance(label.text());
    const int h = QFontMetrics(label.Font).height();
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The label's place less this corner is (50 - 40, 20 - 10), so the box starts at (10, 10) in
    // the image.
    label.PaintRotated(p, QPoint(40, 10)); // the owner box's corner
    p.end();
    // The start values lie outside the image, so the first dark pixel replaces all four; maxX
    // stays -1 if nothing was painted.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    // The text's top faces left: its ink lies right of x = 10 within one
    // line height, between y = 10 and 10 + TextLength.
    EXPECT_GE(minX, 10);
    EXPECT_LE(maxX, 10 + h);
    EXPECT_GE(minY, 10);
    EXPECT_LE(maxY, 10 + label.TextLength);
    EXPECT_GT(maxY - minY, 3 * (maxX - minX) / 2); // taller than wide
}

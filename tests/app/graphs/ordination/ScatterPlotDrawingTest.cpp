/*
 * Draws a three-point scatter plot into in-memory images and checks single pixels, the number of
 * point-layer renders and the size of a PDF. The fixture puts fixed options into the shared
 * session, layOut() turns options, rows and a fixed client size into plot.Layout, and render()
 * paints an image of exactly that size, so layOut() has to run first. A test that needs other
 * options, rows or scaling changes them before layOut(). Expected positions are taken from the
 * layout itself, so a check compares the drawing with the mapping rather than with fixed
 * coordinates.
 */
#include "graphs/ordination/TScatterPlot.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <gtest/gtest.h>

using namespace graphs;

namespace {

TGraphRec point(float x, float y) {
    TGraphRec r;
    r.Coordinates = {x, y, 0};
    return r;
}

struct DrawingFixture : ::testing::Test {
    // Copied while the fixture is constructed, before SetUp() overwrites the session's options, so
    // TearDown() can put the earlier ones back.
    TGraphOptions saved = tavrel::app::Session::current().graphOptions();
    std::vector<TGraphRec> rows{point(0, 0), point(2, 1), point(1, 3)};
    TScatterPlot plot{tavrel::app::Session::current().graph()};

    void SetUp() override {
        TGraphOptions& o = tavrel::app::Session::current().graphOptions();
        o = GraphOptionDefaults();
        o.TickMarks = false;
        o.GraphTitle = false;
        o.AxisTitles = false;
        o.LabelPointsRow = false;
        o.SymbolsRow = 9 * 32 + 1; // filled square, half-size 2
        o.ColorSymbolsRow = 4;
        o.FrameType = 0;
        // PrinterOutputDrawsTheFrameOnePixelHeavier counts on this weight: 2 pixels on screen, 3
        // on a printer.
        o.WeightFrame = 2;
        // Codes and hidden categories sit in the session too and could carry over from another
        // test; here all points must be shown in one colour.
        FreeColorCodeList(tavrel::app::Session::current().graph().coding);
        FreeHiddenCategories(tavrel::app::Session::current().graph().coding);
    }
    void TearDown() override { tavrel::app::Session::current().graphOptions() = saved; }

    int axisScaling = ScalingProportionOfMax;
    void layOut() {
        ScatterLayoutInput in;
        in.axisScaling = axisScaling;
        in.lists[0] = &rows;
        in.options = &tavrel::app::Session::current().graphOptions();
        // Stands in for real font metrics, so the layout doesn't depend on installed fonts: a
        // four-character label measures 28 by 10.
        in.measure = [](int, const std::string& t) { return TextExtent{static_cast<int>(t.size()) * 7, 10}; };
        in.clientWidth = 400;
        in.clientHeight = 330;
        in.toolBarHeight = 30;
        plot.Lists[0] = &rows;
        plot.Visible = true;
        plot.setLayout(layoutScatterPlot(in));
    }

    QImage render() {
        // With Format_RGB32 pixel() returns opaque values, which compare directly with
        // QColor::rgb().
        QImage img(plot.Layout.width, plot.Layout.height, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        plot.PaintAndDraw(p, false);
        return img;
    }

    // Run of foreground pixels along a row from x.
    static int runFrom(const QImage& img, int x, int y, QRgb color) {
        // Gives 0 when the first pixel already differs, and stops at the right edge of the image.
        int n = 0;
        while (x + n < img.width() && img.pixel(x + n, y) == color)
            ++n;
        return n;
    }
};

} // namespace

TEST_F(DrawingFixture, EverySymbolLiesAtItsMappedPixel) {
    layOut();
    const QImage img = render();
    const QRgb pointColor =
        toQColor(GetPointGroupColor(tavrel::app::Session::current().graph(), 0, false)).rgb();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int x = plot.Layout.px(rows[i].Coordinates[0]);
        const int y = plot.Layout.py(rows[i].Coordinates[1]);
        // The filled square covers x-2..x+2 and nothing beyond.
        EXPECT_EQ(img.pixel(x, y), pointColor) << i;
        EXPECT_EQ(img.pixel(x - 2, y - 2), pointColor) << i;
        EXPECT_EQ(img.pixel(x + 2, y + 2), pointColor) << i;
        EXPECT_NE(img.pixel(x + 3, y), pointColor) << i;
        EXPECT_NE(img.pixel(x, y - 3), pointColor) << i;
    }
}

TEST_F(DrawingFixture, PointLayerIsCachedUntilTheNextLayout) {
    layOut();
    const QImage first = render();
    EXPECT_EQ(plot.layerRenders(), 1);
    const QImage second = render();
    EXPECT_EQ(plot.layerRenders(), 1);
    EXPECT_EQ(first, second);
    // Rows and options are unchanged, yet the count must rise: a new layout alone drops the cached
    // layer.
    layOut();
    render();
    EXPECT_EQ(plot.layerRenders(), 2);
    // Output drawing never uses the screen cache but sets the same pixels.
    ScopedOutputDrawing output(tavrel::app::Session::current().graph().graphDrawState);
    EXPECT_EQ(render(), first);
    EXPECT_EQ(plot.layerRenders(), 2);
}

TEST_F(DrawingFixture, PrinterOutputDrawsTheFrameOnePixelHeavier) {
    layOut();
    const QRgb fg = toQColor(tavrel::app::Session::current().colorTables().foregroundBW[0]).rgb();
    // Start of the frame's left side; the row just below mid-height keeps clear of the horizontal
    // sides, so the run measures line thickness.
    const int x0 = plot.Layout.leftBand + plot.Layout.outerTick;
    const int y = plot.Layout.height / 2 + 1;
    int screen = 0, printer = 0;
    {
        QImage img = render();
        screen = runFrom(img, x0, y, fg);
    }
    {
        // The second argument makes the difference: without it, the cache test expects output
        // drawing to match the screen.
        ScopedOutputDrawing output(tavrel::app::Session::current().graph().graphDrawState, true);
        QImage img = render();
        printer = runFrom(img, x0, y, fg);
    }
    EXPECT_EQ(screen, 2);
    EXPECT_EQ(printer, 3);

    // The same routine draws onto a PDF printer.
    testsupport::TempDir dir;
    const QString pdf = QString::fromStdString(dir.file("graph.pdf").string());
    {
        // The block destroys the painter before the printer, which finishes the PDF before its
        // size is read.
        QPrinter printerDevice(QPrinter::HighResolution);
        printerDevice.setOutputFormat(QPrinter::PdfFormat);
        printerDevice.setOutputFileName(pdf);
        ScopedOutputDrawing output(tavrel::app::Session::current().graph().graphDrawState, true);
        QPainter p(&printerDevice);
        plot.PaintAndDraw(p, false);
    }
    // A missing file has size 0 and fails here as well.
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

TEST_F(DrawingFixture, NothingIsDrawnBeforeALayout) {
    // Set by hand as layOut() would, leaving the layout as the one thing not supplied.
    plot.Visible = true;
    plot.Lists[0] = &rows;
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    plot.PaintAndDraw(p, false);
    p.end();
    QImage white(50, 50, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(img, white);
}

TEST_F(DrawingFixture, EveryOtherTickOfSixCarriesTextAtTicksZeroTwoFourSix) {
    TGraphOptions& o = tavrel::app::Session::current().graphOptions();
    o.TickMarks = true;
    o.TickLabels = true;
    o.TickType = 1;
    o.LabelEveryOtherTick = true;
    axisScaling = ScalingRaw;
    rows = {point(0.3f, 0.1f), point(2.7f, 1.9f)};
    layOut();
    ASSERT_TRUE(plot.Layout.ticksComputed[0]);
    ASSERT_EQ(plot.Layout.tickCount[0], 6);
    const QImage img = render();
    // The text band under the X ticks: from 6 pixels below the tick ends.
    const int bandTop = plot.Layout.height - plot.Layout.bottomBand + 6;
    const int bandBottom = plot.Layout.height - plot.Layout.bottomBand + plot.Layout.bottomTickMargin;
    std::vector<int> withText;
    // Six is the number of intervals, so there are seven tick positions, 0 to 6.
    for (int k = 0; k <= 6; ++k) {
        // Rounding the product avoids drift: at a spacing of 50.4, tick 6 lies at 302, while six
        // rounded steps would reach only 300.
        const int x = plot.Layout.pixelOfMinX + static_cast<int>(std::lround(k * plot.Layout.tickSpacing[0]));
        bool found = false;
        for (int y = bandTop; y < bandBottom && !found; ++y)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = qGray(img.pixel(x + dx, y)) < 128; // text is smoothed: any dark pixel
        if (found)
            withText.push_back(k);
    }
    EXPECT_EQ(withText, (std::vector<int>{0, 2, 4, 6}));
}

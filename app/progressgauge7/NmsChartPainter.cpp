/*
 * Draws the stress chart of an NmsChartModel with a QPainter: title, legend, grid, ticks, axis
 * titles and, last, the run lines. The paint method takes the axes from the model, measures the
 * tick labels to place the plot area, and then maps iterations and stress into it. The render
 * method wraps paint for pictures, drawing the same layout enlarged into an image. Legend and run
 * lines take their colours from the same source, so they agree, and nothing here changes the
 * model.
 */
#include "NmsChartPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace progressgauge {

namespace {

// Lines of the real-data runs take these colours in turn; randomized runs
// are drawn thin and grey behind them so the real data stand out.
const QColor RunColours[] = {QColor(0, 90, 181),   QColor(220, 50, 32), QColor(0, 140, 70),
                             QColor(150, 70, 160), QColor(230, 130, 0), QColor(0, 150, 160),
                             QColor(120, 80, 40),  QColor(200, 60, 130)};
const QColor RandomizedColour(160, 160, 160);

QString tickLabel(double value, double step) {
    // Gives enough decimals to tell neighbouring ticks apart, up to six: a step of 0.2 needs one,
    // 0.01 needs two. The 1e-9 keeps rounding in the logarithm from adding another.
    const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    return QString::number(value, 'f', decimals);
}

} // namespace

QFont NmsChartPainter::legendFont(const QPainter& painter) {
    QFont font = painter.font();
    // Sized in pixels rather than points, so the text keeps its proportion to the layout whatever
    // the resolution of the device painted on.
    font.setPixelSize(12);
    font.setBold(false);
    return font;
}

QFont NmsChartPainter::titleFont(const QPainter& painter) {
    QFont font = legendFont(painter);
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

QString NmsChartPainter::legendText(const QString& data, std::int32_t seen, std::int32_t announced) {
    // Until the runs' count is known the legend gives the run under way alone.
    return announced > 0 ? QStringLiteral("%1: run %2 of %3").arg(data).arg(seen).arg(announced)
                         : QStringLiteral("%1: run %2").arg(data).arg(seen);
}

QColor NmsChartPainter::realRunColour(std::size_t index) {
    // The ninth real line, index 8, starts again at the first colour.
    return RunColours[index % std::size(RunColours)];
}

// Counts lines, not runs: one run stepping down from 3 dimensions to 1 gives three, and each takes
// the next colour.
std::size_t NmsChartPainter::realLines(const NmsChartModel& model) {
    std::size_t n = 0;
    for (const NmsChartRun& run : model.runs())
        n += run.randomized ? 0 : 1;
    return n;
}

// Draws the colour sample with its text and moves x past both, so the caller can pass the same
// variable on to the next entry. The pen and font set here are undone before it returns.
void NmsChartPainter::paintLegendEntry(QPainter& painter, double& x, const std::vector<QColor>& colours,
                                       qreal width, const QString& text) {
    painter.save();
    const QFont font = legendFont(painter);
    const QFontMetrics fm(font);
    const QFontMetrics tfm(titleFont(painter));
    // Must match the layout in paint: the title's 8 + height + 6, then the middle of a legend row
    // of fm.height() + 8.
    const double y = 8 + tfm.height() + 6 + (fm.height() + 8) / 2.0;
    // One piece per colour, so that a legend of runs drawn in turns of
    // colours shows every colour it explains.
    const double piece = colours.size() > 1 ? 8.0 : 22.0;
    double sampleEnd = x;
    for (const QColor& colour : colours) {
        // Flat caps end each piece exactly at its length, so neighbouring colours meet without
        // overlapping.
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(sampleEnd, y), QPointF(sampleEnd + piece, y));
        sampleEnd += piece;
    }
    painter.setPen(Qt::black);
    painter.setFont(font);
    const QRectF textRect(sampleEnd + 6, y - fm.height() / 2.0, fm.horizontalAdvance(text) + 2, fm.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    x = textRect.right() + 18;
    painter.restore();
}

void NmsChartPainter::paint(QPainter& painter, const QSize& size, const NmsChartModel& model) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);

    const QFont font = legendFont(painter);
    const QFont chartTitleFont = titleFont(painter);
    const QFontMetrics fm(font);
    const QFontMetrics tfm(chartTitleFont);

    const NmsAxisTicks xAxis = model.iterationAxis();
    const NmsAxisTicks yAxis = model.stressAxis();

    int yLabelWidth = 0;
    // Adding the step again and again gathers rounding error; the small allowance keeps the last
    // tick from being lost. The widest label sets the left margin, so this has to come before the
    // plot is laid out.
    for (double v = yAxis.first; v <= yAxis.last + yAxis.step * 1e-6; v += yAxis.step)
        yLabelWidth = std::max(yLabelWidth, fm.horizontalAdvance(tickLabel(v, yAxis.step)));

    const int legendHeight = fm.height() + 8;
    // From the left edge: a margin, the turned axis title, a gap, the widest tick label, and a gap
    // that holds the tick marks.
    const int left = 10 + fm.height() + 6 + yLabelWidth + 6;
    const int top = 8 + tfm.height() + 6 + legendHeight;
    const int right = 16;
    const int bottom = 6 + fm.height() + 4 + fm.height() + 8;
    // A window smaller than the margins still gets a plot of 10 by 10, so its width and height
    // stay positive.
    const QRectF plot(left, top, std::max(10, size.width() - left - right),
                      std::max(10, size.height() - top - bottom));

    // The span divided by is not zero: niceAxis takes 1 for a maximum that is not positive and
    // ends the axis on a tick above 0.
    auto xAt = [&](double iteration) {
        return plot.left() + (iteration - xAxis.first) / (xAxis.last - xAxis.first) * plot.width();
    };
    // Device y grows downwards, so stress is taken off the bottom edge: on an axis from 0 to 40, a
    // stress of 10 lies a quarter of the way up.
    auto yAt = [&](double stress) {
        return plot.bottom() - (stress - yAxis.first) / (yAxis.last - yAxis.first) * plot.height();
    };

    // Title.
    painter.setFont(chartTitleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 8, size.width(), tfm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("NMS Stress by Iteration"));

    // Legend: which lines are which, and how far the runs have got.
    painter.setFont(font);
    double legendX = plot.left();
    // The real-data lines take the run colours in turn: the sample shows
    // each colour in use, so that no line of another colour goes unexplained.
    std::vector<QColor> realColours;
    // One sample is shown even before the first real line; 3 lines give 3 samples, and from 8
    // lines on the whole set of colours appears.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, std::min(realLines(model), std::size(RunColours)));
         ++i)
        realColours.push_back(realRunColour(i));
    paintLegendEntry(
        painter, legendX, realColours, 2.0,
        legendText(QStringLiteral("Real data"), model.realRunsSeen(), model.realRunsAnnounced()));
    if (model.randomizedRuns() > 0 || model.randomizedRunsSeen() > 0)
        paintLegendEntry(painter, legendX, {RandomizedColour}, 1.0,
                         legendText(QStringLiteral("Randomized data"), model.randomizedRunsSeen(),
                                    model.randomizedRunsAnnounced()));

    // Grid and ticks.
    painter.setPen(QPen(QColor(225, 225, 225), 1.0));
    // Starts one step in, because the frame drawn afterwards covers the line at 0.
    for (double v = yAxis.first + yAxis.step; v <= yAxis.last + yAxis.step * 1e-6; v += yAxis.step)
        painter.drawLine(QPointF(plot.left(), yAt(v)), QPointF(plot.right(), yAt(v)));
    for (double v = xAxis.first + xAxis.step; v <= xAxis.last + xAxis.step * 1e-6; v += xAxis.step)
        painter.drawLine(QPointF(xAt(v), plot.top()), QPointF(xAt(v), plot.bottom()));

    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(plot);
    for (double v = yAxis.first; v <= yAxis.last + yAxis.step * 1e-6; v += yAxis.step) {
        const double y = yAt(v);
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        painter.drawText(
            QRectF(plot.left() - 6 - yLabelWidth, y - fm.height() / 2.0, yLabelWidth, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, tickLabel(v, yAxis.step));
    }
    for (double v = xAxis.first; v <= xAxis.last + xAxis.step * 1e-6; v += xAxis.step) {
        const double x = xAt(v);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        const QString text = tickLabel(v, xAxis.step);
        const int w = fm.horizontalAdvance(text);
        painter.drawText(QRectF(x - w / 2.0 - 1, plot.bottom() + 6, w + 2, fm.height()), Qt::AlignCenter,
                         text);
    }

    // Axis titles.
    painter.drawText(QRectF(plot.left(), plot.bottom() + 6 + fm.height() + 4, plot.width(), fm.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Iteration"));
    // After the turn the text's own x axis runs up the page, so the rectangle is as wide as the
    // plot is high and is centred on the translated origin. The matching restore brings back
    // upright coordinates, which the run lines need.
    painter.save();
    painter.translate(10 + fm.height() / 2.0, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -fm.height() / 2.0, plot.height(), fm.height()),
                     Qt::AlignCenter, QStringLiteral("Stress"));
    painter.restore();

    // The runs: randomized first, so the real-data lines lie on top.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (int pass = 0; pass < 2; ++pass) {
        const bool drawRandomized = pass == 0;
        std::size_t realIndex = 0;
        for (const NmsChartRun& run : model.runs()) {
            // The index also advances for real lines that this pass skips, and randomized lines
            // take no number, so the colours follow the order of the legend's samples.
            const std::size_t colourIndex = run.randomized ? 0 : realIndex++;
            if (run.randomized != drawRandomized)
                continue;
            const QColor colour = run.randomized ? RandomizedColour : realRunColour(colourIndex);
            painter.setPen(QPen(colour, run.randomized ? 1.0 : 1.6));
            // A path with a single point would draw nothing, so the first iteration of a line
            // shows as a dot. Calling front() needs a point in the line, which addPoint puts there
            // as it opens one.
            if (run.points.size() == 1) {
                const QPointF p(xAt(run.points.front().iteration), yAt(run.points.front().stress));
                painter.setBrush(colour);
                painter.drawEllipse(p, 2.0, 2.0);
                // Left set, the brush would make drawPath fill the following curves as areas.
                painter.setBrush(Qt::NoBrush);
                continue;
            }
            QPainterPath path;
            path.moveTo(xAt(run.points.front().iteration), yAt(run.points.front().stress));
            for (std::size_t i = 1; i < run.points.size(); ++i)
                path.lineTo(xAt(run.points[i].iteration), yAt(run.points[i].stress));
            painter.drawPath(path);
        }
    }
    painter.restore();
}

// The size is in unscaled units, which paint works in: 600 by 400 at scale 2 gives an image of
// 1200 by 800 pixels with the same layout in finer detail. A scale below 1 counts as 1.
QImage NmsChartPainter::render(const NmsChartModel& model, const QSize& size, int scale) {
    scale = std::max(1, scale);
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter, size, model);
    painter.end();
    // At 100 % a pixel of the picture is one of the screen, as in the
    // gauge window; the larger picture is drawn at `scale` times that
    // resolution and says so, like the graph windows' pictures.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ppi = screen && screen->logicalDotsPerInch() > 0 ? screen->logicalDotsPerInch() : 96.0;
    // At 96 dots per inch, scale 1 records 3780 dots per metre and scale 2 records 7559, so both
    // pictures come out at about the same physical size.
    const int dotsPerMetre = static_cast<int>(std::lround(std::round(ppi) * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

} // namespace progressgauge

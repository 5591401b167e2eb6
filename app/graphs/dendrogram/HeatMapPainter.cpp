/*
 * Draws the coded cells of a matrix and the legend that explains the coding, keeping no state
 * between calls. For cells, the clip rectangle is turned into a range of grid places, each place
 * is mapped to a matrix item, and the coding's answer for its value decides fill, number and text
 * colour. The legend is measured by one method and painted by another with the same fonts and
 * spacings, so a change to a margin in one has to be made in the other.
 */
#include "graphs/dendrogram/HeatMapPainter.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/TDendrogramOptions.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace graphs {

namespace {
// Numbers fill the cell pitch, except in the numeric coding mode tested here, where the size is (L
// + 10) / 2: a pitch of 20 gives 15 pixels. The floor of 1 is there because Qt rejects a pixel
// size of zero or less.
QFont numberFont(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts, int L) {
    QFont f = makeGraphFont(fonts[2]);
    const bool small = o.MatrixCoding != 0 && o.MatrixCodingNumeric == 1;
    f.setPixelSize(std::max(1, small ? (L + 10) / 2 : L));
    return f;
}
// A hidden frame counts as width 0, so measuring and painting both close up the space it would
// take.
int frameWidth(const TDendrogramOptions& o) {
    return o.ShowLegendFrame ? o.WeightLegendFrame : 0;
}
} // namespace

void HeatMapPainter::paintCells(QPainter& p, const ColorTables& tables, const MatrixCoding& coding,
                                const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                CodingVariant variant, bool bw, const HeatMapGrid& g, const QRect& clip) {
    // The pitch is a divisor below, so it must not be 0.
    const int L = std::max(1, g.lineSpacing);
    // Only the grid places that meet the clip rectangle.
    const auto lowPlace = [L](int from, int origin) { return (from - origin) / L - 1; };
    // Each bound takes one place more than the division gives, which covers cells cut by the clip
    // edge and division that truncates towards zero. With origin 10, pitch 12 and a clip from 50
    // to 100, rows 2 to 8 are visited. The limits show that rows and columns are end places, not
    // counts from the first one.
    const int r0 = std::max(g.firstRow, lowPlace(clip.top(), g.origin.y()));
    const int r1 = std::min(g.rows - 1, (clip.bottom() - g.origin.y()) / L + 1);
    const int c0 = std::max(g.firstColumn, lowPlace(clip.left(), g.origin.x()));
    const int c1 = std::min(g.columns - 1, (clip.right() - g.origin.x()) / L + 1);
    // A clip that misses the grid ends here, which also keeps the column count reserved below from
    // going negative.
    if (r0 > r1 || c0 > c1)
        return;
    const int bg = checkedBackground(o.GraphColor);
    const int weight = std::max(1, static_cast<int>(o.WeightMatrixElement));
    QPen pen(toQColor(foregroundColor(tables, bg)));
    pen.setWidth(weight);
    pen.setJoinStyle(Qt::MiterJoin);
    const bool numbers = o.MatrixCodingValue == 1 || o.MatrixCodingValue == 2;
    const QFont font = numbers ? numberFont(o, fonts, L) : QFont();
    const QFontMetrics fm(font);
    const bool circle = o.MatrixElementSymbol == 1;
    // The cell spans L - 1 pixels; a wider pen stays inside it.
    const int inset = weight > 1 ? weight / 2 : 0;
    // Used for circles: with pitch 12 and pen width 3 the inset is 1 and the side 8, so the
    // stroke's outer edge still spans the 11 pixels of the cell. The side can go negative at small
    // pitches and is clamped where it is used.
    const int side = L - 2 - (weight > 1 ? weight - 1 : 0);
    p.setFont(font);
    // Remembers the last fill so that runs of equal cells skip the colour conversion and the brush
    // change. The start value must differ from the first cell's fill, or that cell would be drawn
    // with an unset colour.
    TColor lastFill = 0xffffffffu;
    QColor fillColour;
    const QColor penColour = pen.color();
    // The matrix items of the visible columns, looked up once per paint.
    std::vector<int> columnItems;
    columnItems.reserve(static_cast<std::size_t>(c1 - c0 + 1));
    for (int j = c0; j <= c1; ++j)
        columnItems.push_back(g.columnItem(j));
    for (int i = r0; i <= r1; ++i) {
        // Values and coding go by matrix index, while positions on the canvas go by grid place;
        // the two differ whenever the items are reordered.
        const int r = g.rowItem(i);
        const int y = g.origin.y() + L * i;
        for (int j = c0; j <= c1; ++j) {
            const int c = columnItems[static_cast<std::size_t>(j - c0)];
            const float x = g.value(r, c);
            const CellCode cc = coding.code(tables, x, c, o, variant, bw);
            const int left = g.origin.x() + L * j;
            if (cc.fill != lastFill) {
                fillColour = toQColor(cc.fill);
                p.setBrush(fillColour);
                lastFill = cc.fill;
            }
            if (circle) {
                // The pen is set for each circle because drawing a number changes it.
                p.setPen(pen);
                p.drawEllipse(QRect(left + inset, y + inset, std::max(0, side), std::max(0, side)));
            } else {
                // A square is its frame and its inside: two fills cost far
                // less than a stroked rectangle, which counts with a
                // million cells.
                const QRect frame(left, y, L - 1, L - 1);
                p.fillRect(frame, penColour);
                // At pitch 12 and weight 1 an 11-pixel frame leaves 9 pixels inside. At weight 6
                // nothing is left, so the cell shows the frame colour alone.
                const QRect inside = frame.adjusted(weight, weight, -weight, -weight);
                if (inside.isValid())
                    p.fillRect(inside, fillColour);
            }
            // A number of 0 means that the cell carries no text.
            if (cc.number != 0) {
                const QString text = QString::number(cc.number);
                p.setPen(toQColor(cc.textColour));
                const int tx = left + (L - fm.horizontalAdvance(text)) / 2;
                const int ty = y + (L - fm.height()) / 2;
                // Qt places text by its baseline, hence the ascent on top of the centred box's
                // upper edge.
                p.drawText(QPoint(tx, ty + fm.ascent()), text);
            }
        }
    }
}

// The height stacks the frame, the title line and a row as tall as the text or the symbol,
// whichever is larger. With frame 1, text height 15 and s 3 that is 2 + 15 + 6 + 15 + 12 = 50.
QSize HeatMapPainter::legendSize(const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts,
                                 int s) {
    const QFontMetrics fm(makeGraphFont(fonts[4]));
    const int fw = frameWidth(o);
    const int h = fm.height();
    const int height = 2 * fw + h + 6 + std::max(h, 2 * s + 8) + 12;
    // The 124 pixels hold the margins, the gradient strip and its gaps: if the strip starts at x,
    // the right-hand label starts at x + 107, clear of the strip's frame.
    int width = o.MatrixCoding == 0 ? 2 * fw + fm.horizontalAdvance(QStringLiteral("Absence")) + 4 * s +
                                          fm.horizontalAdvance(QStringLiteral("Presence")) + 40
                                    : 2 * fw + fm.horizontalAdvance(QStringLiteral("Min")) +
                                          fm.horizontalAdvance(QStringLiteral("Max")) + 124;
    width = std::max(width, 2 * fw + fm.horizontalAdvance(QStringLiteral("Matrix Coding")) + 12);
    return {width, height};
}

void HeatMapPainter::paintLegend(QPainter& p, const ColorTables& tables, const QRect& box,
                                 const TDendrogramOptions& o, const FontsOf<TDendrogramOptions>& fonts, int s,
                                 bool bw, bool output) {
    const int bg = checkedBackground(o.GraphColor);
    const QColor fore = toQColor(foregroundColor(tables, bg));
    const int fw = frameWidth(o);
    if (!o.TransparentLegends)
        p.fillRect(box, toQColor(backgroundColor(tables, bg, bw)));
    if (o.ShowLegendFrame && fw > 0) {
        // The four bars lie inside the box. QRect's bottom() and right() name the last pixel,
        // hence the + 1: with height 50 and frame 2, the lower bar covers rows 48 and 49.
        p.fillRect(QRect(box.left(), box.top(), box.width(), fw), fore);
        p.fillRect(QRect(box.left(), box.bottom() - fw + 1, box.width(), fw), fore);
        p.fillRect(QRect(box.left(), box.top(), fw, box.height()), fore);
        p.fillRect(QRect(box.right() - fw + 1, box.top(), fw, box.height()), fore);
    }
    const QFont font = makeGraphFont(fonts[4]);
    const QFontMetrics fm(font);
    p.setFont(font);
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    const int h = fm.height();
    const QString title = QStringLiteral("Matrix Coding");
    p.drawText(QPoint(box.left() + (box.width() - fm.horizontalAdvance(title)) / 2,
                      box.top() + fw + 6 + fm.ascent()),
               title);
    int labelTop = box.top() + fw + h + 12;
    // When the symbol row is taller than the text, the labels move down by half the difference:
    // text height 10 and s 5 give (18 - 10) / 2 = 4. The centre y below then serves labels,
    // symbols and strip alike.
    if (h < 2 * s + 8)
        labelTop += (2 * s + 8 - h) / 2;
    const int y = labelTop + h / 2;
    const bool presence = o.MatrixCoding == 0;
    const QString low = presence ? QStringLiteral("Presence") : QStringLiteral("Min");
    const QString high = presence ? QStringLiteral("Absence") : QStringLiteral("Max");
    // In presence mode the left label makes room for its symbol, whose left edge then falls 7
    // pixels inside the frame.
    const int lowLeft = presence ? box.left() + fw + 2 * s + 14 : box.left() + fw + 6;
    const int highLeft = box.right() + 1 - fw - 6 - fm.horizontalAdvance(high);
    p.drawText(QPoint(lowLeft, labelTop + fm.ascent()), low);
    p.drawText(QPoint(highLeft, labelTop + fm.ascent()), high);
    if (presence) {
        const auto symbol = [&](int labelLeft, QColor fill) {
            const int x = labelLeft - s - 6;
            p.setBrush(fill);
            // Pen width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
            p.setPen(QPen(fore, 0));
            const QRect r(QPoint(x - s - 1, y - s - 1), QPoint(x + s + 1, y + s + 1));
            if (o.MatrixElementSymbol == 1)
                p.drawEllipse(r);
            else
                p.drawRect(r);
        };
        symbol(highLeft, Qt::white);
        symbol(lowLeft, bw ? QColor(Qt::black) : toQColor(static_cast<TColor>(o.PresenceColor)));
        return;
    }
    const int x = lowLeft + fm.horizontalAdvance(low) + 5;
    // On output the strip's frame has width 1 and scales with the painter; on screen it is the
    // cosmetic pen.
    p.setPen(QPen(fore, output ? 1 : 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(x - 1, y - s - 2), QPoint(x + 101, y + s + 1)));
    // The colour value runs from 255 beside "Min" down to 57 beside "Max". Each step is two pixels
    // wide and is half covered by the next.
    for (int i = 0; i < 100; ++i)
        p.fillRect(QRect(QPoint(x + i, y - s - 1), QPoint(x + i + 1, y + s)),
                   toQColor(MatrixCoding::gradientColour(255 - 2 * i, o.MatrixCodingColor, bw)));
}

DendrogramLayout HeatMapPainter::legendFrame(int width, int height, int symbolSize) {
    DendrogramLayout l;
    l.width = width;
    l.height = height;
    l.symbolRadius = symbolSize;
    return l;
}

// A legend needs categories and a coding that can be seen: symbols, or coloured row labels. Colour
// coding with the row labels off does not bring it up.
bool HeatMapPainter::groupLegendShown(const TDendrogramOptions& o, const DendrogramRowStyle& style) {
    return o.ShowLegend && !style.categories.empty() && (o.SymbolCode || (o.RowLabels && o.ColorCode));
}

} // namespace graphs

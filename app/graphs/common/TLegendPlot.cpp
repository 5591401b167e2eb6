/*
 * Paints the group legend: background, frame and one symbol per shown category, then the texts
 * when drawing to an output canvas. Positions are taken relative to the legend's own corner and
 * moved to the given origin, so one layout serves both screen and output. The entries come from
 * the shared list behind ColorCodeLabels(), which must match the graph being painted.
 */
#include "graphs/common/TLegendPlot.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QFontMetrics>
#include <QPainter>

namespace graphs {

// One list for the whole program, created on first use; it holds plain pointers and does not
// delete the labels.
std::vector<TMyLabel*>& ColorCodeLabels() {
    static std::vector<TMyLabel*> labels;
    return labels;
}

void TLegendPlot::PaintAndDraw(const GraphState& graph, QPainter& painter, bool blackAndWhite,
                               QPoint origin) const {
    if (!Visible)
        return;
    const TGraphOptions& o = graph.graphOptions;
    const GraphDrawState& state = graph.graphDrawState;
    const bool output = state.drawingToOutput;
    int f = o.ShowLegendFrame ? o.WeightLegendFrame : 0;
    // The printer gets a frame one pixel thicker, so even a weight of 0 prints as a thin line.
    if (output && state.drawingToPrinter && o.ShowLegendFrame)
        ++f;
    const int e = origin.x(), t = origin.y();
    GdiCanvas canvas(painter);
    const TColor fg = foregroundColor(graph.colorTables, o.GraphColor);
    if (!o.TransparentLegends)
        canvas.fillRect(e, t, e + Width, t + Height,
                        backgroundColor(graph.colorTables, o.GraphColor, blackAndWhite));
    if (o.ShowLegendFrame && f > 0) {
        canvas.fillRect(e, t, e + f, t + Height, fg);
        // The top and bottom bars reach one pixel into the side bars to leave no gap at the
        // corners: with f = 3 the left bar ends at e + 3 and the top bar starts at e + 2.
        canvas.fillRect(e + f - 1, t, e + Width - f + 1, t + f, fg);
        canvas.fillRect(e + f - 1, t + Height - f, e + Width - f + 1, t + Height, fg);
        canvas.fillRect(e + Width - f, t, e + Width, t + Height, fg);
    }
    const auto& labels = ColorCodeLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TMyLabel* label = labels[i];
        if (!label || IsCategoryHidden(graph.coding, static_cast<int>(i)))
            continue;
        // Centres the symbol on its label. Label top 130 and height 16, legend top 100 and t = 40
        // give 30 + 8 + 40 = 78.
        const int y = label->Top - Top + label->Height / 2 + t;
        // An entry shows its own category's symbol and colour (the label's
        // Tag is a category number, not a point number).
        const int k = label->Tag;
        // The range check protects the lookup in LegendSymbolOrder; an entry that fails it gets
        // the graph's single symbol and the colour for no particular point (-1).
        const bool coded = graph.coding.groupCodeList.has_value() && k >= 0 && k < kMaxCategories;
        const int symbol =
            o.SymbolCode && coded ? o.LegendSymbolOrder[static_cast<std::size_t>(k)] : o.SymbolsRow / 32;
        const TColor colour = o.ColorCode && coded ? GetRowGroupColor(graph, k, blackAndWhite)
                                                   : GetPointGroupColor(graph, -1, blackAndWhite);
        DrawPlotSymbol(canvas, QPoint(e + SymbolX, y), symbol, SymbolSize, colour);
    }
    if (!output)
        return;
    const QFont font = makeGraphFont(graph.graphFonts[FontLegendLabels]);
    canvas.setFont(font);
    canvas.setTextColor(fg);
    canvas.setTextBackground(false);
    // Keeps each text at its on-screen distance from the legend's corner, and skips missing
    // labels, including an absent title.
    auto write = [&](const TMyLabel* label) {
        if (label)
            canvas.textOut(label->Left - Left + e, label->Top - Top + t, label->text());
    };
    write(TitleLabel);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (!IsCategoryHidden(graph.coding, static_cast<int>(i)))
            write(labels[i]);
}

} // namespace graphs

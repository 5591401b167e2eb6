// The labels of the scatterplot window, apart from the titles' text: point
// labels ("Label Points Row", or toggled one by one with a right click, or
// marked in the "Label Points" dialog), the centroid labels, the free text
// labels the user adds, and the hint naming the points under a left click.
// This class owns the label widgets (the window's pictures and the drag
// controller use them) and creates, places and frees them.
#pragma once

#include "graphs/plots/TScatterplotForm.h"

#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"
#include "graphs/plots/ScatterplotView.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

namespace graphs {

class ScatterplotLabels {
  public:
    explicit ScatterplotLabels(TScatterplotForm& window) : w_(window) {}

    // Point labels (for at most 600 points) and free text labels: moved by
    // dragging, edited in place by a double click. A point label keeps the
    // distance it was dragged from its point until the variables change.
    std::vector<std::unique_ptr<TMyLabel>> PointLabels;
    std::vector<std::unique_ptr<TMyLabel>> TextLabels;
    // The centroid labels ("Group Centroid Labels"), one per category: they
    // keep the distance they were dragged from their centroid until the
    // variables or the grouping change.
    std::vector<std::unique_ptr<TMyLabel>> CentroidLabels;
    // The titles and the legend: placed by the layout until the user drags
    // them; a dragged one keeps its place while it stays in the window.
    // An edited title keeps its text (axis titles until the variable
    // changes).
    std::unique_ptr<TMyLabel> TitleLabel = std::make_unique<TMyLabel>();
    std::unique_ptr<TMyLabel> XAxisLabel = std::make_unique<TMyLabel>();
    std::unique_ptr<TMyVerticalLabel> YAxisLabel = std::make_unique<TMyVerticalLabel>();
    std::unique_ptr<TLegendPlot> LegendBox = std::make_unique<TLegendPlot>();
    // The names and values of the points under the last left click.
    QString LastHint;

    // The names and values of every drawn point (and centroid) under `at`,
    // separated by blank lines; empty when there is none.
    QString PointsHint(QPoint at) const;
    void ShowPointsHint(QPoint at);
    // A right click: a text label's menu, or the labels of the points under
    // the mouse toggled, or (away from any point) the "Label Points" dialog.
    void ToggleLabelsAt(QPoint at);
    void LabelPointsDialog();

    // Places the titles, the legend, the centroid labels and the point
    // labels of a layout: above their anchors, left of them in the left half
    // with quadrant labelling, plus where they were dragged.
    void PlaceLabels(const ScatterplotWindowLayout& layout);
    void freePointLabels();
    void freeCentroidLabels();
    // New variables: axis titles follow them, dragged labels go back.
    void ZeroLabelMoved();

    void TextSpeedButtonClick();
    TMyLabel* TextLabelAt(QPoint at) const;
    void TextDeleteClick(TMyLabel* label);

  private:
    void placeCentroidLabels(const ScatterplotWindowLayout& layout);
    void textLabelMenu(TMyLabel* label, QPoint global);

    TScatterplotForm& w_;
};

} // namespace graphs

// The labels of the scatterplot window, apart from the titles' text: point
// labels ("Label Points Row", or toggled one by one with a right click, or
// marked in the "Label Points" dialog), the centroid labels, the free text
// labels the user adds, and the hint naming the points under a left click.
// The label widgets themselves stay with the window (its pictures and the
// drag controller use them); this class creates, places and frees them.
#pragma once

#include "graphs/plots/TScatterplotForm.h"

#include <QPoint>
#include <QString>

namespace graphs {

class TMyLabel;

class ScatterplotLabels {
  public:
    explicit ScatterplotLabels(TScatterplotForm& window) : w_(window) {}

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
    void PlaceLabels(const TScatterplotForm::Layout& layout);
    void freePointLabels();
    void freeCentroidLabels();
    // New variables: axis titles follow them, dragged labels go back.
    void ZeroLabelMoved();

    void TextSpeedButtonClick();
    TMyLabel* TextLabelAt(QPoint at) const;
    void TextDeleteClick(TMyLabel* label);

  private:
    void placeCentroidLabels(const TScatterplotForm::Layout& layout);
    void textLabelMenu(TMyLabel* label, QPoint global);

    TScatterplotForm& w_;
};

} // namespace graphs

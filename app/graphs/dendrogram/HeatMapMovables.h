// The things a user moves over the two-way dendrogram and the ordered
// matrix: the graph title, the group legend and the matrix-coding legend
// (each dragged as a whole) and the free text labels. They lie on the heat
// map's viewport and move with the drawing when it scrolls; the window lays
// them out, and draws the title, legends and text labels into pictures and
// prints at the places the user left them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QColor;
class QFont;
class QPainter;

namespace graphs {

struct GraphDrawState;

class HeatMapView;
class TLegendPlot;
class TMyLabel;
class TextLabelSet;

class HeatMapMovables {
  public:
    HeatMapMovables(HeatMapView* view, GraphDrawState& drawState);
    ~HeatMapMovables();
    HeatMapMovables(const HeatMapMovables&) = delete;
    HeatMapMovables& operator=(const HeatMapMovables&) = delete;

    TMyLabel& Title() const { return *title_; }
    TLegendPlot& GroupLegend() const { return *groupLegend_; }
    TLegendPlot& CodingLegend() const { return *codingLegend_; }
    TextLabelSet& TextLabels() const { return *textLabels_; }

    // Told after a label's text was edited in place, and after text labels
    // were added, changed or deleted.
    std::function<void(TMyLabel*)> LabelEdited;
    std::function<void()> TextLabelsChanged;
    // Whether the legends can be dragged (the window has loaded data).
    std::function<bool()> Active;

    // A further label the window owns (an axis title): it moves with the
    // drawing, is dragged and edited like the title and drawn on outputs.
    void AddLabel(TMyLabel* label);
    // Puts the title with its top-left at `place` (drawing coordinates)
    // unless the user dragged it to a place that still lies inside a
    // drawing of `drawing` size.
    void PlaceTitle(QPoint place, QSize drawing) { PlaceLabel(*title_, place, drawing); }
    void PlaceLabel(TMyLabel& label, QPoint place, QSize drawing);
    // The same for a legend box; an empty `box` hides the legend.
    void PlaceLegend(TLegendPlot& legend, const QRect& box, QSize drawing);
    // Everything goes back to its laid-out place (new data).
    void ForgetMoves();
    // New preferences: every free text label takes the text labels' font
    // (name, size and style), and `colour` only when the background
    // changed since the last call; otherwise each keeps its own colour.
    void SetTextLabelFonts(const QFont& font, const QColor& colour, int background);

    // A legend's box in drawing coordinates.
    QRect DrawingBox(const TLegendPlot& legend) const;
    // The title's top-left corner in drawing coordinates.
    QPoint TitleTopLeft() const;
    // Whether a title, legend or text label lies under a viewport point.
    bool At(QPoint viewportPoint) const;
    // A right-button release on a text label opens its menu; true when it did.
    bool PopupAt(QPoint viewportPoint);
    // Draws the title and the further labels (those shown) and the text
    // labels on an output canvas at their drawing places.
    void DrawOnOutput(QPainter& p, bool blackAndWhite, const QColor& foreground) const;

  private:
    QPoint scroll() const;
    HeatMapView* view_;
    std::unique_ptr<TMyLabel> title_;
    std::unique_ptr<TLegendPlot> groupLegend_, codingLegend_;
    std::unique_ptr<TextLabelSet> textLabels_;
    std::vector<TMyLabel*> extra_;
    int background_ = -1; // the background the text labels were last coloured for
};

} // namespace graphs

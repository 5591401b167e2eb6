// The graph title and the two axis titles of a plot window as labels the
// user drags and edits in place. The window's layout places each title
// where it belongs unless the user dragged it somewhere that still lies in
// the graph; on the screen the labels paint themselves over the drawing,
// and the window's drawing routine writes them into pictures and prints at
// the same places.
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>

class QColor;
class QFont;
class QPainter;
class QString;
class QWidget;

namespace graphs {

struct GraphDrawState;
class TLegendPlot;
class TMyLabel;
class TMyVerticalLabel;

class PlotTitleLabels {
  public:
    enum Which { Title, Across, Up };

    // `host` is the drawing surface, registered with the label drag
    // controller before.
    explicit PlotTitleLabels(QWidget* host);
    ~PlotTitleLabels();
    PlotTitleLabels(const PlotTitleLabels&) = delete;
    PlotTitleLabels& operator=(const PlotTitleLabels&) = delete;

    // Registers `host` with the label drag controller, so that a title
    // edited in place keeps its text and `legend` is dragged (alone) while
    // `legendActive` says so, and makes the titles on it. `drawState` is the
    // draw state of the window's graph.
    static std::unique_ptr<PlotTitleLabels> OnSurface(QWidget* host, GraphDrawState& drawState,
                                                      TLegendPlot* legend,
                                                      std::function<bool()> legendActive);

    TMyLabel& Label(Which which) const;

    // Lays out one title: its text (unless edited in place), font and
    // colour, with its top-left corner at `laid` unless the user dragged it
    // to a place that still lies inside `client`. The upward title is the
    // turned text's box: as wide as the text is high.
    void Place(Which which, const QString& text, const QFont& font, const QColor& colour, QPoint laid,
               bool shown, const QRect& client) const;
    void HideAll() const;
    // A new showing: every title back to its place and its own text.
    void ForgetMoves() const;
    // The user edited `label` in place: it keeps that text.
    void MarkEdited(TMyLabel* label) const;
    // The visible titles' texts at their places, in `colour`.
    void DrawOnOutput(QPainter& painter, const QColor& colour) const;

  private:
    QWidget* host_;
    std::unique_ptr<TMyLabel> title_, across_;
    std::unique_ptr<TMyVerticalLabel> up_;
};

} // namespace graphs

// Outlines over the cells of a heat map, shared by the two-way dendrogram
// and the ordered matrix: the pop-up menu on a cell, drawing an outline as a
// rubber band from one cell to another, and the outlines' colours, weights
// and removal. The window tells it which cell the mouse is on and where
// the grid lies; the list of outlines is the window's.
#pragma once

#include "base/CommandActions.h"
#include "graphs/dendrogram/core/TwoWayDendrogram.h"

#include <QObject>
#include <QPoint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QWidget;

namespace graphs {

struct TDendrogramOptions;

struct OutlineGrid {
    QPoint origin; // top-left of the cell at (0, 0)
    int lineSpacing = 12;
    int firstRow = 0, firstColumn = 0; // outlines are cut here
};

class OutlineEditor : public QObject {
    Q_OBJECT
  public:
    // New outlines take the colour and weight of `options`, which the
    // preference commands change.
    OutlineEditor(TDendrogramOptions& options, QWidget* owner);

    std::vector<OutlineRecord>* Outlines = nullptr; // the list in force
    std::function<void()> Repaint;
    std::function<void()> OutlineWhole;           // "Outline Entire Row Or Column"
    std::function<void(bool armed)> ArmedChanged; // hint and cursor
    std::function<void(QMenu&, QPoint)> RunPopup; // tests answer the menu
    // The two-way file holds outlines top-left first; the ordered matrix
    // keeps the corners as dragged.
    bool StoreRectified = true;

    QMenu* Menu() const { return menu_; }
    QAction* action(const QString& name) const;
    // The pop-up menu's commands, by name.
    CommandActions& Commands() { return commands_; }
    bool Armed() const { return armed_; }
    bool Drawing() const { return drawing_; }
    int Selected() const { return selected_; }

    // A right click on a cell: the menu, its first item the cell's names.
    void PopUp(QPoint cell, const QString& names, QPoint global);
    // A left press on a cell: starts the band when armed; true when it did.
    bool Press(QPoint cell);
    // The band's end moves to `cell` (already limited to the grid).
    void MoveTo(QPoint cell);
    // The button is released: the band becomes an outline.
    void Release();
    // Escape, a menu, a press elsewhere: the band goes, nothing is added.
    void Cancel();
    // The outlines, and the band while it is drawn on screen.
    void Paint(QPainter& p, const OutlineGrid& g, bool blackAndWhite, bool output,
               const QColor& foreground) const;
    void Reset();

  private:
    void aboutToPopUp();
    bool chooseColour(TColor& colour);
    void changed();
    TDendrogramOptions& options_;
    QWidget* owner_;
    QMenu* menu_ = nullptr;
    CommandActions commands_;
    bool armed_ = false, drawing_ = false;
    QPoint start_, end_, lastCell_{-1, -1};
    int selected_ = -1;
};

} // namespace graphs

// What the commands of the 2D ordination graph need of the window that
// shows the graph: laying the graph out again and repainting, the tool
// bar's buttons, the surface and its labels, the overlay list, and a parent
// for the dialogs they open. The window implements it; a test may stand in.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class QTextEdit;
class QWidget;

namespace graphs {

class GraphOutput;
class TMyLabel;
class TScatterPlot;
struct ScreenItem;

// Toolbar item numbers (0 is the separator).
enum ToolBarItem {
    TbSeparator = 0,
    TbPrint,
    TbScatterplot,
    TbOverlayMain,
    TbOverlaySecond,
    TbJointPlot,
    TbSuccessionalVectors,
    TbGrid,
    TbConvexHulls,
    TbContourOverlay,
    TbHilltops,
    TbPlexusWeak,
    TbPlexusStrong,
    TbAxes,
    TbSwapXY,
    TbAxisScaling,
    TbReflection,
    TbRotate,
    TbTickMarks,
    TbCorrelationsMain,
    TbCorrelationsSecond,
    TbPercentVariance,
    TbPlexusValues,
    TbTextLabel,
    TbPreferences,
    TbItemCount
};

class OrdinationView {
  public:
    virtual ~OrdinationView() = default;

    // The parent of the dialogs and messages the commands open.
    virtual QWidget* dialogParent() = 0;
    // The drawing surface of this showing; null before the first plot and
    // after the graphs were freed.
    virtual TScatterPlot* surface() = 0;

    // Makes the surface for a plot kind (see TScatterPlot::Mode), or turns
    // the one there to it; hides and frees what the plots showed.
    virtual void createSurface(int mode) = 0;
    virtual void freeGraphs() = 0;
    // Adds a box painted over the graph to the surface's screen items.
    virtual void addScreenItem(ScreenItem item) = 0;

    // Lays the graph out again and repaints.
    virtual void relayout() = 0;
    // The window's border is being dragged: the slow overlays wait.
    virtual bool resizing() const = 0;
    // The widget the graph is painted on (for positions on the screen and
    // the events sent to it).
    virtual QWidget* graphArea() = 0;
    virtual int toolBarHeight() const = 0;
    // The surface's hint follows the labels; a left click's temporary hint
    // of the points under the cursor (empty: none) shows as a tool tip.
    virtual void updateHint() = 0;
    virtual void showPointHint(const QString& hint) = 0;
    // The colour behind the graph.
    virtual void setGraphBackground(const QColor& color) = 0;
    // The graph onto any painter whose origin is the graph's top-left
    // corner, the graph's size (empty while nothing is plotted), and the
    // window's output service (pictures, clipboard, printer).
    virtual void paintGraph(QPainter& painter, bool blackAndWhite) = 0;
    virtual QSize graphSize() const = 0;
    virtual GraphOutput& output() = 0;
    // Repaints the graph as it is laid out.
    virtual void repaintGraph() = 0;
    // The statistics text shown in place of the graph, and the panel with
    // its Abort button while the statistics run.
    virtual bool statisticsShown() const = 0;
    virtual QTextEdit* statisticsText() = 0;
    virtual QWidget* statisticsPanel() = 0;
    // Plots the scatterplot (the Scatterplot command), and opens the
    // preferences dialog on the tab last chosen.
    virtual void plotScatter() = 0;
    virtual void openPreferences() = 0;
    // Recomputes the plotted scores for the axes, rotations, reflections
    // and scaling in use, brings every overlay drawn from the axes (joint
    // plot, biplot tips, overlay sizes, translation) and the tool bar up to
    // them, with new titles, and lays the graph out again. Every change of
    // the axes goes through here.
    virtual void axesChanged() = 0;
    // Where the user dragged point and category labels no longer fits the
    // turned or new graph.
    virtual void forgetMovedLabels() = 0;

    // The tool bar: enabling, a button's state, a click on a button, and
    // switching the custom tick increments off.
    virtual void updateButtons() = 0;
    virtual void allButtonsUp() = 0;
    virtual void setButtonDown(int item, bool down) = 0;
    virtual bool buttonDown(int item) const = 0;
    virtual void clickToolButton(int item) = 0;
    virtual void turnOffCustomTicks() = 0;
    // The tool bar's buttons as the preferences choose them, and their place.
    virtual void assembleToolBar() = 0;
    virtual void placeToolBar() = 0;
    // The plexus buttons' hints and states follow the plexus preferences.
    virtual void plexusChanged() = 0;
    // The joint plot's cutoff button shows the cutoff in use.
    virtual void setCutoffText(const QString& text) = 0;

    // The surface's labels: the font of a graph font slot, and the labels
    // moved and painted with the window's.
    virtual QFont graphFont(int index) const = 0;
    virtual void registerLabel(TMyLabel* label) = 0;
    virtual void unregisterLabel(TMyLabel* label) = 0;

    // The overlay list of the tool bar: its entries, the one chosen.
    virtual void setOverlayEntries(const QStringList& entries, int current) = 0;
    virtual int overlayCount() const = 0;
    virtual QString overlayText(int index) const = 0;
    virtual int overlayCurrent() const = 0;
    virtual void setOverlayCurrent(int index) = 0;
    // The overlay variable changed: the rows' symbol sizes and the strips follow it.
    virtual void overlayVariableChanged() = 0;
};

} // namespace graphs

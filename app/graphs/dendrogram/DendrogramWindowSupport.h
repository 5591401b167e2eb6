// Window code the three cluster graph windows (dendrogram, two-way
// dendrogram, ordered matrix) have in common: the option file commands,
// the ask-again save name, the File and Edit menus showing the output's
// state, the output source of the heat-map windows, and the in-place name
// editor.
#pragma once

#include "graphs/common/GraphOutput.h"
#include "graphs/common/GraphWindow.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QEvent;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;

namespace tavrel::app {
struct TChildParams;
}

namespace graphs {

struct DendrogramLayout;
struct DendrogramRowStyle;
struct GraphState;
struct TDendrogramOptions;
class HeatMapMovables;
class HeatMapView;
class OutlineEditor;

// A name of the files these windows read (Windows-1252 bytes kept as Latin-1).
QString LatinText(const std::string& s);
// The background index of the options and the text colour on it.
int DendrogramBackground(const TDendrogramOptions& options);
QColor DendrogramForeground(const GraphState& state);

// Answers of a reserved-name check: 6 asks again, 2 cancels, else go on.
using ReservedNameCheck = std::function<int(const QString&)>;

// The save dialog until the reserved-name check lets the name pass; empty
// when the user cancels either question.
QString AskDendrogramSaveName(const ReservedNameCheck& reserved, const QString& caption, const QString& name,
                              const QString& filter);

// File > "Open Preferences": asks for a dendrogram option file and reads
// it; true when the preferences in force changed.
bool OpenDendrogramPreferences(GraphState& state);
// File > "Save Preferences As": asks (again after a reserved name) and
// writes; a failed write says `failure` + the path, and why.
void SaveDendrogramPreferencesAs(const GraphState& state, const ReservedNameCheck& reserved,
                                 const QString& failure);

// The menu table of a cluster graph window: its own `first` rows, then the
// rows the windows share (File from Save Graph to Close and the whole Edit
// menu, running the window's output service and the handlers given), then
// its own `last` rows.
struct ClusterMenuHandlers {
    std::function<void()> openPreferences, savePreferencesAs, print, addTextLabel;
    const char* editResolutionCaption = "&Resolution";
};
std::vector<GraphMenuItem> ClusterGraphMenuTable(GraphWindow& window, const ClusterMenuHandlers& handlers,
                                                 std::vector<GraphMenuItem> first,
                                                 std::vector<GraphMenuItem> last);

// The handlers of the shared rows in a heat-map window (two-way
// dendrogram, ordered matrix): the option files (`update` after a file
// was read), Print on one page (of `state`'s printing pages), "Add Text
// Label" by `addTextLabel`.
ClusterMenuHandlers HeatMapMenuHandlers(GraphWindow& window, GraphState& state, std::function<void()> update,
                                        ReservedNameCheck reserved, std::function<void()> addTextLabel);
// Each menu of a heat-map window takes its caption without "&" as its
// name, and opening it first runs `cancelOutline` (ending any outline
// being drawn).
void NameHeatMapMenus(QObject& context, const std::vector<QMenu*>& menus,
                      std::function<void()> cancelOutline);

// Opening File or Edit shows the output's state: Save Graph only after a
// save, the bitmap and resolution captions.
void ShowOutputStateInMenus(GraphWindow& window, QMenuBar* bar);

// The output source of the two-way dendrogram and the ordered matrix: the
// drawing at its own pixels, coded cells needing greys in black and white;
// the background and the black-and-white choices are `state`'s.
GraphOutputSource HeatMapOutputSource(QWidget* parent, GraphState& state,
                                      std::function<void(QPainter&, bool)> draw, std::function<QSize()> size,
                                      std::function<bool()> busy);

// Opens `edit` over a name at `at` (viewport coordinates) in the names font
// of `state`.
void OpenNameEditor(const GraphState& state, QLineEdit& edit, const QString& name, QPoint at);
// The name editor's keys and focus: Return, Enter or leaving it store the
// name, Escape drops it. True when the event was the editor's to end.
bool NameEditorEvent(QEvent* e, const std::function<void(bool store)>& finish);

// The body of the two-way dendrogram and the ordered matrix: a menu bar
// over the scrolling view, which paints the background and then `paint`
// (drawing coordinates), and the name editor on the view, its events
// watched by the window. The background is `state`'s.
struct HeatMapWindowParts {
    QMenuBar* menuBar = nullptr;
    HeatMapView* view = nullptr;
    QLineEdit* nameEdit = nullptr;
};
HeatMapWindowParts BuildHeatMapWindow(GraphWindow& window, const GraphState& state,
                                      std::function<void(QPainter&, const QRect&)> paint);

// The outline editor of a heat-map window: repaints the view, runs its
// pop-up menu through `runPopup` when the window has one (tests answer
// it), and while armed shows the cross cursor and how to draw, otherwise
// the window's hint (`showHint`). New outlines take `state`'s colour and
// weight.
OutlineEditor* MakeOutlineEditor(GraphWindow& window, GraphState& state, HeatMapView* view,
                                 const std::function<void(QMenu&, QPoint)>& runPopup,
                                 std::function<void()> showHint, std::function<void()> outlineWhole);

// The group legend of a heat-map window where the user left it, in the
// frame its layout gives it (`frame`).
void PaintPlacedGroupLegend(QPainter& p, const GraphState& state, const HeatMapMovables& movables,
                            const DendrogramRowStyle& style, const DendrogramLayout& frame,
                            const TDendrogramOptions& options, bool blackAndWhite, bool output,
                            bool thickerLines);

// "Outline Whole Rows or Columns": the rows and columns to outline, offered
// by the main matrix's names (`main`), or by the window's own when no main
// matrix is open (beside the main matrix's they would list every name
// twice). `run` runs the dialog. False when the user cancelled; else the
// names chosen on each side.
struct WholeOutlineChoice {
    std::vector<std::string> rows, columns;
};
bool AskWholeOutlines(QWidget* parent, const tavrel::app::TChildParams* main,
                      const std::vector<std::string>& rowNames, const std::vector<std::string>& columnNames,
                      const std::function<int(QDialog&)>& run, WholeOutlineChoice& chosen);

} // namespace graphs

// The body the two heat-map windows (the two-way dendrogram and the ordered
// main matrix) share: the menu bar over the scrolling view, the name
// editor, the title, legends and text labels the user moves, the outline
// editor, the group coding of the rows from the second matrix, the output
// of the drawing and the preferences dialog. Each window adds its own
// reading, layout, drawing and mouse handling.
#pragma once

#include "graphs/dendrogram/ClusterWindowSeams.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/OutlineEditor.h"
#include "graphs/dendrogram/TDendrogramTwoWayOptionsForm.h"
#include "graphs/dendrogram/core/MatrixCoding.h"

#include "graphs/common/GraphWindow.h"
#include "help/HelpService.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace tavrel::app {
class MatrixSingles;
}

namespace graphs {

struct GraphState;

class HeatMapMovables;
class HeatMapView;

class HeatMapWindow : public GraphWindow, public ClusterDialogSeam {
    Q_OBJECT
  public:
    ~HeatMapWindow() override;

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    // Opens a pop-up menu at a screen point (tests answer it).
    void SetRunPopup(std::function<void(QMenu&, QPoint)> run) { runPopup_ = std::move(run); }

    bool Loaded() const { return loaded_; }
    const MatrixCoding& Coding() const { return coding_; }
    HeatMapView* View() const { return view_; }
    QAction* action(const QString& name) const;
    OutlineEditor& Outlines() { return *outlines_; }
    QLineEdit* NameEdit() const { return nameEdit_; }
    // Group coding of the rows from the second matrix.
    const DendrogramRowStyle& RowStyle() const { return style_; }
    // The title, the two legends and the free text labels the user moves.
    HeatMapMovables& Movables() const { return *movables_; }

    // Draws the graph; `clip` limits the cells visited (drawing coordinates).
    virtual void PaintAndDraw(QPainter& p, bool blackAndWhite, bool output, const QRect& clip) = 0;
    // Double click: the name under a point of the drawing opens for editing.
    virtual void EditName(QPoint p) = 0;
    // Preferences changed (the dialog, an option file).
    void UpdatePreferences();
    // "&Add Text Label".
    void TextSpeedButtonClick();
    // A double click on the group legend: its symbols and colours.
    void LegendEdit();

  protected:
    // Builds the body: the view painting the drawing, the movables, the
    // output of the drawing at `drawingSize()` and the outline editor.
    HeatMapWindow(GraphState& state, tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                  QWidget* parent, const QString& caption, help::Topic helpTopic);

    bool eventFilter(QObject* watched, QEvent* e) override;

    // The drawing's size (empty before a file is read).
    virtual QSize drawingSize() const = 0;
    // Lays the drawing out again and places the movables.
    virtual void relayout() = 0;
    // The name editor closed; `store` keeps the typed name.
    virtual void finishEdit(bool store) = 0;
    // The rows the group coding styles.
    virtual int codedRowCount() const = 0;
    // The hint over the drawing before the text labels' own.
    virtual QString drawingHint() const = 0;
    // "Outline Whole Rows or Columns".
    virtual void OutlineWholeClick() = 0;

    void setHint();
    int runDialog(QDialog& d);
    void makeColorList();
    // The preferences dialog for `owner`; `prepare` sets it up further.
    void runPreferences(TDendrogramTwoWayOptionsForm::Owner owner,
                        const std::function<void(TDendrogramTwoWayOptionsForm&)>& prepare);
    // The menus of a cluster graph window with the window's own items
    // (`first`, `last`) and the help menu; `checkReserved` is the host's
    // reserved-name check when the window saves files, `beforeHelp` adds
    // to the items before the help menu goes on.
    void buildMenuBar(std::vector<GraphMenuItem> first, std::vector<GraphMenuItem> last,
                      std::function<int(const QString&)> checkReserved,
                      const std::function<void()>& beforeHelp);

    GraphState& state_;
    std::function<void(QMenu&, QPoint)> runPopup_;
    QMenuBar* menuBar_ = nullptr;
    HeatMapView* view_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    OutlineEditor* outlines_ = nullptr;
    const tavrel::app::MatrixSingles* matrix_ = nullptr;
    MatrixCoding coding_;
    bool loaded_ = false;
    bool busy_ = false;
    int preferencesTab_ = 0;
    // Group coding: the second matrix's categorical columns (when its row
    // names match the rows), the one selected, its categories and the
    // order the legend lists them in.
    DendrogramGroups groups_{state_};
    DendrogramRowStyle style_;
    std::unique_ptr<HeatMapMovables> movables_;

  private:
    virtual const SecondMatrixHost& secondHost() const = 0;
};

} // namespace graphs

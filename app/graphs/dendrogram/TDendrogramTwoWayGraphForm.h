// "Cluster Analysis Two-way Dendrogram": the row tree at the left, the
// column tree on top and the main matrix between them, coded cell by cell,
// from a two-way dendrogram file. The user flips nodes, shifts rows and
// columns out of view, renames them, draws outlines over blocks of cells,
// and saves all of that back to a file of the same kind.
#pragma once

#include "graphs/dendrogram/ClusterWindowSeams.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/OutlineEditor.h"
#include "graphs/dendrogram/core/MatrixCoding.h"
#include "graphs/dendrogram/core/TwoWayDendrogram.h"
#include "graphs/dendrogram/core/TwoWayLayout.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <functional>
#include <map>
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

class GraphOutput;
class HeatMapMovables;
class HeatMapView;

// What the window asks of the main window.
struct TwoWayHost : SecondMatrixHost {
    std::function<QString()> CurrentFile;
    std::function<void(const QString&)> SetCurrentFile; // empty: the file proved invalid
    std::function<bool()> OpenATwoWayDendrogram;        // the open dialog; true when chosen
    std::function<void(const QString&)> AddToHistory;
    std::function<int(const QString&)> CheckReservedFileName; // 6 ask again, 2 cancel, else go on
    // The main matrix in memory (nullptr when it cannot be loaded) and its file.
    std::function<const tavrel::app::MatrixSingles*()> LoadMainMatrix;
    std::function<QString()> MainMatrixPath;
};

class TDendrogramTwoWayGraphForm : public GraphWindow, public ClusterWindowSeams<TwoWayHost> {
    Q_OBJECT
  public:
    TDendrogramTwoWayGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                               tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TDendrogramTwoWayGraphForm() override;

    // Opens a pop-up menu at a screen point (tests answer it).
    void SetRunPopup(std::function<void(QMenu&, QPoint)> run) { runPopup_ = std::move(run); }

    bool ReadDendrogram();
    bool Loaded() const { return loaded_; }
    TwoWayDendrogram& Model() { return model_; }
    const TwoWayLayout& Layout() const { return layout_; }
    const MatrixCoding& Coding() const { return coding_; }
    HeatMapView* View() const { return view_; }
    QAction* action(const QString& name) const;
    OutlineEditor& Outlines() { return *outlines_; }
    int SelectedOutline() const { return outlines_->Selected(); }
    bool OutlineArmed() const { return outlines_->Armed(); }
    bool OutlineDrawing() const { return outlines_->Drawing(); }

    void DendrogramPaintBoxResize();
    // Draws the graph; `clip` limits the cells visited (drawing coordinates).
    void PaintAndDraw(QPainter& p, bool blackAndWhite, bool output, const QRect& clip);
    // The cell under a point of the drawing (column, row positions), or (-1, -1).
    QPoint CellAt(QPoint p) const;
    // The centre of the cell at (column, row) in drawing coordinates.
    QPoint CellCentre(int column, int row) const;
    // Preferences changed (the dialog, an option file).
    void UpdatePreferences();
    // Double click: the name under a point of the drawing opens for editing.
    void EditName(QPoint p);
    QLineEdit* NameEdit() const { return nameEdit_; }
    // Group coding of the rows from the second matrix.
    const DendrogramRowStyle& RowStyle() const { return style_; }
    // The group legend's box in drawing coordinates (empty when not shown).
    QRect GroupLegendRect() const;
    // The title, the two legends and the free text labels the user moves.
    HeatMapMovables& Movables() const { return *movables_; }
    // "&Add Text Label".
    void TextSpeedButtonClick();
    // A double click on the group legend: its symbols and colours.
    void LegendEdit();

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::function<void(QMenu&, QPoint)> runPopup_;
    GraphState& state_;
    void buildMenus();
    void invalidMsg();
    bool makeGrayScale();
    TwoWayMetrics measure() const;
    void paintTree(QPainter& p, int part);
    void paintScales(QPainter& p, bool output);
    void mousePressed(QPoint p, Qt::MouseButton b, QPoint global);
    void mouseMoved(QPoint p);
    void mouseReleased(QPoint p, Qt::MouseButton b);
    void cancelBox();
    void OpenDataClick();
    void SaveFileAsClick();
    void PreferencesClick();
    void OutlineWholeClick();
    void SelectGroupClick();
    void ReorderCategoriesClick();
    void readGroupVariables();
    void makeColorList();
    void placeMovables();
    void setHint();
    int runDialog(QDialog& d);
    int nodeAt(QPoint p, int& part) const;
    QString nodeHint(int part, int k) const;

    TwoWayDendrogram model_;
    TwoWayLayout layout_;
    MatrixCoding coding_;
    const tavrel::app::MatrixSingles* matrix_ = nullptr;
    bool loaded_ = false;
    bool busy_ = false;
    bool reading_ = false; // a file is being read: Escape stops it
    // Interaction.
    OutlineEditor* outlines_ = nullptr;
    bool draggingRows_ = false, draggingColumns_ = false;
    NameDrag rowDrag_, columnDrag_;
    int markedPart_ = -1, markedNode_ = -1;
    int preferencesTab_ = 0;
    int editedPart_ = -1, editedPosition_ = -1;
    QLineEdit* nameEdit_ = nullptr;
    void finishEdit(bool store);
    QMenuBar* menuBar_ = nullptr;
    HeatMapView* view_ = nullptr;
    // Group coding: the second matrix's categorical columns (when its row
    // names match the rows), the one selected, its categories and the
    // order the legend lists them in.
    DendrogramGroups groups_{state_};
    DendrogramRowStyle style_;
    std::unique_ptr<HeatMapMovables> movables_;
    // Asked about the number of one-colour shades since shown.
    bool askedAboutShades_ = false;
};

} // namespace graphs

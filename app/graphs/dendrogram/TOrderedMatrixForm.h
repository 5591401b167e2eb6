// "Ordered Main Matrix": the main matrix as a heat map with its rows and
// columns ranked by their scores on one ordination axis of the graph files
// open in the main window (the matrix's own order on a side without one).
// Cells are coded as in the two-way dendrogram.
#pragma once

#include "graphs/dendrogram/ClusterWindowSeams.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/OutlineEditor.h"
#include "graphs/dendrogram/core/MatrixCoding.h"
#include "graphs/dendrogram/core/OrderedMatrixLayout.h"
#include "graphs/dendrogram/core/OrderedMatrixSides.h"

#include "graphs/common/GraphWindow.h"

#include <QDialog>
#include <array>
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
class TMyLabel;
class TMyVerticalLabel;

struct OrderedMatrixHost : SecondMatrixHost {
    std::function<const tavrel::app::MatrixSingles*()> LoadMainMatrix; // nullptr: cannot be loaded
    std::function<std::vector<std::string>()> MainRowNames, MainColumnNames;
    std::function<QString()> RowEntity, ColumnEntity;
    // The graph files open in the row and column graph slots (empty: none).
    std::function<QString()> RowGraphPath, ColumnGraphPath;
};

class TOrderedMatrixForm : public GraphWindow, public ClusterWindowSeams<OrderedMatrixHost> {
    Q_OBJECT
  public:
    TOrderedMatrixForm(GraphState& state, tavrel::app::AppFolders& folders,
                       tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);

    // The graph state the window draws with and changes.
    GraphState& State() { return state_; }
    ~TOrderedMatrixForm() override;

    // Opens a pop-up menu at a screen point (tests answer it).
    void SetRunPopup(std::function<void(QMenu&, QPoint)> run) { runPopup_ = std::move(run); }

    bool ReadGraphFiles();
    bool Loaded() const { return loaded_; }
    int OrderAxis() const { return orderAxis_; }
    void SetOrderAxis(int axis);
    int RowItemAt(int position) const { return rows_.itemAt(position, orderAxis_); }
    int ColumnItemAt(int position) const { return columns_.itemAt(position, orderAxis_); }
    QPoint GridOrigin() const { return {layout_.gridLeft, layout_.gridTop}; }
    QSize DrawingSize() const { return {layout_.width, layout_.height}; }
    const MatrixCoding& Coding() const { return coding_; }
    QAction* action(const QString& name) const;
    HeatMapView* View() const { return view_; }

    void OrderedMatrixPaintBoxResize();
    void PaintAndDraw(QPainter& p, bool blackAndWhite, bool output, const QRect& clip);
    void UpdatePreferences();
    // The hint of the cell under a point of the drawing (empty: none).
    QString CellHint(QPoint p) const;
    // The grid place (column, row) under a point, or (-1, -1).
    QPoint CellAt(QPoint p) const;
    OutlineEditor& Outlines() { return *outlines_; }
    // Double click: the row or column name under a point opens for editing.
    void EditName(QPoint p);
    QLineEdit* NameEdit() const { return nameEdit_; }
    const std::string& RowName(int item) const { return rowNames_[static_cast<std::size_t>(item)]; }
    // The outlines of an axis (1 to 4).
    std::vector<OutlineRecord>& OutlineList(int axis) {
        return outlineLists_[static_cast<std::size_t>(axis - 1)];
    }
    // Group coding of the rows from the second matrix.
    const DendrogramRowStyle& RowStyle() const { return style_; }
    bool RowsMatchSecond() const { return rowsMatchSecond_; }
    int GroupSymbolSize() const { return symbolSize_; }
    // The title, the two legends and the free text labels the user moves.
    HeatMapMovables& Movables() const { return *movables_; }
    // The axis titles: across under the grid (a column graph file), up at
    // its right (a row graph file).
    TMyLabel& XAxisLabel() const { return *xAxisLabel_; }
    TMyVerticalLabel& YAxisLabel() const { return *yAxisLabel_; }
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
    void setCaption();
    // The axis title of the rows (0) or the columns (1).
    QString axisTitle(int side) const;
    void PreferencesClick();
    void OutlineWholeClick();
    void SelectGroupClick();
    void ReorderCategoriesClick();
    void readGroupVariables();
    void makeColorList();
    void placeMovables();
    void setHint();
    void finishEdit(bool store);
    void mousePressed(QPoint p, Qt::MouseButton b, QPoint global);
    int runDialog(QDialog& d);

    OrderedMatrixOrder rows_, columns_;
    std::vector<std::string> rowNames_, columnNames_;
    std::array<bool, 2> graphUsed_{};
    int axisCount_ = 1;
    int orderAxis_ = 4;
    MatrixCoding coding_;
    std::array<std::vector<OutlineRecord>, 4> outlineLists_;
    OutlineEditor* outlines_ = nullptr;
    const tavrel::app::MatrixSingles* matrix_ = nullptr;
    bool loaded_ = false, busy_ = false;
    OrderedMatrixLayout layout_;
    int editedSide_ = -1, editedItem_ = -1;
    QLineEdit* nameEdit_ = nullptr;
    std::string title_;
    int preferencesTab_ = 0;
    QMenuBar* menuBar_ = nullptr;
    HeatMapView* view_ = nullptr;
    // Group coding: the second matrix's categorical columns (when its row
    // names match the rows), the one selected, its categories and the
    // order the legend lists them in.
    DendrogramGroups groups_{state_};
    DendrogramRowStyle style_;
    bool rowsMatchSecond_ = false;
    int symbolSize_ = 3;
    std::unique_ptr<TMyLabel> xAxisLabel_;
    std::unique_ptr<TMyVerticalLabel> yAxisLabel_;
    // Last: it lets go of the labels above when the window goes.
    std::unique_ptr<HeatMapMovables> movables_;
};

} // namespace graphs

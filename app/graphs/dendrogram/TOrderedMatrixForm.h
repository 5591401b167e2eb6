// "Ordered Main Matrix": the main matrix as a heat map with its rows and
// columns ranked by their scores on one ordination axis of the graph files
// open in the main window (the matrix's own order on a side without one).
// Cells are coded as in the two-way dendrogram.
#pragma once

#include "graphs/dendrogram/HeatMapWindow.h"
#include "graphs/dendrogram/core/OrderedMatrixLayout.h"
#include "graphs/dendrogram/core/OrderedMatrixSides.h"

#include <array>

namespace graphs {

class TMyLabel;
class TMyVerticalLabel;

struct OrderedMatrixHost : SecondMatrixHost {
    std::function<const tavrel::app::MatrixSingles*()> LoadMainMatrix; // nullptr: cannot be loaded
    std::function<std::vector<std::string>()> MainRowNames, MainColumnNames;
    std::function<QString()> RowEntity, ColumnEntity;
    // The graph files open in the row and column graph slots (empty: none).
    std::function<QString()> RowGraphPath, ColumnGraphPath;
};

class TOrderedMatrixForm : public HeatMapWindow, public ClusterHostSeam<OrderedMatrixHost> {
    Q_OBJECT
  public:
    TOrderedMatrixForm(GraphState& state, tavrel::app::AppFolders& folders,
                       tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TOrderedMatrixForm() override;

    bool ReadGraphFiles();
    int OrderAxis() const { return orderAxis_; }
    void SetOrderAxis(int axis);
    int RowItemAt(int position) const { return rows_.itemAt(position, orderAxis_); }
    int ColumnItemAt(int position) const { return columns_.itemAt(position, orderAxis_); }
    QPoint GridOrigin() const { return {layout_.gridLeft, layout_.gridTop}; }
    QSize DrawingSize() const { return {layout_.width, layout_.height}; }

    void OrderedMatrixPaintBoxResize();
    void PaintAndDraw(QPainter& p, bool blackAndWhite, bool output, const QRect& clip) override;
    // The hint of the cell under a point of the drawing (empty: none).
    QString CellHint(QPoint p) const;
    // The grid place (column, row) under a point, or (-1, -1).
    QPoint CellAt(QPoint p) const;
    // Double click: the row or column name under a point opens for editing.
    void EditName(QPoint p) override;
    const std::string& RowName(int item) const { return rowNames_[static_cast<std::size_t>(item)]; }
    // The outlines of an axis (1 to 4).
    std::vector<OutlineRecord>& OutlineList(int axis) {
        return outlineLists_[static_cast<std::size_t>(axis - 1)];
    }
    bool RowsMatchSecond() const { return rowsMatchSecond_; }
    int GroupSymbolSize() const { return symbolSize_; }
    // The axis titles: across under the grid (a column graph file), up at
    // its right (a row graph file).
    TMyLabel& XAxisLabel() const { return *xAxisLabel_; }
    TMyVerticalLabel& YAxisLabel() const { return *yAxisLabel_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QSize drawingSize() const override { return DrawingSize(); }
    void relayout() override { OrderedMatrixPaintBoxResize(); }
    void finishEdit(bool store) override;
    int codedRowCount() const override { return static_cast<int>(rowNames_.size()); }
    QString drawingHint() const override;
    void OutlineWholeClick() override;
    const SecondMatrixHost& secondHost() const override { return host_; }

    void buildMenus();
    void setCaption();
    // The axis title of the rows (0) or the columns (1).
    QString axisTitle(int side) const;
    void PreferencesClick();
    void SelectGroupClick();
    void ReorderCategoriesClick();
    void readGroupVariables();
    void placeMovables();
    void mousePressed(QPoint p, Qt::MouseButton b, QPoint global);

    OrderedMatrixOrder rows_, columns_;
    std::vector<std::string> rowNames_, columnNames_;
    std::array<bool, 2> graphUsed_{};
    int axisCount_ = 1;
    int orderAxis_ = 4;
    std::array<std::vector<OutlineRecord>, 4> outlineLists_;
    OrderedMatrixLayout layout_;
    int editedSide_ = -1, editedItem_ = -1;
    std::string title_;
    bool rowsMatchSecond_ = false;
    int symbolSize_ = 3;
    // The movables let go of these when the window goes (see the destructor).
    std::unique_ptr<TMyLabel> xAxisLabel_;
    std::unique_ptr<TMyVerticalLabel> yAxisLabel_;
};

} // namespace graphs

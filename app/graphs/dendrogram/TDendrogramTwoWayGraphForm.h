// "Cluster Analysis Two-way Dendrogram": the row tree at the left, the
// column tree on top and the main matrix between them, coded cell by cell,
// from a two-way dendrogram file. The user flips nodes, shifts rows and
// columns out of view, renames them, draws outlines over blocks of cells,
// and saves all of that back to a file of the same kind.
#pragma once

#include "graphs/dendrogram/HeatMapWindow.h"
#include "graphs/dendrogram/core/TwoWayDendrogram.h"
#include "graphs/dendrogram/core/TwoWayLayout.h"

namespace graphs {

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

class TDendrogramTwoWayGraphForm : public HeatMapWindow, public ClusterHostSeam<TwoWayHost> {
    Q_OBJECT
  public:
    TDendrogramTwoWayGraphForm(GraphState& state, tavrel::app::AppFolders& folders,
                               tavrel::app::WindowPlace& previewPlace, QWidget* parent = nullptr);
    ~TDendrogramTwoWayGraphForm() override;

    bool ReadDendrogram();
    TwoWayDendrogram& Model() { return model_; }
    const TwoWayLayout& Layout() const { return layout_; }
    int SelectedOutline() const { return outlines_->Selected(); }
    bool OutlineArmed() const { return outlines_->Armed(); }
    bool OutlineDrawing() const { return outlines_->Drawing(); }

    void DendrogramPaintBoxResize();
    void PaintAndDraw(QPainter& p, bool blackAndWhite, bool output, const QRect& clip) override;
    // The cell under a point of the drawing (column, row positions), or (-1, -1).
    QPoint CellAt(QPoint p) const;
    // The centre of the cell at (column, row) in drawing coordinates.
    QPoint CellCentre(int column, int row) const;
    void EditName(QPoint p) override;
    // The group legend's box in drawing coordinates (empty when not shown).
    QRect GroupLegendRect() const;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QSize drawingSize() const override { return {layout_.width, layout_.height}; }
    void relayout() override { DendrogramPaintBoxResize(); }
    void finishEdit(bool store) override;
    int codedRowCount() const override { return model_.parts[0].count(); }
    QString drawingHint() const override;
    void OutlineWholeClick() override;
    const SecondMatrixHost& secondHost() const override { return host_; }

    void buildMenus();
    void invalidMsg();
    bool makeGrayScale();
    void mousePressed(QPoint p, Qt::MouseButton b, QPoint global);
    void mouseMoved(QPoint p);
    void mouseReleased(QPoint p, Qt::MouseButton b);
    void cancelBox();
    void OpenDataClick();
    void SaveFileAsClick();
    void PreferencesClick();
    void SelectGroupClick();
    void ReorderCategoriesClick();
    void readGroupVariables();
    void placeMovables();
    int nodeAt(QPoint p, int& part) const;
    QString nodeHint(int part, int k) const;

    TwoWayDendrogram model_;
    TwoWayLayout layout_;
    bool reading_ = false; // a file is being read: Escape stops it
    // Interaction.
    bool draggingRows_ = false, draggingColumns_ = false;
    NameDrag rowDrag_, columnDrag_;
    int markedPart_ = -1, markedNode_ = -1;
    int editedPart_ = -1, editedPosition_ = -1;
    // Asked about the number of one-colour shades since shown.
    bool askedAboutShades_ = false;
};

} // namespace graphs

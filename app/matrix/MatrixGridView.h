// The grid of a matrix window: a table view whose first rows (counts,
// entity names, types, column names) and first column (row names) stay in
// place while the rest scrolls. The fixed parts are three overlay views on
// the same model and selection, kept aligned with the main view.
#pragma once

#include <QTableView>

namespace tavrel::app {

class MatrixGridView : public QTableView {
    Q_OBJECT
  public:
    explicit MatrixGridView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setItemDelegate(QAbstractItemDelegate* delegate);

    // Rows and columns that stay in place (4 and 1 for a matrix).
    void setFrozen(int rows, int columns);
    int frozenRows() const { return frozenRows_; }
    int frozenColumns() const { return frozenColumns_; }

    // Re-applies section sizes and overlay geometry after the main view's
    // sizes changed.
    void syncFrozen();

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

  private:
    QTableView* makeOverlay();
    void placeOverlays();

    QTableView* top_ = nullptr;
    QTableView* left_ = nullptr;
    QTableView* corner_ = nullptr;
    int frozenRows_ = 0;
    int frozenColumns_ = 0;
    bool syncing_ = false;
};

} // namespace tavrel::app

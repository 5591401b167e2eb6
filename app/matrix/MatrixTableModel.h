// The grid model of a matrix window. It holds no cells: every text comes
// from the window's on-demand reader (or, in editing mode, from the edited
// texts the window keeps).
#pragma once

#include <QAbstractTableModel>
#include <QFont>

namespace tavrel::app {

class TMatrixForm;

class MatrixTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit MatrixTableModel(TMatrixForm* form);

    void setSize(int rows, int columns);
    void refresh();
    void setBaseFont(const QFont& font) { font_ = font; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    TMatrixForm* form_;
    int rows_ = 0;
    int columns_ = 0;
    QFont font_;
};

} // namespace tavrel::app

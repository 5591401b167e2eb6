// "Dendrogram Pages": how many pages a printed dendrogram spreads over.
#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;

namespace graphs {

int& DendrogramPageCount();

class TDendrogramPages : public QDialog {
    Q_OBJECT
  public:
    explicit TDendrogramPages(QWidget* parent = nullptr);
    QSpinBox* PagesSpinEdit = nullptr;
    // "For this size dendrogram we suggest "; the caller appends its count.
    QLabel* PagesToPrintLabel = nullptr;
    void accept() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace graphs

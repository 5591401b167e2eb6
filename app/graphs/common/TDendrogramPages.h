// "Dendrogram Pages": how many pages a printed dendrogram spreads over.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QSpinBox;

namespace graphs {

class TDendrogramPages : public QDialog {
    Q_OBJECT
  public:
    // Shows `pages` and stores the new count there on OK (the dendrogram
    // preferences keep it).
    explicit TDendrogramPages(std::int32_t& pages, QWidget* parent = nullptr);
    QSpinBox* PagesSpinEdit = nullptr;
    // "For this size dendrogram we suggest "; the caller appends its count.
    QLabel* PagesToPrintLabel = nullptr;
    void accept() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::int32_t& pages_;
};

} // namespace graphs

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
    // "For this size dendrogram we suggest `count` page(s)".
    void suggestPages(int count);
    void accept() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::int32_t& pages_;
    QSpinBox* pagesSpin_;
    QLabel* suggestion_;
};

} // namespace graphs

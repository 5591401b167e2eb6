// A list box of the "Customize Toolbar" dialog: its entries are dragged
// between the two lists and within the customized one; what a drop means
// is the dialog's decision, passed the list the drag came from and the
// entry dropped on (-1 below the last).
#pragma once

#include <QListWidget>

#include <functional>

namespace graphs {

class ToolBarListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit ToolBarListBox(QWidget* parent = nullptr);

    std::function<bool(QListWidget* source, int row)> acceptsDrop;
    std::function<void(QListWidget* source, int row)> dropped;
    std::function<void()> deletePressed;

  protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace graphs

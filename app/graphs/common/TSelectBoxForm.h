// "Select Row/Column For Outline": rows and columns of the main matrix whose
// cells the ordered-matrix windows outline.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::app {
struct TChildParams;
}

namespace graphs {

class TSelectBoxForm : public QDialog {
    Q_OBJECT
  public:
    // `main`: the main matrix's slot record, whose names are listed when a
    // matrix is open there (null: none).
    explicit TSelectBoxForm(const tavrel::app::TChildParams* main, QWidget* parent = nullptr);
    QLineEdit* FindRowEdit = nullptr;
    QLineEdit* FindColEdit = nullptr;
    QPushButton* FindRowButton = nullptr;
    QPushButton* FindColButton = nullptr;
    QListWidget* RowsListBox = nullptr;
    QListWidget* ColsListBox = nullptr;

    void accept() override;

  private:
    void search(QLineEdit* edit, QListWidget* list);
};

} // namespace graphs

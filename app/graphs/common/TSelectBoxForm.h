// "Select Row/Column For Outline": rows and columns of the main matrix whose
// cells the ordered-matrix windows outline.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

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

    // Whether both lists are empty (no matrix open in the main slot), and
    // names a caller lists instead.
    bool listsEmpty() const;
    void addNames(const QStringList& rows, const QStringList& columns);
    // The names selected, in list order.
    QStringList chosenRows() const;
    QStringList chosenColumns() const;

    void accept() override;

  private:
    void search(QLineEdit* edit, QListWidget* list);
    QListWidget* rows_;
    QListWidget* columns_;
};

} // namespace graphs

// "Distributions": the choice of the distributions the plot overlays (a
// multi-select list, "Select All") and the vertical axis title. OK checks
// the count (at most 32), that one is chosen and that the title is not
// empty; a failed check keeps the dialog open.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QListWidget;

namespace graphs {

class TSpeciesListForm : public QDialog {
    Q_OBJECT
  public:
    explicit TSpeciesListForm(QWidget* parent = nullptr);

    void addItem(const QString& text, bool selected);
    void setTitle(const QString& title);
    // After OK: the chosen item indexes in list order and the trimmed title.
    std::vector<int> Selected() const;
    QString Title() const;

    void done(int result) override;

  private:
    QListWidget* list_ = nullptr;
    QLineEdit* title_ = nullptr;
};

} // namespace graphs

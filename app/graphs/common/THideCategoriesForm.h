// "Hide Categories": the categories whose points are not drawn.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

class QCheckBox;
class QListWidget;

namespace graphs {

struct GroupCodingState;

class THideCategoriesForm : public QDialog {
    Q_OBJECT
  public:
    explicit THideCategoriesForm(GroupCodingState& coding, QWidget* parent = nullptr);

    QListWidget* HideCategoriesListBox = nullptr;
    QCheckBox* SymbolCodeCheckBox = nullptr;
    QCheckBox* ColorCodeCheckBox = nullptr;
    help::Topic helpTopic = help::HideCategories;

    // The caller adds one entry per category with a legend label, in legend
    // order: the label's text and the category number.
    void addCategory(const QString& text, int category);
    void clearSelection();

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    GroupCodingState& coding_;
};

} // namespace graphs

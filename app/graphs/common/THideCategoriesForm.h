// "Hide Categories": the categories whose points are not drawn.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

class QCheckBox;

namespace graphs {

class THideCategoriesForm : public HiddenCategoriesDialog {
    Q_OBJECT
  public:
    explicit THideCategoriesForm(GroupCodingState& coding, QWidget* parent = nullptr);

    QListWidget* HideCategoriesListBox = nullptr;
    QCheckBox* SymbolCodeCheckBox = nullptr;
    QCheckBox* ColorCodeCheckBox = nullptr;
    help::Topic helpTopic = help::HideCategories;
};

} // namespace graphs

// "Hide Categories": the categories whose points are not drawn.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

namespace graphs {

class THideCategoriesForm : public HiddenCategoriesDialog {
    Q_OBJECT
  public:
    explicit THideCategoriesForm(GroupCodingState& coding, QWidget* parent = nullptr);

    help::Topic helpTopic = help::HideCategories;
};

} // namespace graphs

// "Hide Categories": the categories whose points are not drawn.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

namespace graphs {

class THideCategoriesForm : public HiddenCategoriesDialog {
    Q_OBJECT
  public:
    explicit THideCategoriesForm(GroupCodingState& coding, QWidget* parent = nullptr);

    // The help page of the Help button (and F1).
    void setHelpTopic(help::Topic topic) { helpTopic_ = topic; }

  private:
    help::Topic helpTopic_ = help::HideCategories;
};

} // namespace graphs

// "Hide Convex Hulls": the groups whose hulls are not drawn.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

namespace graphs {

class THideConvexHullsForm : public HiddenCategoriesDialog {
    Q_OBJECT
  public:
    explicit THideConvexHullsForm(GroupCodingState& coding, QWidget* parent = nullptr);

    void Button4Click() { clearSelection(); } // "Clear"

  private:
    help::Topic helpTopic_ = help::HideConvexHulls;
};

} // namespace graphs

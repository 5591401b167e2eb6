// "Hide Convex Hulls": the groups whose hulls are not drawn.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

namespace graphs {

class THideConvexHullsForm : public HiddenCategoriesDialog {
    Q_OBJECT
  public:
    explicit THideConvexHullsForm(GroupCodingState& coding, QWidget* parent = nullptr);

    help::Topic helpTopic = help::HideConvexHulls;

    void Button4Click() { clearSelection(); } // "Clear"
};

} // namespace graphs

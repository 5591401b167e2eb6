// "Reorder Categories": the order of the legend entries, set by dragging.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

namespace graphs {

class TReorderCategoriesForm : public CategoryListDialog {
    Q_OBJECT
  public:
    explicit TReorderCategoriesForm(GroupCodingState& coding, QWidget* parent = nullptr);

    help::Topic helpTopic = help::ReorderCategories;
    // When set, the caller reads the order from the list after OK and the
    // dialog writes nothing.
    bool CallerReadsOrder = false;

    // Moves the entry at `from` to the position of the entry at `to`, as a
    // drop does.
    void moveEntry(int from, int to);

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace graphs

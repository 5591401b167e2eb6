// "Reorder Categories": the order of the legend entries, set by dragging.
#pragma once

#include "graphs/common/CategoryListDialog.h"
#include "help/core/HelpTopics.h"

namespace graphs {

class TReorderCategoriesForm : public CategoryListDialog {
    Q_OBJECT
  public:
    explicit TReorderCategoriesForm(GroupCodingState& coding, QWidget* parent = nullptr);

    // The help page of the Help button (and F1).
    void setHelpTopic(help::Topic topic) { helpTopic_ = topic; }
    // The caller reads the order from the list after OK and the dialog
    // writes nothing.
    void setCallerReadsOrder() { callerReadsOrder_ = true; }

    // Moves the entry at `from` to the position of the entry at `to`, as a
    // drop does.
    void moveEntry(int from, int to);

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    help::Topic helpTopic_ = help::ReorderCategories;
    bool callerReadsOrder_ = false;
};

} // namespace graphs

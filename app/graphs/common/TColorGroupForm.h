// "Select Grouping Variable": the categorical column of the second matrix
// that codes the points, and whether it codes their symbols and colours.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

class QCheckBox;
class QListWidget;

namespace graphs {

struct GroupCodingState;

class TColorGroupForm : public QDialog {
    Q_OBJECT
  public:
    explicit TColorGroupForm(GroupCodingState& coding, QWidget* parent = nullptr);

    QListWidget* ColorCategoryListBox = nullptr;
    QCheckBox* SymbolCodeCheckBox = nullptr;
    QCheckBox* ColorCodeCheckBox = nullptr;
    help::Topic helpTopic = help::GroupColors;

    void done(int result) override;

  private:
    GroupCodingState& coding_;
};

} // namespace graphs

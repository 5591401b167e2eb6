// "Select Grouping Variable": the categorical column of the second matrix
// that codes the points, and whether it codes their symbols and colours.
#pragma once

#include <QDialog>
#include <QStringList>
#include "help/core/HelpTopics.h"

class QListWidget;

namespace graphs {

struct GroupCodingState;

class TColorGroupForm : public QDialog {
    Q_OBJECT
  public:
    explicit TColorGroupForm(GroupCodingState& coding, QWidget* parent = nullptr);

    // The help page of the Help button (and F1).
    void setHelpTopic(help::Topic topic) { helpTopic_ = topic; }

    // Lists `names` in place of the coding's variables, `selected` current.
    void listVariables(const QStringList& names, int selected);
    // The row of the variable chosen (-1: none).
    int chosenVariable() const;

    void done(int result) override;

  private:
    help::Topic helpTopic_ = help::GroupColors;
    GroupCodingState& coding_;
    QListWidget* variables_;
};

} // namespace graphs

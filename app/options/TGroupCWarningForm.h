// "Incompatibility Warning": a grouping (or blocking) variable that is
// neither categorical nor made of whole numbers has its values truncated
// to form groups; the user may go on (OK) or stop (Cancel). The variable's
// name is the label "VariableLabel"; the lines that speak of groups are
// "GroupLabel1" to "GroupLabel3".
#pragma once

#include "help/core/HelpTopics.h"
#include <QDialog>

class TGroupCWarningForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGroupCWarningForm(help::Topic helpContext, QWidget* parent = nullptr);

    // Names the variable (in bold, above the text).
    void SetVariable(const QString& name);
    // The wording for a blocking variable.
    void SetBlocking();

  private:
    help::Topic helpContext_;
};

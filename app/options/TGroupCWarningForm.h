// "Incompatibility Warning": a grouping (or blocking) variable that is
// neither categorical nor made of whole numbers has its values truncated
// to form groups; the user may go on (OK) or stop (Cancel).
#pragma once

#include "help/core/HelpTopics.h"
#include <QDialog>

class QLabel;

class TGroupCWarningForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGroupCWarningForm(help::Topic helpContext, QWidget* parent = nullptr);

    QLabel* GroupLabel1;
    QLabel* GroupLabel2;
    QLabel* GroupLabel3;
    QLabel* VariableLabel;

    // The wording for a blocking variable.
    void SetBlocking();

  private:
    help::Topic helpContext_;
};

// The OK, Cancel and Help row of the transfer settings dialogs: OK is the
// default button (Enter), it calls the dialog's accept(), whose checks
// may keep the dialog open; Help shows the dialog's help topic.
#pragma once

#include "help/core/HelpTopics.h"

class QDialog;
class QLayout;
class QPushButton;

class TransferDialogButtons {
  public:
    static QLayout* make(QDialog& dialog, help::Topic helpTopic, QPushButton** okButton = nullptr);
};

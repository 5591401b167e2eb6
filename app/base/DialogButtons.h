// The OK, Cancel and Help buttons that close most graph dialogs.
#pragma once

#include "help/core/HelpTopics.h"

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;

namespace graphs {

// A button box whose OK and Cancel accept and reject `dialog` and whose
// "&Help" (and F1) opens the fixed help topic. The caller places the box.
QDialogButtonBox* makeOkCancelHelpBox(QDialog& dialog, help::Topic helpTopic);

// The same three buttons in a plain row, OK the default. The topic is read
// when Help is clicked or F1 pressed, so it may change after the row is made; it must live
// as long as the dialog (a member of it).
struct OkCancelHelpRow {
    QHBoxLayout* layout;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};
OkCancelHelpRow makeOkCancelHelpRow(QDialog& dialog, const help::Topic& helpTopic);

} // namespace graphs

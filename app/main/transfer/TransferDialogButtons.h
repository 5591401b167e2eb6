// The parts the transfer settings dialogs share. The OK, Cancel and Help
// row: OK is the default button (Enter), it calls the dialog's accept(),
// whose checks may keep the dialog open; Help shows the dialog's help topic.
#pragma once

#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <initializer_list>

class QDialog;
class QGroupBox;
class QLayout;
class QPushButton;
class QString;
class QWidget;

class TransferDialogButtons {
  public:
    static QLayout* make(QDialog& dialog, help::Topic helpTopic, QPushButton** okButton = nullptr);
    // A titled box of radio buttons, one an item, numbered from 0 in
    // `group`; button `checked` is ticked, the first when there is no such
    // button.
    static QGroupBox* radioBox(QWidget* parent, const QString& title,
                               std::initializer_list<const char*> items, int checked, QButtonGroup*& group);
};

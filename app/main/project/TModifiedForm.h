// The unsaved-file dialog: Save, Cancel, Help, and Append (result file
// only) and Discard. Its result is 1 save, 2 cancel, 6 append, 7 discard.
#pragma once

#include "main/core/ModifiedDialogText.h"
#include "help/core/HelpTopics.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TModifiedForm : public QDialog {
    Q_OBJECT
  public:
    explicit TModifiedForm(const tavrel::app::ModifiedDialogText& text, QWidget* parent = nullptr);

    QLabel* NotSavedLabel = nullptr;
    QLabel* SaveNowLabel = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* AppendButton = nullptr;
    QPushButton* DiscardButton = nullptr;

  private:
    help::Topic helpTopic_;
};

// The unsaved-file dialog: Save, Cancel, Help, and Append (result file
// only) and Discard. Its result is 1 save, 2 cancel, 6 append, 7 discard.
#pragma once

#include "main/core/ModifiedDialogText.h"
#include "help/core/HelpTopics.h"

#include <QDialog>

class TModifiedForm : public QDialog {
    Q_OBJECT
  public:
    explicit TModifiedForm(const tavrel::app::ModifiedDialogText& text, QWidget* parent = nullptr);

  private:
    help::Topic helpTopic_;
};

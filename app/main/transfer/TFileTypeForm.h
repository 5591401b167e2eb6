// The file-type dialog of File > Import and File > Export: the eight
// formats, listed from the simple workbook down to WK1.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"
#include "main/core/TransferFileTypes.h"
#include <QString>

class QButtonGroup;
class QGroupBox;

class TFileTypeForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFileTypeForm(QWidget* parent = nullptr);

    // The type selected when the dialog opens, and the user's choice.
    void setFileType(tavrel::app::TransferFileType type);
    tavrel::app::TransferFileType fileType() const;
    void setHint(const QString& hint);
    void setHelpTopic(help::Topic topic) { helpTopic_ = topic; }

  private:
    QGroupBox* box_ = nullptr;
    QButtonGroup* group_ = nullptr;
    help::Topic helpTopic_ = help::ImportFileType;
};

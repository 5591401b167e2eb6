// Tools > Add Module: the user picks a library or program file; its
// description (a .txt file of the same name beside it) is shown when there
// is one.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TAddModuleForm : public QDialog {
    Q_OBJECT
  public:
    // `startFolder`: where the file dialog opens.
    explicit TAddModuleForm(QString startFolder, QWidget* parent = nullptr);

    void BrowseBtnClick();

    QString ModulePath;
    QLineEdit* ModuleNameEdit = nullptr;
    QPushButton* BrowseBtn = nullptr;
    QPlainTextEdit* AddInMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

  private:
    QString startFolder_;
};

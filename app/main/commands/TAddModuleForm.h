// Tools > Add Module: the user picks a library or program file; its
// description (a .txt file of the same name beside it) is shown when there
// is one.
#pragma once

#include <QDialog>

class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;

class TAddModuleForm : public QDialog {
    Q_OBJECT
  public:
    // `startFolder`: where the file dialog opens.
    explicit TAddModuleForm(QString startFolder, QWidget* parent = nullptr);

    void BrowseBtnClick();
    // The file chosen (empty: none yet).
    const QString& modulePath() const { return modulePath_; }

  private:
    QString startFolder_;
    QString modulePath_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
};

// The OK, Cancel and Help row of the Add Module and Remove Module dialogs,
// added at the end of `layout`; Help shows the topic they share.
void ModuleDialogButtons(QDialog& dialog, QBoxLayout& layout);

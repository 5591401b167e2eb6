// The find-and-replace dialog of the result window ("&Search Results"):
// it searches downwards and hands each request to ResultSearch.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class TFindReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TFindReplaceDialog(QPlainTextEdit& target, QWidget* parent = nullptr);

    // Find Next, Replace and Replace All.
    int findNext();
    int replace();
    int replaceAll();

  private:
    int run(int action);
    QLineEdit* find_;
    QLineEdit* replacement_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QPlainTextEdit& target_;
};

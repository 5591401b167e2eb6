// "Matching Row Names Message": the warning that the row names of the main
// and second matrices differ, with the lines it is given. "Show Details"
// hides the window and marks DetailsRequested: its caller lists the
// unmatched names of both matrices and shows the window again. The check
// box "Don't show this message any more" is loaded from its switch when the
// window is made and stored back when it closes, whichever way.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TMatchingNamesMsgForm : public QDialog {
    Q_OBJECT
  public:
    TMatchingNamesMsgForm(const QStringList& lines, bool& suppress, QWidget* parent = nullptr);

    QPlainTextEdit* Memo = nullptr;
    QCheckBox* DontShowCheckBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* ShowDetailsButton = nullptr;
    QPushButton* HelpButton = nullptr;
    bool DetailsRequested = false;

    void done(int result) override;

  private:
    bool& suppress_;
};

// "NMS Scores Message": what NMS Scores does, shown before its set-up
// unless switched off. OK goes on to the set-up; Cancel stops the command.
// The switch is loaded into the check box when the window is made and
// stored back when it closes, whichever way.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class TNMSScoresMsgForm : public QDialog {
    Q_OBJECT
  public:
    explicit TNMSScoresMsgForm(bool& suppressNMSScoresMsg, QWidget* parent = nullptr);

    QCheckBox* DontShowCheckBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

    void done(int result) override;

  private:
    bool& suppress_;
};

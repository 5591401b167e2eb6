// The shape the one-time messages share: a text, the check box "Don't show
// this message any more", and a row of buttons that starts with OK and ends
// with Help. The check box is loaded from its switch when the window is
// made and stored back when it closes, whichever way (Enter is OK, Esc a
// cancel).
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QPushButton;

class TDontShowMsgForm : public QDialog {
    Q_OBJECT
  public:
    void done(int result) override;

  protected:
    TDontShowMsgForm(const QString& caption, bool& suppress, QWidget* parent);

    // Adds `text`, the check box and the button row: OK, one button per
    // label of `middleButtons`, then Help opening `helpTopic`. The row is
    // pushed to the right when `rightAligned`. Returns the middle buttons in
    // order; only OK is the default button.
    QList<QPushButton*> addBody(QWidget* text, const QStringList& middleButtons, help::Topic helpTopic,
                                bool rightAligned);

  private:
    bool& suppress_;
    QCheckBox* dontShow_ = nullptr;
};

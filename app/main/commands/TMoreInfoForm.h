// The advisor's "More Information" window: the explanatory text of the
// node on screen, with OK and Help.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

class QTextEdit;

class TMoreInfoForm : public QDialog {
    Q_OBJECT
  public:
    explicit TMoreInfoForm(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    QString text() const;
    void setHelpContext(help::Topic context) { helpContext_ = context; }
    help::Topic helpContext() const { return helpContext_; }

  private:
    QTextEdit* text_;
    help::Topic helpContext_ = help::Advisor;
};

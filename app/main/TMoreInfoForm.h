// The advisor's "More Information" window: the explanatory text of the
// node on screen, with OK and Help.
#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

class TMoreInfoForm : public QDialog {
    Q_OBJECT
  public:
    explicit TMoreInfoForm(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    QString text() const;
    void setHelpContext(int context) { helpContext_ = context; }
    int helpContext() const { return helpContext_; }

    QTextEdit* MoreInfoRichEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* HelpButton = nullptr;

  private:
    int helpContext_ = 0;
};

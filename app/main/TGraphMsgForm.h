// The one-time hints after a run ("Ordination Graph Message", "Dendrogram
// Graph Message", "Species-Area Curves Graph Message", "NMS Stress Graph
// Message"): a read-only text, the check box "Don't show this message any
// more", OK and Help. The switch is loaded into the check box when the
// window is made and stored back when it closes, whichever way (Enter is
// OK, Esc a cancel).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TGraphMsgForm : public QDialog {
    Q_OBJECT
  public:
    TGraphMsgForm(const QString& caption, const QStringList& lines, const QString& helpTopic, bool& suppress,
                  QWidget* parent = nullptr);

    QPlainTextEdit* Memo = nullptr;
    QCheckBox* DontShowCheckBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* HelpButton = nullptr;

    void done(int result) override;

  private:
    bool& suppress_;
};

// "Dendrogram Graph Message": after a cluster analysis, where to find the
// dendrogram. The switch is loaded into the check box when the window is
// made and stored back when it closes, whichever way.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class TDendGraphMsgForm : public QDialog {
    Q_OBJECT
  public:
    explicit TDendGraphMsgForm(bool& suppressDendGraphMsg, QWidget* parent = nullptr);

    QCheckBox* DontShowCheckBox = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* HelpButton = nullptr;

    void done(int result) override;

  private:
    bool& suppress_;
};

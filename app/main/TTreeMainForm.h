// "Main Matrix Tree Data": whether the main matrix of a tree-list import
// holds basal areas or tree counts.
#pragma once

#include <QDialog>

class QButtonGroup;

class TTreeMainForm : public QDialog {
    Q_OBJECT
  public:
    explicit TTreeMainForm(QWidget* parent = nullptr);
    void accept() override;

    QButtonGroup* TreeDataRadioGroup = nullptr;
};

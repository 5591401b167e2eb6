// The offer of a temporary matrix a module left: "Transformed Matrix",
// OK to use it (result 1), Discard (result 2, also Escape), Help.
#pragma once

#include <QDialog>

class QLabel;

class TAskUseTempForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAskUseTempForm(const QString& question, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
};

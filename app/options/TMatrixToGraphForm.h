// Set-up of turning the current slot's matrix into a graph file (an outside
// module): the graph file to write, and whether the new file is then opened
// as the graph row or column file. The command reads that choice after OK.
#pragma once

#include "options/SetupDialog.h"

#include <string>

class QGroupBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TMatrixToGraphForm : public SetupDialog {
    Q_OBJECT
  public:
    // `slot`: the matrix to convert.
    explicit TMatrixToGraphForm(int slot, QWidget* parent = nullptr);

    RadioGroup* NewGraphOpenOptionRadioGroup;
    QGroupBox* SaveGraphFileAsGroupBox;
    QLineEdit* MatrixGraphFileEdit;
    QPushButton* GraphFileButton;

    // What Browse does with the file the user picked and let pass.
    void ChooseGraphFile(const QString& path);

  protected:
    bool ChecksPass() override;

  private:
    void GraphFileButtonClick();

    int slot_;
};

// The set-up of "Matrix To Graph": the graph file to write (option item
// "Matrix To Gph File") and whether the new graph file then opens as the
// graph row or column file. The command reads the open choice after OK.
#pragma once

#include "options/OptionsDialog.h"

#include <string>

class TMatrixToGraphForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    // `slot` is the matrix slot whose matrix becomes a graph file.
    explicit TMatrixToGraphForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int slot,
                                QWidget* parent = nullptr);

    enum OpenChoice { DontOpen, OpenAsRow, OpenAsColumn };

    // How the new graph file is to be opened.
    OpenChoice Opening() const;

  protected:
    bool ChecksPass() override;

  private:
    // Browse: asks for the graph file to write.
    void GraphFileButtonClick();
    // Shows `path` in the edit (its file name, the full path as hint) and
    // takes it as the graph file to write.
    void takeFile(const std::string& path);

    int slot_;
    RadioGroup* opening_;
    QLineEdit* file_;
};

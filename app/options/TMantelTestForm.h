// Set-up of the Mantel test between the distance matrices of the main and
// second matrices, and of the partial test that holds a third, control
// matrix constant.
#pragma once

#include "options/OptionsDialog.h"

#include "base/core/RecentFileList.h"

#include <string>

namespace tavrel::app {
struct TMantelTestOptions;
}

class TMantelTestForm : public RecordSetupDialog<tavrel::app::TMantelTestOptions> {
    Q_OBJECT
  public:
    explicit TMantelTestForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             AnalysisCommandsHost& host, QWidget* parent = nullptr);

    const std::string& ControlPath() const { return controlPath_; }
    // What Browse does with the file the user picked.
    void PickControlMatrix(const std::string& path);

  protected:
    bool ChecksPass() override;
    void Store() override;

  private:
    void FillHistory();
    void BrowseClicked();
    bool ControlMatrixOK();

    tavrel::app::RecentList& history_;
    std::string controlPath_;
    RadioGroup* mainDistance_;
    RadioGroup* secondDistance_;
    QCheckBox* partial_;
    QComboBox* controlFiles_;
    QPushButton* browse_;
};

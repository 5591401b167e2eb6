// "List (Database) Format" of an export, also the compact export's
// "Compact Data Format": how numbers are written, the delimiter, quoted
// strings, zeros left out and one line a row. The compact form hides the
// delimiter, quoted strings and omit-zeros controls and moves the
// single-line box up; the list form hides the single-line box. "Write
// Numbers As" is enabled exactly when one line a row is not ticked.
#pragma once

#include "base/FieldBindings.h"
#include "main/transfer/TransferSettingsDialog.h"

namespace tavrel::app {
struct TDatabaseExportOptions;
}

class TExportDatabaseForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TExportDatabaseForm(tavrel::app::OptionValues& options, bool compact, QWidget* parent = nullptr);
    void accept() override;

  private:
    FieldBindings<tavrel::app::TDatabaseExportOptions> fields_;
};

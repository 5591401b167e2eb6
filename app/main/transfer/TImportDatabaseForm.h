// "List (Database) Format" of an import: the method, whether field names
// come from the first line, the names of rows and columns, the delimiters
// and quote characters. "Read field names from first line" applies only
// to a species spreadsheet, and the names of rows and columns are asked
// unless they come from the first line; OK then requires both. A first
// line read as field names whose value field is a number is questioned.
#pragma once

#include "base/FieldBindings.h"
#include "main/transfer/TransferSettingsDialog.h"

namespace tavrel::app {
struct TDatabaseImportOptions;
}

class TImportDatabaseForm : public TransferSettingsDialog {
    Q_OBJECT
  public:
    TImportDatabaseForm(tavrel::app::OptionValues& options, QWidget* parent = nullptr);
    void accept() override;

    // The enabling rule of the first-line box and the contents group.
    void UpdateEnabling();

  private:
    // With field names read from the first line: true unless that line's
    // value field is a number and the user, asked, does not go on.
    bool FieldNamesConfirmed(const tavrel::app::TDatabaseImportOptions& chosen) const;

    QButtonGroup* method_;
    QCheckBox* firstLine_;
    QGroupBox* contents_;
    QLineEdit* rows_;
    QLineEdit* cols_;
    FieldBindings<tavrel::app::TDatabaseImportOptions> fields_;
};

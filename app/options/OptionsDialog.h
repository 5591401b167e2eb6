// The set-up dialogs that edit the analysis option values: the common frame
// of SetupDialog with the option values they load and store (and, for the
// dialogs that name the slots' matrices, the slot table), and the
// declarations of the controls and services those dialogs share.
#pragma once

#include "base/FieldBindings.h"
#include "options/SetupDialog.h"

namespace tavrel::app {
class OptionValues;
struct SlotTable;
} // namespace tavrel::app

class AnalysisCommandsHost;
class FileChoice;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class RadioGroup;

class OptionsDialog : public SetupDialog {
  public:
    OptionsDialog(const QString& caption, help::Topic helpContext, DefaultsKind defaults,
                  tavrel::app::OptionValues& options, QWidget* parent)
        : SetupDialog(caption, helpContext, defaults, parent), options_(options) {}

  protected:
    tavrel::app::OptionValues& options_;
};

class TableOptionsDialog : public OptionsDialog {
  public:
    TableOptionsDialog(const QString& caption, help::Topic helpContext, DefaultsKind defaults,
                       tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, QWidget* parent)
        : OptionsDialog(caption, helpContext, defaults, options, parent), table_(table) {}

  protected:
    tavrel::app::SlotTable& table_;
};

// A set-up dialog of one option record: Defaults fills the controls from
// the record's factory defaults, which outlive the dialog.
template <class Record> class RecordSetupDialog : public TableOptionsDialog {
  public:
    RecordSetupDialog(const QString& caption, help::Topic helpContext, tavrel::app::OptionValues& options,
                      tavrel::app::SlotTable& table, const Record& defaults, QWidget* parent)
        : TableOptionsDialog(caption, helpContext, DefaultsKind::Single, options, table, parent),
          defaults_(defaults) {}

  protected:
    // Fills the controls from `values`: by default, those bound in `fields_`.
    virtual void LoadChoices(const Record& values) { fields_.load(values); }
    void LoadDefaults() override { LoadChoices(defaults_); }

    FieldBindings<Record> fields_;

  private:
    const Record& defaults_;
};

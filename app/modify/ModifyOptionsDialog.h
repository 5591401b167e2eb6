// The set-up dialogs of the data modifications that edit a few option
// values: each entry and choice shows its option when the dialog opens and
// writes it back on OK, and OK first checks the entries against their
// ranges, in the order they were added.
#pragma once

#include "options/OptionsDialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ModifyOptionsDialog : public OptionsDialog {
  public:
    ModifyOptionsDialog(const QString& caption, help::Topic helpContext, tavrel::app::OptionValues& options,
                        QWidget* parent)
        : OptionsDialog(caption, helpContext, DefaultsKind::None, options, parent) {}

  protected:
    // A real-number entry of at most 8 characters on a row of its own
    // headed `label`, refused outside `minimum` to `maximum`.
    void AddRealEntry(const char* name, const QString& label, std::string& value, float minimum,
                      float maximum);
    void AddChoice(const char* name, const QString& title, const QStringList& items, std::uint16_t& value);
    // The choice of rows or columns of `slot` (named by its entities),
    // held in the relativization's direction.
    void AddRowColChoice(const QString& title, tavrel::app::SlotTable& table, int slot);

    bool ChecksPass() override;
    void Store() override;

  private:
    std::vector<std::function<bool()>> checks_;
    std::vector<std::function<void()>> stores_;
};

// What the graph windows' preferences dialogs share: the pages, the row of
// OK, Cancel, Apply, Page Defaults, All Defaults and Help under them, Apply
// enabled by any change, and Cancel taking back every Apply of the showing
// (the window is brought up to date again). A dialog fills the pages, reads
// its controls in SetOptions, sets a page to the factory values in
// PageDefaults and puts the options it saved at its start back in
// RestoreBackup.
#pragma once

#include "help/core/HelpTopics.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTabWidget;

namespace graphs {

class GraphPreferencesDialog : public QDialog {
    Q_OBJECT
  public:
    // Controls into the options; false (after its message) when an entry
    // is refused. Disables Apply.
    virtual bool SetOptions() = 0;

    QTabWidget* PreferencesPageControl = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr, *PageDefaultsButton = nullptr,
                *AllDefaultsButton = nullptr;
    bool Changed = false;

    // Cancel after a change: the backup and the window's update; OK with a
    // change not yet applied: SetOptions first (a refusal keeps the dialog).
    void done(int result) override;

  protected:
    // `update` brings the window up to date after Apply and after Cancel.
    GraphPreferencesDialog(std::function<void()> update, QWidget* parent);

    // Lays out the pages above the button row; `defaultsHints` gives the
    // defaults buttons their hints; with `enterIsOk` Enter presses OK
    // whichever button has the focus.
    void AddButtonRow(help::Topic topic, bool defaultsHints = false, bool enterIsOk = false);
    // A control changed (ignored while the dialog loads its controls).
    void MarkChanged();
    virtual void PageDefaults(int page) = 0;
    virtual void RestoreBackup() = 0;

    bool loading_ = false;
    std::function<void()> update_;
};

} // namespace graphs

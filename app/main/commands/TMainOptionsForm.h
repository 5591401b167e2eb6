// The "Preferences" dialog: which one-time messages appear, which sounds
// play, how the Reopen menu looks and whether matrix windows show column
// letters and row numbers; it leads to the Fonts dialog. Nothing is stored
// until OK, except the cell-headings switch, which applies at once and is
// put back on Cancel, and a choice made inside a message that a "View"
// button showed.
#pragma once

#include "base/FieldBindings.h"
#include "options/core/SettingsRecords.h"

#include <QDialog>

#include <array>
#include <functional>

class TMainOptionsForm : public QDialog {
    Q_OBJECT
  public:
    // The rows of the "Messages" group, in order.
    enum MessageRow {
        GettingStarted,
        Ordination,
        NMSScores,
        Dendrogram,
        SpeciesAreaCurves,
        NMSScreePlot,
        MatchingRowNames,
        SoftwareUpdates,
        MessageRowCount
    };
    struct Services {
        // Shows the message of a row (the message itself may change its
        // switch). An empty function: the message is not built, and its
        // "View" button is disabled.
        std::array<std::function<void()>, MessageRowCount> showMessage;
        // The Fonts dialog.
        std::function<void()> fonts;
        // The matrix number-format dialog.
        std::function<void()> numberFormat;
        // Sets "Show Cell Headings" and refreshes the open matrix windows.
        std::function<void(bool)> setCellHeadings;
        // Rebuilds the Reopen menus after OK.
        std::function<void()> rebuildReopenMenus;
    };

    TMainOptionsForm(tavrel::app::ProgramOptions& options, Services services, QWidget* parent = nullptr);

    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void loadControls(const tavrel::app::ProgramOptions& from);

    tavrel::app::ProgramOptions& options_;
    Services services_;
    FieldBindings<tavrel::app::ProgramOptions> fields_;
    bool savedShowCellHeadings_ = false;
    bool loading_ = false;
};

// The enabling of the main window's menus: the state the enabling rules
// read (which slots are open, edited or faulty, the project, the histories,
// the printer, the known graph files...) gathered from the window, and the
// items, checks and captions set from it.
#pragma once

#include "main/core/MenuState.h"

#include <QString>

#include <functional>

class CommandActions;
class EditCommands;
class QAction;
class QMdiArea;
class QMenu;
class QPushButton;
class QWidget;
class TAnalysisRunner;

namespace graphs {
class TNMSChartForm;
}

namespace tavrel::app {
struct MainMenuContext;
struct ProgramSettings;
struct SharedSettings;
} // namespace tavrel::app

class MainMenuStates {
  public:
    // The window's state the rules read; references, as it changes.
    struct Parts {
        TAnalysisRunner& runner;
        tavrel::app::ProgramSettings& settings;
        tavrel::app::SharedSettings& shared;
        QMdiArea* mdi;
        // The main window, whose hint tells when the main matrix is missing.
        QWidget* window;
        const bool& printerAvailable;
        const int& graphFilesChoice;
        graphs::TNMSChartForm* const& nmsChart;
        std::function<QAction*(const QString& name)> action;
        // The menu table bound to the menu bar, and the context its rules read.
        CommandActions& menuActions;
        tavrel::app::MainMenuContext& context;
    };

    explicit MainMenuStates(Parts parts) : parts_(std::move(parts)) {}

    tavrel::app::MenuState CurrentMenuState() const;
    // Every item enabled or not and ticked or not by the table's rules, the
    // Tools menu's add-in entries, the Append Results button and the Split
    // caption; then Copy, which follows the active window.
    void UpdateMenus(QMenu* toolsMenu, QPushButton* appendButton, EditCommands* editCommands);

  private:
    Parts parts_;
};

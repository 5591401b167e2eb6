// What every graph window has in common, written once: the menus and tool
// bar built from the window's command table (with the "not available"
// answer for a command without a handler), the output service and the
// commands that use it (Save Graph, Save Graph As, Copy, Copy As Bitmap,
// Print, Print Preview, Print Setup, Page Setup, Resolution), the graph Help
// menu, the "Graph Screen Size" panel shown while the border is dragged, and
// the save dialog that asks again after a reserved name.
//
// A window derives from it, builds its menus with AddMenu and AddCommand (or
// a table of GraphMenuItem), hands its drawing routine to SetOutput and names
// its graph's size with ShowSizeWhileResizing.
#pragma once

#include "base/CommandActions.h"
#include "graphs/common/GraphOutput.h"

#include <QDialog>
#include <QKeySequence>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace tavrel::app {
struct AppFolders;
}

namespace graphs {

using tavrel::app::Command;

class GraphSizePanel;

// The commands the output service carries.
enum class OutputCommand {
    SaveGraph,
    SaveGraphAs,
    Resolution,
    Print,
    PrintPreview,
    PrintSetup,
    PageSetup,
    CopyAsMetafile,
    CopyAsBitmap,
    EditResolution,
};

// One row of a window's menu table. `menu` is the caption of a menu of the
// menu bar; "Parent/Child" names a submenu.
struct GraphMenuItem {
    const char* menu;
    const char* name;
    const char* text;
    QKeySequence shortcut;
    std::function<void()> handler; // empty: not available in this version
    std::function<bool()> enabled = {};
};

// The handlers of the File and Edit menus of a window that shows a graph
// file of its own.
struct GraphFileMenuHandlers {
    std::function<void()> openGraph, saveGraphFileAs, openPreferences, savePreferencesAs, addTextLabel;
};

class GraphWindow : public QDialog {
    Q_OBJECT
  public:
    // `folders`: where the window's file dialogs start, and whose last
    // folder they set. `previewPlace`: where the print preview opens and is
    // kept (the session's, not owned).
    GraphWindow(tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                QWidget* parent = nullptr);
    ~GraphWindow() override;

    // The menu item of the command `name`, or null.
    QAction* action(const QString& name) const;
    tavrel::app::AppFolders& Folders() { return folders_; }
    CommandActions& CommandTable() { return commands_; }
    const CommandActions& CommandTable() const { return commands_; }
    // The tool-bar button that runs the command `name`, or null.
    QToolButton* CommandButton(const QString& name) const;
    // Every tool-bar button made by AddToolButton.
    std::vector<QToolButton*> CommandButtons() const;

    // "This command is not available in this version."
    static void NotAvailable();
    // The save dialog, asked again while the name is reserved; `suffix`
    // (without the dot) is added to a name without one. Empty when the user
    // gives up.
    static QString AskSaveFileName(const QString& caption, const QString& initial, const QString& filter,
                                   const QString& suffix);
    // "Save Data For Graph As": a new name for the window's graph file
    // (from the default folder, asked again after a reserved name) and a
    // copy of `file` there by `copy`. The new name, or empty when the user
    // gave up or the copy failed.
    QString SaveGraphFileCopy(const QString& file, const QString& caption, const QString& filter,
                              const QString& suffix,
                              const std::function<bool(const QString&, const QString&)>& copy);
    // A modal dialog, run by `seam` when a test set one, else by exec.
    static int RunModal(const std::function<int(QDialog&)>& seam, QDialog& dialog);

    // The window's output service. Every window sets it (SetOutput) while
    // it is built, before anything may ask for it.
    GraphOutput& Output() { return *output_; }
    const GraphOutput& Output() const { return *output_; }

    // The panel shown while the border is dragged (null until
    // ShowSizeWhileResizing).
    GraphSizePanel* SizePanel() const { return sizePanel_; }

    // Sets the enabling and ticks of the menu items and the tool-bar
    // buttons from the table.
    void RefreshCommands();

  protected:
    // A menu of `bar` (or a submenu of `parent`); its items are refreshed
    // each time it opens.
    QMenu* AddMenu(QMenuBar* bar, const QString& caption, const char* name = nullptr);
    QMenu* AddSubMenu(QMenu* parent, const QString& caption, const char* name = nullptr);
    Command& AddCommand(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                        std::function<bool()> enabled = {}, const QKeySequence& shortcut = {});
    // A command of the output service, with its usual name, caption and
    // shortcut. Print, Print Preview, Print Setup and Page Setup also need
    // a printer; the save and copy commands need a graph on screen.
    Command& AddOutputCommand(QMenu* menu, OutputCommand which, std::function<bool()> enabled = {});
    // The usual groups of output commands: Save Graph, Save Graph As and
    // Resolution; Print, Print Preview, Print Setup and Page Setup; Copy As
    // Metafile, Copy As Bitmap and Resolution (of the Edit menu).
    void AddSaveCommands(QMenu* file);
    void AddPrintCommands(QMenu* file);
    void AddCopyCommands(QMenu* edit);
    // The File menu ("Open Data For Graph", "Save Data For Graph As", the
    // save commands, "Open Preferences", "Save Preferences As", the print
    // commands, Close) and the Edit menu (the copy commands, "Add Text
    // Label") of a window that shows a graph file of its own.
    void AddGraphFileMenus(QMenuBar* bar, const GraphFileMenuHandlers& handlers);
    // The items of a table, in order, each in its menu: one of `existing`
    // (by caption) or a new one. Returns every menu the table used.
    std::vector<QMenu*> AddMenuItems(QMenuBar* bar, const std::vector<GraphMenuItem>& items,
                                     const std::vector<QMenu*>& existing = {});
    // The Help menu of a graph window: Contents, Frequently Asked
    // Questions, Technical Support, Internet Support and About.
    QMenu* AddHelpMenu(QMenuBar* bar);
    // A tool-bar button that runs the command `name` (which must exist):
    // enabled only while the command can run, ticked with it. `bar` is a
    // QToolBar or a panel with a layout.
    QToolButton* AddToolButton(QWidget* bar, const QString& name, const QString& text, const QString& hint);

    // `settings`: the output settings of the window's graph state.
    void SetOutput(TOutputSettings& settings, GraphOutputSource source);
    // Shows the "Graph Screen Size" panel while the window is resized, with
    // the save resolution of `settings` (the window's graph state's);
    // `graphSize` is the size of the graph on screen (empty: no graph, no
    // panel) and `settled` runs once the drag is over.
    void ShowSizeWhileResizing(const TOutputSettings& settings, std::function<QSize()> graphSize,
                               std::function<void()> settled = {});

    void resizeEvent(QResizeEvent* event) override;

  private:
    tavrel::app::AppFolders& folders_;
    tavrel::app::WindowPlace& previewPlace_;
    CommandActions commands_;
    std::unique_ptr<GraphOutput> output_;
    std::vector<std::pair<QString, QToolButton*>> buttons_;
    GraphSizePanel* sizePanel_ = nullptr;
    std::function<QSize()> graphSize_;
};

} // namespace graphs

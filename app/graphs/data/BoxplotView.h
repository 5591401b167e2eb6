// What the box plot's commands need of the window that shows the graph:
// redrawing, its tool bar and menu states, running dialogs, the statistics
// view and the result file. The window implements it; tests give a stand-in.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace graphs {

// The main window's services the values file uses.
struct BoxplotResultFile {
    // Asks whether the result file's unsaved text may go, then runs `write`:
    // the answer takes effect only when the write went through. False: the
    // user kept the text, or the write failed.
    std::function<bool(const std::function<bool()>& write)> modifiedOK;
    std::function<QString()> path;
    // Shows the result file after it was written.
    std::function<void()> open;
    // The date line of the values file ("d mmm yyyy, h:mm:ss").
    std::function<std::string()> dateLine;
};

class BoxplotView {
  public:
    virtual ~BoxplotView() = default;

    // Lays the graph out again and repaints it.
    virtual void Redraw() = 0;
    // The tool bar after the grouping, the cutoff or the variable changed.
    virtual void RefreshToolBar() = 0;
    // Applies changed preferences (fonts, colours, boxes) and redraws.
    virtual void UpdatePreferences() = 0;
    virtual void EnableCommand(const QString& name, bool enabled) = 0;
    // Runs a dialog modally; the parent to give it.
    virtual int RunDialog(QDialog& dialog) = 0;
    virtual QWidget* DialogParent() = 0;
    // Shows a written values file in the statistics view.
    virtual void ShowValuesFile(const QString& path) = 0;
    // The analysis description that titles the graph and the values file.
    virtual QString Description() const = 0;
    // What the rows of the main matrix are called (names the outliers in
    // the preferences).
    virtual std::string RowEntity() const = 0;
    virtual const BoxplotResultFile& ResultFile() const = 0;
};

} // namespace graphs

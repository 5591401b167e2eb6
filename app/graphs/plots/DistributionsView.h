// What the commands of the distributions plot need of the window that shows
// it besides opening dialogs: the main window's services, the list of
// distributions on the tool bar, and laying the graph out again after a
// change.
#pragma once

#include "graphs/common/GraphDialogView.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace graphs {

// What the window asks of the main window.
struct DistributionsHost {
    // "Open Distributions File": true when a file was chosen; the main
    // window then has put it in FileName and in the recent list.
    std::function<bool()> OpenADistributionsFile;
    // A saved copy goes to the top of the distributions recent list.
    std::function<void(const QString&)> AddToHistory;
    // The distributions recent list (newest first).
    std::function<QStringList()> History;
    std::function<bool(const QString& from, const QString& to)> CopyFile;
    std::function<void(const char*)> Help;
    std::function<int(QDialog&)> RunDialog;
};

class DistributionsView : public GraphDialogView {
  public:
    // What the window asks of the main window.
    virtual DistributionsHost& host() = 0;

    // Loads the open file anew (header, items, default selection, points);
    // false when nothing could be loaded.
    virtual bool loadGraphPoints() = 0;
    // Reads the points of the current mode again, from the user's range off
    // and the legend in series order, and lays out.
    virtual void reloadPoints() = 0;
    // Lays the graph out again and repaints; a new reason for nothing to
    // plot is shown once.
    virtual void relayout() = 0;
    // The next layout tells again why there is nothing to plot.
    virtual void forgetNothingReason() = 0;
    virtual void updateButtons() = 0;
    // Applies changed preferences and lays out.
    virtual void updatePreferences() = 0;
    // The window's caption names the files shown.
    virtual void setCaption() = 0;
    // The legend's entries: series number and text.
    virtual std::vector<std::pair<int, QString>> legendEntries() const = 0;

    // The distribution chosen in the tool bar's list: its place and name,
    // and choosing one by name (when listed).
    virtual int distributionIndex() const = 0;
    virtual QString distributionName() const = 0;
    virtual void chooseDistribution(const QString& name) = 0;
};

} // namespace graphs

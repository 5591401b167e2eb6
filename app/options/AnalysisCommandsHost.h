// What the analysis commands need of the main window besides the runner:
// the repair and unmatched-names windows, the graph preference that decides
// where row labels come from, the recent-file lists of the set-up dialogs
// and the folders they browse in,
// the NMS stress chart, and the one place where a set-up dialog is shown
// modally (tests answer the dialogs there). Every service has a default so
// that a window not yet built is simply not shown.
#pragma once

#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"

#include <QString>
#include <map>
#include <string>

class QDialog;
class QWidget;

class AnalysisCommandsHost {
  public:
    virtual ~AnalysisCommandsHost() = default;

    virtual QWidget* DialogParent() { return nullptr; }
    // Shows a dialog modally and returns its result (QDialog::Accepted or
    // QDialog::Rejected).
    virtual int ExecDialog(QDialog& dialog);

    // The repair of a slot's data errors.
    virtual void RepairDataClick(int slot) { (void)slot; }
    // The unmatched-names list: 1 main and second rows, 2 main columns and
    // traits rows.
    virtual void FindUnmatched(int kind) { (void)kind; }
    // The graph preference "Labels From": 0 graph row file, 1 second
    // matrix, 2 group variable.
    virtual int LabelsFrom() { return 0; }
    // The distance measure the graph proposes for percent of variance.
    virtual void SetVarianceDistance(int measure) { (void)measure; }

    // Recent-file list of a set-up dialog's file choice, by its settings
    // section ("PCA TextFile History" ...), and the result-title history.
    virtual tavrel::app::RecentList& History(const std::string& section);
    virtual tavrel::app::RecentList& DescriptionHistory();
    // The folders the set-up dialogs' file choices start browsing in.
    virtual tavrel::app::AppFolders& Folders();

    // The NMS-scores hint; 1 goes on. Not shown while suppressed.
    virtual bool SuppressNMSScoresMsg() { return true; }
    virtual int NMSScoresMsg() { return 1; }

    // The stress chart after an NMS run: the picture taken up, the window
    // shown when `open`; or hidden without a picture.
    virtual void ShowNmsChart(const QString& bitmap, bool open) {
        (void)bitmap;
        (void)open;
    }
    virtual void HideNmsChart() {}
    virtual void UpdateMenus() {}
    // Opens `path` as the graph row (3) or column (4) file.
    virtual void OpenGraphFile(int slot, const std::string& path) {
        (void)slot;
        (void)path;
    }

    // The user's decimal separator for number checks.
    virtual char DecimalSeparator();

  private:
    std::map<std::string, tavrel::app::RecentList> histories_;
    tavrel::app::RecentList descriptions_;
    tavrel::app::AppFolders folders_;
};

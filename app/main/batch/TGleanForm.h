// "Glean Batch Results": which analysis's statistics to glean and from
// which results file a batch wrote. The gleaning itself is the library
// batchharvest7's work; the dialog only sets the two options items it
// reads.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace tavrel::app {
struct AppFolders;
}

class TGleanForm : public QDialog {
    Q_OBJECT
  public:
    // `history` is the glean history, newest first; it gets the chosen file.
    // Without a file or history, browsing starts in the default folder of
    // `folders`.
    TGleanForm(std::vector<std::string>& history, tavrel::app::AppFolders& folders,
               QWidget* parent = nullptr);

    // Shows the file and the analysis chosen last time.
    void Preset(const std::string& statisticsFrom, const std::string& analysis);
    // The file chosen (GleanStatisticsFrom) and the analysis.
    const std::string& statisticsFrom() const { return statisticsFrom_; }
    const std::string& analysis() const { return analysis_; }

    // The OK check; false after showing why.
    bool CkProperties();
    void BrowseButtonClick();
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void UpdateStatisticsFrom();
    // Checks the button of the analysis named `name` (none when no
    // analysis has that name).
    void selectAnalysis(const std::string& name);
    std::vector<std::string>& history_;
    tavrel::app::AppFolders& folders_;
    QButtonGroup* analyses_;
    QLineEdit* from_;
    QPushButton* browse_;
    std::string statisticsFrom_;
    std::string analysis_;
};

// "Distribution Graph Files": the distributions files whose curve of the
// chosen name the plot overlays ("Graph Distributions"), filled from the
// saved ones ("Saved Distributions", the recent list) or by browsing, and
// the vertical axis title. A file joins only when it is not there yet, is a
// distributions file, and is of the same type (discrete or continuous) as
// the first; at most 32 files.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <utility>

class QLineEdit;
class QListWidget;

namespace graphs {

class TDistributionFileSpecsForm : public QDialog {
    Q_OBJECT
  public:
    // files: the files plotted now (the open file first); history: the
    // saved files; browse: the main window's open dialog (a path, or "").
    TDistributionFileSpecsForm(const QStringList& files, const QStringList& history, const QString& title,
                               std::function<QString()> browse, QWidget* parent = nullptr);

    // Asked before Distrib.gr leaves the first place: saves a copy through
    // the window and gives the copy's path ("" when none was written).
    void SetSaveDistrib(std::function<QString()> save) { saveDistrib_ = std::move(save); }

    // Adds one file after its checks; false (with the message) when refused.
    bool AddFile(const QString& path);
    void AddSavedClick();
    void RemoveClick();

    QStringList Files() const { return files_; }
    QString Title() const;
    // Whether the first file of the list was taken off, and whether the
    // files hold discrete distributions (the type of the first).
    bool FirstFileRemoved() const { return firstFileRemoved_; }
    bool DiscreteDistributions() const { return discrete_; }

    void done(int result) override;

  private:
    QStringList files_;
    QStringList history_;
    std::function<QString()> saveDistrib_;
    bool firstFileRemoved_ = false;
    bool discrete_ = false;
    QListWidget* fileList_ = nullptr;
    QListWidget* historyList_ = nullptr;
    QLineEdit* axisTitle_ = nullptr;
    // Enables the add and remove buttons by the lists' selections.
    std::function<void()> refreshButtons_;
};

} // namespace graphs

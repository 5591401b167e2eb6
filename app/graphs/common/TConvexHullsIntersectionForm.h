// "Convex Hulls Intersection": which group hulls hold each row, the rows
// inside all of the chosen hulls, and saving either as a comma-separated
// file. Serves the ordination graph and the scatterplot window; the caller
// passes the membership worked out at its current scale.
#pragma once

#include "graphs/common/core/HullMembership.h"
#include "help/core/HelpTopics.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace tavrel::app {
struct AppFolders;
}

namespace graphs {

class TConvexHullsIntersectionForm : public QDialog {
    Q_OBJECT
  public:
    // The save dialog starts in the default folder of `folders` and sets its
    // last folder.
    TConvexHullsIntersectionForm(HullMembershipTable table, HullMembershipNames names,
                                 tavrel::app::AppFolders& folders, QWidget* parent = nullptr);

    void CSVButtonClick();
    // Writes the file; false (after saying so) when nothing was written.
    bool SaveAsCSV(const QString& fileName);
    const std::vector<char>& Inside() const { return inside_; }

  private:
    std::vector<int> selected() const;
    HullMembershipTable table_;
    HullMembershipNames names_;
    tavrel::app::AppFolders& folders_;
    help::Topic helpTopic_ = help::ConvexHullsIntersection;
    std::vector<char> inside_;
    QListWidget* groups_;
    QLineEdit* membership_;
};

} // namespace graphs

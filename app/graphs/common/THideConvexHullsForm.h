// "Hide Convex Hulls": the groups whose hulls are not drawn.
#pragma once

#include <QDialog>
#include "help/core/HelpTopics.h"

class QListWidget;

namespace graphs {

struct GroupCodingState;

class THideConvexHullsForm : public QDialog {
    Q_OBJECT
  public:
    explicit THideConvexHullsForm(GroupCodingState& coding, QWidget* parent = nullptr);

    QListWidget* HideConvexHullsListBox = nullptr;
    help::Topic helpTopic = help::HideConvexHulls;

    // One entry per group in legend order: its legend name and category number.
    void addCategory(const QString& text, int category);
    void Button4Click(); // "Clear"

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    GroupCodingState& coding_;
};

} // namespace graphs

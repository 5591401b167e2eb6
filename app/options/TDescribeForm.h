// The result-title dialog, the last question before a run: the title the
// modules print in the result file and the graphs show, chosen from the
// titles used before while the program runs (the editable drop-down list
// "DescriptionComboBox").
#pragma once

#include "base/core/RecentFileList.h"

#include <QDialog>

namespace tavrel::app {
class OptionValues;
}

class QComboBox;

class TDescribeForm : public QDialog {
    Q_OBJECT
  public:
    // Puts the current title at the top of `history` and offers the history.
    TDescribeForm(tavrel::app::OptionValues& options, const QString& caption,
                  tavrel::app::RecentList& history, QWidget* parent = nullptr);

    void accept() override;

  private:
    tavrel::app::RecentList& history_;
    QComboBox* titles_;

  private:
    tavrel::app::OptionValues& options_;
};

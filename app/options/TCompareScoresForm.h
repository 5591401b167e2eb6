// "Compare Scores Setup": two ordination graph files, each chosen from its
// recent list or by Browse and shown as text with its number of rows, and
// how many axes of each take part in the comparison.
#pragma once

#include "options/OptionsDialog.h"

#include <string>

class QPlainTextEdit;

class TCompareScoresForm : public OptionsDialog {
    Q_OBJECT
  public:
    explicit TCompareScoresForm(tavrel::app::OptionValues& options, AnalysisCommandsHost& host,
                                QWidget* parent = nullptr);

    // Point and axis counts read from each side's file (0 when unread).
    long Points(int side) const { return points_[side]; }
    int AxisCount(int side) const { return axes_[side]; }

  protected:
    bool ChecksPass() override;

  private:
    // The controls of one graph file and the option item naming it.
    struct Side {
        FileChoice* choice = nullptr;
        QLineEdit* axes = nullptr;
        QLabel* rows = nullptr;
        QPlainTextEdit* text = nullptr;
        std::string* item = nullptr;
    };
    Side side(int index);
    void LoadSide(int index, const std::string& path);
    bool AxesAccepted(int index);

    Side sides_[2];
    long points_[2] = {0, 0};
    int axes_[2] = {0, 0};
};

// The "Range" dialog of the graph windows: for each axis the data range
// with its automatic tick interval, and the plot range and tick interval
// the user types; the range method and the three tick options. The window
// fills the rows and reads the results after OK; the rules live in
// AxisRangeModel. The species-area curves window uses it now; the
// scatterplot, distributions and box plot windows are meant to as well.
#pragma once

#include "graphs/common/core/AxisRangeModel.h"
#include "help/core/HelpTopics.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QTableWidget;

class RadioGroup;

namespace graphs {

class AxisRangeDialog : public QDialog {
    Q_OBJECT
  public:
    struct TickOptions {
        bool TickMarks = true;
        bool TickLabels = true;
        bool LabelEveryOtherTick = true;
    };

    // rows: one per axis, their plot range the one in force (the caller
    // puts the data range there when its user range is off).
    AxisRangeDialog(std::vector<AxisRangeRow> rows, bool userRange, TickOptions ticks, help::Topic helpTopic,
                    QWidget* parent = nullptr);

    // After OK: the rows with the plot range typed and, when both tick
    // boxes were checked, the intervals and decimals; the range method and
    // the tick options.
    const std::vector<AxisRangeRow>& Rows() const { return rows_; }
    bool UserRange() const { return userRangeChosen_; }
    TickOptions Ticks() const { return ticks_; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void GetTickIntervals();
    void TickMarksCheckBoxClick();
    void RangeMethodRadioGroupClick();
    void setCell(int row, int column, const QString& text, bool editable);
    QString cellText(int row, int column) const;

    std::vector<AxisRangeRow> rows_;
    TickOptions ticks_;
    bool userRangeChosen_ = false;
    help::Topic helpTopic_;
    bool filling_ = false; // re-entrancy guard while the dialog writes cells
    QTableWidget* grid_;
    QCheckBox* tickMarks_;
    QCheckBox* tickLabels_;
    QCheckBox* everyOtherTick_;
    RadioGroup* rangeMethod_;
};

} // namespace graphs

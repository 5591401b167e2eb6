/*
 * Runs a grid with one row per axis, read-only in columns 0 to 3 and editable in the plot columns
 * 4 to 6, beside the range method and the tick options. Editing a plot cell selects the user's
 * range, while choosing the automatic method copies the data range back over the plot cells. A
 * change of method or of a tick box rewrites the interval columns. These handlers write to cells
 * and controls that signal back, so filling_ is raised around such writes. rows_ and ticks_ change
 * only when done() accepts the cells, but userRangeChosen_ follows the user at once.
 */
#include "graphs/common/AxisRangeDialog.h"

#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/DialogButtons.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace {

constexpr int kRowHeight = 24;

// Plot cells take only what a number can hold: digits, signs, exponent
// letters and the decimal separator.
class NumericDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class picks the editor; a line edit gets the decimal entry rules, and an editor of
    // another kind is passed on unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            tavrel::app::SetDecimalEntry(edit);
        return w;
    }
};

} // namespace

AxisRangeDialog::AxisRangeDialog(std::vector<AxisRangeRow> rows, bool userRange, TickOptions ticks,
                                 help::Topic helpTopic, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), ticks_(ticks), helpTopic_(helpTopic) {
    setWindowTitle(QStringLiteral("Range"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    const char sep = tavrel::app::LocaleDecimalSeparator();
    userRangeChosen_ = userRange;

    grid_ = NewControl<QTableWidget>(this, "RangeStringGrid", static_cast<int>(rows_.size()), 7);
    grid_->setItemDelegate(new NumericDelegate(grid_));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Axes"), QStringLiteral("Minimum"),
                                      QStringLiteral("Maximum"), QStringLiteral("Interval"),
                                      QStringLiteral("Minimum"), QStringLiteral("Maximum"),
                                      QStringLiteral("Interval")});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // With all triggers on, a cell opens for editing as soon as it becomes current; the read-only
    // columns are kept shut by their item flags.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    filling_ = true;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const AxisRangeRow& row = rows_[static_cast<std::size_t>(r)];
        setCell(r, 0, platform::fromFileText(row.title), false);
        setCell(r, 1, platform::fromFileText(generalText(row.dataMinimum, sep)), false);
        setCell(r, 2, platform::fromFileText(generalText(row.dataMaximum, sep)), false);
        // Interval cells start empty but must exist, because GetTickIntervals writes through their
        // items without a null test.
        setCell(r, 3, QString(), false);
        setCell(r, 4, platform::fromFileText(generalText(row.plotMinimum, sep)), true);
        setCell(r, 5, platform::fromFileText(generalText(row.plotMaximum, sep)), true);
        setCell(r, 6, QString(), true);
    }
    filling_ = false;
    // Every column at least as wide as its widest text plus 20 pixels.
    grid_->resizeColumnsToContents();
    // Ten pixels of slack plus the columns: with all seven at the 76 pixel minimum the grid asks
    // for 10 + 532 = 542.
    int width = 10;
    for (int c = 0; c < 7; ++c) {
        grid_->setColumnWidth(c, std::max(76, grid_->columnWidth(c) + 20));
        width += grid_->columnWidth(c);
    }
    grid_->setMinimumWidth(width);
    // The extra row leaves room for the header: three axes give 24 * 4 + 8 = 104 pixels.
    grid_->setFixedHeight(kRowHeight * (static_cast<int>(rows_.size()) + 1) + 8);
    // Connected after the first fill, so those writes do not count as typing. The handler uses
    // rangeMethod_, which is created further down; no cell may change before then.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Typing a plot value chooses the user's range.
        if (filling_ || item->column() < 4)
            return;
        userRangeChosen_ = true;
        // The guard keeps the radio group's signal from running RangeMethodRadioGroupClick, whose
        // interval refresh would overwrite an interval the user has just typed in column 6.
        filling_ = true;
        rangeMethod_->setIndex(1);
        filling_ = false;
    });

    auto* heads = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Data Range"), this);
    auto* label2 = new QLabel(QStringLiteral("Plot Range"), this);
    label1->setAlignment(Qt::AlignCenter);
    label2->setAlignment(Qt::AlignCenter);
    heads->addWidget(label1);
    heads->addWidget(label2);

    tickMarks_ = NewControl<QCheckBox>(this, "TickMarksCheckBox", QStringLiteral("Tick marks"));
    tickLabels_ = NewControl<QCheckBox>(this, "TickLabelsCheckBox", QStringLiteral("Tick labels"));
    everyOtherTick_ =
        NewControl<QCheckBox>(this, "LabelEveryOtherTickCheckBox", QStringLiteral("Label every other tick"));
    tickMarks_->setChecked(ticks_.TickMarks);
    tickLabels_->setChecked(ticks_.TickLabels);
    everyOtherTick_->setChecked(ticks_.LabelEveryOtherTick);
    // clicked comes from the user's action and not from setChecked, so the initial states set
    // above start no handler.
    connect(tickMarks_, &QCheckBox::clicked, this, [this] { TickMarksCheckBoxClick(); });
    connect(tickLabels_, &QCheckBox::clicked, this, [this] { TickMarksCheckBoxClick(); });
    rangeMethod_ = NewControl<RadioGroup>(
        this, "RangeMethodRadioGroup", QStringLiteral("Range Method"),
        QStringList{QStringLiteral("Auto Data Range"), QStringLiteral("Your Specifed Plot Range")});
    connect(rangeMethod_, &RadioGroup::indexChanged, this, [this] {
        if (!filling_)
            RangeMethodRadioGroupClick();
    });

    auto* ticksBox = new QVBoxLayout;
    ticksBox->addWidget(tickMarks_);
    ticksBox->addWidget(tickLabels_);
    ticksBox->addWidget(everyOtherTick_);
    auto* lower = new QHBoxLayout;
    lower->addLayout(ticksBox);
    lower->addWidget(rangeMethod_);
    const OkCancelHelpRow buttons = makeOkCancelHelpRow(*this, helpTopic_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heads);
    layout->addWidget(grid_);
    layout->addLayout(lower);
    layout->addLayout(buttons.layout);
    // The dialog keeps the size its layout asks for, so the grid's width and height set above
    // largely decide it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TickMarksCheckBoxClick();
    // The index is set under the guard and the handler then called directly, so it runs exactly
    // once whether or not the index changed. For the automatic method that call also puts the data
    // range into the plot cells.
    filling_ = true;
    rangeMethod_->setIndex(userRangeChosen_ ? 1 : 0);
    filling_ = false;
    RangeMethodRadioGroupClick();
}

// The grid takes ownership of the new item and deletes the one it replaces.
void AxisRangeDialog::setCell(int row, int column, const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, column, item);
}

QString AxisRangeDialog::cellText(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item ? item->text() : QString();
}

// Starts the user in the first axis's plot minimum, the first editable cell.
void AxisRangeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    grid_->setCurrentCell(0, 4);
    grid_->setFocus();
}

// Without tick marks the other two boxes are greyed but keep their check state, so it returns when
// the marks are switched on again.
void AxisRangeDialog::TickMarksCheckBoxClick() {
    const bool marks = tickMarks_->isChecked();
    tickLabels_->setEnabled(marks);
    everyOtherTick_->setEnabled(marks);
    GetTickIntervals();
}

// Fills the automatic interval in column 3 and the interval in force in column 6, both blank
// unless marks and labels are checked. Column 6 is rebuilt from rows_, so text typed there since
// the dialog opened is replaced.
void AxisRangeDialog::GetTickIntervals() {
    const char sep = tavrel::app::LocaleDecimalSeparator();
    const bool used = tickMarks_->isChecked() && tickLabels_->isChecked();
    // Put back at the end rather than cleared, so a caller that has already raised the guard keeps
    // it.
    const bool wasFilling = filling_;
    filling_ = true;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const AxisRangeRow& row = rows_[static_cast<std::size_t>(r)];
        QString automatic, shown;
        float interval = 0;
        // A range the tick table cannot serve shows an empty cell.
        if (used && automaticInterval(row.intervalMinimum, row.intervalMaximum, interval))
            automatic = platform::fromFileText(generalText(interval, sep));
        // A stored interval of 0 means the user has set none: with the user's range chosen, 0
        // shows the automatic interval and 0.5 shows 0.5.
        if (used)
            shown = userRangeChosen_ && row.userInterval != 0
                        ? platform::fromFileText(generalText(row.userInterval, sep))
                        : automatic;
        grid_->item(r, 3)->setText(automatic);
        grid_->item(r, 6)->setText(shown);
    }
    filling_ = wasFilling;
}

void AxisRangeDialog::RangeMethodRadioGroupClick() {
    if (rangeMethod_->index() == 1) {
        userRangeChosen_ = true;
    } else {
        // Unguarded, the writes to columns 4 and 5 would look like typing and switch the choice
        // straight back to the user's range.
        filling_ = true;
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
            grid_->item(r, 4)->setText(cellText(r, 1));
            grid_->item(r, 5)->setText(cellText(r, 2));
        }
        filling_ = false;
        userRangeChosen_ = false;
    }
    GetTickIntervals();
}

// Any result but acceptance closes at once and leaves rows_ and ticks_ as they were. commitData is
// a protected slot of the view, hence the call by name; the direct connection completes it before
// the cells are read.
void AxisRangeDialog::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    // A cell still being edited counts with its typed text.
    if (QWidget* editor = QApplication::focusWidget(); editor && editor->parentWidget() == grid_->viewport())
        QMetaObject::invokeMethod(grid_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    const bool used = tickMarks_->isChecked() && tickLabels_->isChecked();
    std::vector<AxisRangeCells> cells;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        cells.push_back({platform::toFileText(cellText(r, 4)), platform::toFileText(cellText(r, 5)),
                         platform::toFileText(cellText(r, 6))});
    std::vector<AxisRangeResult> out;
    const AxisRangeVerdict v =
        checkAxisRange(cells, used, userRangeChosen_, tavrel::app::LocaleDecimalSeparator(), out);
    // A refused entry returns without reaching QDialog::done, so the dialog stays open with the
    // typed text and nothing is stored.
    if (v.kind != AxisRangeVerdict::Ok) {
        if (v.kind == AxisRangeVerdict::IntervalOutOfRange)
            tavrel::app::CheckRealEdit(cellText(v.row, 6), false, v.low, v.high);
        else
            platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(v.message));
        // A minimum not below its maximum concerns two cells, so the current cell is left alone;
        // the other verdicts lead to the cell at fault.
        if (v.kind != AxisRangeVerdict::MinimumNotBelowMaximum) {
            grid_->setCurrentCell(v.row, v.column);
            grid_->setFocus();
        }
        return;
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        rows_[r].plotMinimum = out[r].minimum;
        rows_[r].plotMaximum = out[r].maximum;
        // With either tick box off the intervals were not in use, and the rows keep their earlier
        // interval and decimals.
        if (used) {
            rows_[r].userInterval = out[r].interval;
            rows_[r].userDecimals = out[r].decimals;
        }
    }
    ticks_.TickMarks = tickMarks_->isChecked();
    ticks_.TickLabels = tickLabels_->isChecked();
    ticks_.LabelEveryOtherTick = everyOtherTick_->isChecked();
    QDialog::done(result);
}

} // namespace graphs

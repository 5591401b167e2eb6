/*
 * Asks how to draw a random sample of rows and writes the answers to RandomSampleOptions. The
 * constructor loads the held options, and stratified sampling is offered only when the second
 * matrix has a window, since its columns supply the strata. One rule, maximumRows(), limits both
 * row entries and depends on the replacement box. The sample type enables the matching controls,
 * and ChecksPass uses that enabled state to decide which entries to test. Store also records the
 * stratification column's index for the command to read.
 */
#include "options/core/OptionValues.h"

#include "modify/TRandomSampleForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "matrix/core/TChildParams.h"
#include "modify/ModifyDialogParts.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace tavrel::app;

namespace {

// A held count shown only when it is a whole number from 1 to `maximum`.
QString shownCount(const std::string& held, int maximum) {
    // The whole trimmed text must read as a number. With a maximum of 19, "12" is shown, while
    // "12.5", "0" and "20" give an empty entry.
    double v = 0.0;
    if (!ParseWholeReal(Trim(held), v) || v != static_cast<long long>(v) || v < 1 || v > maximum)
        return QString();
    return platform::fromFileText(Trim(held));
}

} // namespace

TRandomSampleForm::TRandomSampleForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                     QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Random Sample"), help::RandomSample, DefaultsKind::None, options,
                         table, parent) {
    const OptionValues& ov = options_;
    const TRandomSampleOptions& o = ov.RandomSampleOptions;
    // Option 3 has no slot number of its own here and samples the main matrix; the other values
    // serve directly as the slot.
    const int sampled = ov.MatrixOption == 3 ? static_cast<int>(MainSlot) : ov.MatrixOption;
    rows_ = static_cast<int>(table_.record(sampled).rowNames.size());
    const TChildParams& second = table_.record(SecondSlot);
    const bool secondOpen = second.window != nullptr;

    sample_ = NewControl<RadioGroup>(this, "SampleRadioGroup", QStringLiteral("Random Sample"),
                                     QStringList{QStringLiteral("Simple"), QStringLiteral("Stratified")});
    replacement_ =
        NewControl<QCheckBox>(this, "ReplacementCheckBox", QStringLiteral("Sampling with replacement"));
    // The box must be set before simpleRows_ is filled, because maximumRows() reads both it and
    // rows_.
    replacement_->setChecked(o.SampleReplacement == 1);
    auto* simpleLabel = NewControl<QLabel>(this, "RowsSimpleLabel", QStringLiteral("Rows"));
    simpleRows_ = modify::DigitEdit(shownCount(o.RowsSimple, maximumRows()), 8, this);
    simpleRows_->setObjectName(QStringLiteral("RowsSimpleEdit"));
    auto* stratifiedLabel =
        NewControl<QLabel>(this, "RowsStratifiedLabel", QStringLiteral("Rows in each group"));
    // Starts empty and is filled further down only if the second matrix is open.
    stratifiedRows_ = modify::DigitEdit(QString(), 8, this);
    stratifiedRows_->setObjectName(QStringLiteral("RowsStratifiedEdit"));
    auto* strataLabel =
        NewControl<QLabel>(this, "StratificationLabel", QStringLiteral("Stratification Variable"));
    strata_ = NewControl<QListWidget>(this, "StratificationListBox");
    body()->addWidget(sample_);
    body()->addWidget(new QLabel(QStringLiteral("Rows to Keep"), this));
    for (QWidget* w : std::initializer_list<QWidget*>{simpleLabel, simpleRows_, stratifiedLabel,
                                                      stratifiedRows_, strataLabel, strata_, replacement_})
        body()->addWidget(w);
    if (secondOpen) {
        const int secondRows = static_cast<int>(second.rowNames.size());
        stratifiedRows_->setText(shownCount(o.RowsStatified, secondRows - 1));
        sample_->setIndex(o.SimpleOrStratified);
        for (std::size_t j = 0; j < second.columnNames.size(); ++j) {
            auto* item =
                new QListWidgetItem(platform::fromFileText(second.columnNames[j]).trimmed(), strata_);
            // The type list may be shorter than the name list; a column beyond its end is coloured
            // with an empty type.
            modify::ColourByType(item, j < second.columnTypes.size() ? second.columnTypes[j] : std::string());
            // Both sides are trimmed, so padding around a name does not stop the held variable
            // from being found. If several columns share the name, the last one ends up current.
            if (item->text() == platform::fromFileText(o.StratificationVariable).trimmed())
                strata_->setCurrentItem(item);
        }
    } else {
        // Without a second matrix there are no strata, so the type is held at simple whatever the
        // options say.
        sample_->setIndex(0);
        sample_->setEnabled(false);
        strataLabel->hide();
        strata_->hide();
    }
    // The rows of a simple sample, or the rows in each group and the
    // variable of a stratified one.
    const auto enable = [=, this] {
        // Any index but 1 counts as simple, in line with Store, which turns a negative index into
        // 0. The labels are captured by value because this runs long after the constructor's
        // locals are gone.
        const bool simple = sample_->index() != 1;
        for (QWidget* w : std::initializer_list<QWidget*>{simpleRows_, simpleLabel})
            w->setEnabled(simple);
        for (QWidget* w :
             std::initializer_list<QWidget*>{stratifiedRows_, stratifiedLabel, strata_, strataLabel})
            w->setEnabled(!simple);
    };
    connect(sample_, &RadioGroup::indexChanged, this, enable);
    // The index was set before the connection was made, so the first state has to be applied by
    // hand.
    enable();
}

int TRandomSampleForm::maximumRows() const {
    // Without replacement at least one row must be left out: 20 rows allow 19, or 20 with
    // replacement. The box is read at each call, so a change to it counts at the next check.
    return replacement_->isChecked() ? rows_ : rows_ - 1;
}

bool TRandomSampleForm::ChecksPass() {
    // Only the entry of the chosen sample type is enabled, so text left in the other one cannot
    // block OK.
    for (QLineEdit* edit : {simpleRows_, stratifiedRows_})
        if (edit->isEnabled() && !CheckIntegerEdit(edit->text(), 1, maximumRows(), false))
            return Refuse(edit);
    // A hidden list means there is no second matrix to choose from, so a selection is required
    // only while the list is visible.
    if (sample_->index() == 1 && strata_->isVisible() && strata_->selectedItems().isEmpty())
        return RefuseNothingSelected(strata_);
    return true;
}

void TRandomSampleForm::Store() {
    TRandomSampleOptions& o = options_.RandomSampleOptions;
    QListWidgetItem* selected =
        strata_->selectedItems().isEmpty() ? nullptr : strata_->selectedItems().first();
    // Items were added in column order, one for each column, so the list row is also the column
    // index in the second matrix. Sorting or filtering the list would break this.
    stratificationColumn_ = selected ? strata_->row(selected) : -1;
    o.SimpleOrStratified = static_cast<std::uint16_t>(std::max(sample_->index(), 0));
    o.RowsSimple = platform::toFileText(simpleRows_->text());
    o.RowsStatified = platform::toFileText(stratifiedRows_->text());
    // A simple sample leaves the previously held variable in place, to be preselected the next
    // time.
    if (o.SimpleOrStratified == 1 && selected)
        o.StratificationVariable = platform::toFileText(selected->text(), 12);
    o.SampleReplacement = replacement_->isChecked() ? 1 : 0;
}

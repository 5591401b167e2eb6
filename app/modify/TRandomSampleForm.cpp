#include "options/core/OptionValues.h"

#include "modify/TRandomSampleForm.h"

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
    const int sampled = ov.MatrixOption == 3 ? static_cast<int>(MainSlot) : ov.MatrixOption;
    rows_ = static_cast<int>(table_.record(sampled).rowNames.size());
    const TChildParams& second = table_.record(SecondSlot);
    secondOpen_ = second.window != nullptr;

    SampleRadioGroup = new RadioGroup(QStringLiteral("Random Sample"),
                                      {QStringLiteral("Simple"), QStringLiteral("Stratified")}, this);
    ReplacementCheckBox = new QCheckBox(QStringLiteral("Sampling with replacement"), this);
    ReplacementCheckBox->setChecked(o.SampleReplacement == 1);
    RowsSimpleLabel = new QLabel(QStringLiteral("Rows"), this);
    RowsSimpleEdit = modify::DigitEdit(shownCount(o.RowsSimple, MaximumRows()), 8, this);
    RowsStratifiedLabel = new QLabel(QStringLiteral("Rows in each group"), this);
    RowsStratifiedEdit = modify::DigitEdit(QString(), 8, this);
    StratificationLabel = new QLabel(QStringLiteral("Stratification Variable"), this);
    StratificationListBox = new QListWidget(this);
    body()->addWidget(SampleRadioGroup);
    body()->addWidget(new QLabel(QStringLiteral("Rows to Keep"), this));
    for (QWidget* w :
         {static_cast<QWidget*>(RowsSimpleLabel), static_cast<QWidget*>(RowsSimpleEdit),
          static_cast<QWidget*>(RowsStratifiedLabel), static_cast<QWidget*>(RowsStratifiedEdit),
          static_cast<QWidget*>(StratificationLabel), static_cast<QWidget*>(StratificationListBox),
          static_cast<QWidget*>(ReplacementCheckBox)})
        body()->addWidget(w);
    if (secondOpen_) {
        const int secondRows = static_cast<int>(second.rowNames.size());
        RowsStratifiedEdit->setText(shownCount(o.RowsStatified, secondRows - 1));
        SampleRadioGroup->setIndex(o.SimpleOrStratified);
        for (std::size_t j = 0; j < second.columnNames.size(); ++j) {
            auto* item = new QListWidgetItem(platform::fromFileText(second.columnNames[j]).trimmed(),
                                             StratificationListBox);
            modify::ColourByType(item, j < second.columnTypes.size() ? second.columnTypes[j] : std::string());
            if (item->text() == platform::fromFileText(o.StratificationVariable).trimmed())
                StratificationListBox->setCurrentItem(item);
        }
    } else {
        SampleRadioGroup->setIndex(0);
        SampleRadioGroup->setEnabled(false);
        StratificationLabel->hide();
        StratificationListBox->hide();
    }
    connect(SampleRadioGroup, &RadioGroup::indexChanged, this, [this] { updateEnabling(); });
    updateEnabling();
}

int TRandomSampleForm::MaximumRows() const {
    return ReplacementCheckBox->isChecked() ? rows_ : rows_ - 1;
}

void TRandomSampleForm::updateEnabling() {
    const bool simple = SampleRadioGroup->index() != 1;
    RowsSimpleEdit->setEnabled(simple);
    RowsSimpleLabel->setEnabled(simple);
    RowsStratifiedEdit->setEnabled(!simple);
    RowsStratifiedLabel->setEnabled(!simple);
    StratificationListBox->setEnabled(!simple);
    StratificationLabel->setEnabled(!simple);
}

bool TRandomSampleForm::ChecksPass() {
    for (QLineEdit* edit : {RowsSimpleEdit, RowsStratifiedEdit})
        if (edit->isEnabled() && !CheckIntegerEdit(edit->text(), 1, MaximumRows(), false))
            return Refuse(edit);
    if (SampleRadioGroup->index() == 1 && StratificationListBox->isVisible() &&
        StratificationListBox->selectedItems().isEmpty())
        return RefuseNothingSelected(StratificationListBox);
    return true;
}

void TRandomSampleForm::Store() {
    TRandomSampleOptions& o = options_.RandomSampleOptions;
    QListWidgetItem* selected = StratificationListBox->selectedItems().isEmpty()
                                    ? nullptr
                                    : StratificationListBox->selectedItems().first();
    GroupingVarColumn = selected ? StratificationListBox->row(selected) : -1;
    o.SimpleOrStratified = static_cast<std::uint16_t>(std::max(SampleRadioGroup->index(), 0));
    o.RowsSimple = platform::toFileText(RowsSimpleEdit->text());
    o.RowsStatified = platform::toFileText(RowsStratifiedEdit->text());
    if (o.SimpleOrStratified == 1 && selected)
        o.StratificationVariable = platform::toFileText(selected->text(), 12);
    o.SampleReplacement = ReplacementCheckBox->isChecked() ? 1 : 0;
}

// Outlier analysis set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TOutliersForm.h"

#include "base/EntryEdits.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace tavrel::app;

TOutliersForm::TOutliersForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             char decimalSeparator, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Outlier Analysis"), help::OutlierAnalysis, options, table,
                        options.DefaultOutlierOptions, parent) {
    const TChildParams& main = table_.record(MainSlot);
    OptionRadioGroup =
        new RadioGroup(QStringLiteral("Outlier Analysis"),
                       {QStringLiteral("Rows:      ") + platform::fromFileText(main.rowEntity),
                        QStringLiteral("Columns: ") + platform::fromFileText(main.columnEntity)},
                       this);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    OutlierRadioGroup = new RadioGroup(QStringLiteral("Outlier"),
                                       {QStringLiteral("Graph frequency distribution"),
                                        QStringLiteral("Write list of outliers"),
                                        QStringLiteral("Write ranked list"), QStringLiteral("All the above")},
                                       this);
    CutoffEdit = new QLineEdit(this);
    CutoffEdit->setMaxLength(8);
    SetRealFilter(CutoffEdit, decimalSeparator);
    auto* columns = new QHBoxLayout;
    auto* right = new QVBoxLayout;
    right->addWidget(OptionRadioGroup);
    right->addWidget(OutlierRadioGroup);
    auto* cutoff = new QHBoxLayout;
    cutoff->addWidget(new QLabel(QStringLiteral("Cutoff ="), this));
    cutoff->addWidget(CutoffEdit);
    cutoff->addWidget(new QLabel(QStringLiteral("s.d.'s to flag outliers"), this));
    right->addLayout(cutoff);
    columns->addWidget(DistanceRadioGroup);
    columns->addLayout(right);
    body()->addLayout(columns);
    LoadChoices(options_.OutlierOptions);
    FitToScreen();
}

void TOutliersForm::LoadChoices(const TOutlierOptions& v) {
    OptionRadioGroup->setIndex(v.OutliersOption);
    DistanceRadioGroup->setIndex(v.OutlierDistance);
    OutlierRadioGroup->setIndex(v.Outlier);
    CutoffEdit->setText(platform::fromFileText(v.Cutoff));
}

bool TOutliersForm::ChecksPass() {
    if (!CheckRealEdit(CutoffEdit->text(), false, 0.001f, 100.0f))
        return Refuse(CutoffEdit);
    return true;
}

void TOutliersForm::Store() {
    TOutlierOptions& v = options_.OutlierOptions;
    v.OutliersOption = static_cast<std::uint16_t>(std::max(OptionRadioGroup->index(), 0));
    v.OutlierDistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
    v.Outlier = static_cast<std::uint16_t>(std::max(OutlierRadioGroup->index(), 0));
    v.Cutoff = platform::toFileText(CutoffEdit->text(), 8);
}

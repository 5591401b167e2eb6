// Outlier analysis set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TOutliersForm.h"

#include "base/DialogControls.h"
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

// Offers the choices for an outlier analysis and keeps them in OutlierOptions. The constructor
// lays out the controls, binds each one to its field and then loads the stored values through
// those bindings. ChecksPass tests only the cutoff, the one value that is typed, and Store writes
// all bound fields back together.
TOutliersForm::TOutliersForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             char decimalSeparator, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Outlier Analysis"), help::OutlierAnalysis, options, table,
                        options.DefaultOutlierOptions, parent) {
    const TChildParams& main = table_.record(MainSlot);
    // The captions carry the main matrix's own names for its rows and columns, converted from file
    // text.
    auto* rowsColumns = NewControl<RadioGroup>(
        this, "OptionRadioGroup", QStringLiteral("Outlier Analysis"),
        QStringList{QStringLiteral("Rows:      ") + platform::fromFileText(main.rowEntity),
                    QStringLiteral("Columns: ") + platform::fromFileText(main.columnEntity)});
    auto* distance = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                            DistanceMeasureNames());
    auto* report = NewControl<RadioGroup>(
        this, "OutlierRadioGroup", QStringLiteral("Outlier"),
        QStringList{QStringLiteral("Graph frequency distribution"), QStringLiteral("Write list of outliers"),
                    QStringLiteral("Write ranked list"), QStringLiteral("All the above")});
    cutoff_ = NewControl<QLineEdit>(this, "CutoffEdit");
    cutoff_->setMaxLength(8);
    // The decimal separator comes from the caller, so the box follows the program's setting.
    SetRealFilter(cutoff_, decimalSeparator);
    auto* columns = new QHBoxLayout;
    auto* right = new QVBoxLayout;
    right->addWidget(rowsColumns);
    right->addWidget(report);
    auto* cutoff = new QHBoxLayout;
    cutoff->addWidget(new QLabel(QStringLiteral("Cutoff ="), this));
    cutoff->addWidget(cutoff_);
    cutoff->addWidget(new QLabel(QStringLiteral("s.d.'s to flag outliers"), this));
    right->addLayout(cutoff);
    columns->addWidget(distance);
    columns->addLayout(right);
    body()->addLayout(columns);

    fields_.choice(rowsColumns, &TOutlierOptions::OutliersOption);
    fields_.choice(distance, &TOutlierOptions::OutlierDistance);
    fields_.choice(report, &TOutlierOptions::Outlier);
    // The cutoff is kept as typed.
    fields_.typedText(cutoff_, &TOutlierOptions::Cutoff, 8);
    // The bindings must all be in place by now, since loading reaches only the controls that are
    // bound.
    LoadChoices(options_.OutlierOptions);
    FitToScreen();
}

bool TOutliersForm::ChecksPass() {
    // The lower limit of 0.001 shuts out zero and negative cutoffs: 0 is refused, while 2 passes.
    if (!CheckRealEdit(cutoff_->text(), false, 0.001f, 100.0f))
        return Refuse(cutoff_);
    return true;
}

void TOutliersForm::Store() {
    // Nothing is tested here; the values are taken as the controls hold them.
    fields_.store(options_.OutlierOptions);
}

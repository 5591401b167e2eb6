#include "options/core/OptionValues.h"

#include "modify/TTraitsMultiplyTypeForm.h"

#include "base/core/EntryChecks.h"
#include "matrix/core/TChildParams.h"
#include "modify/ModifyDialogParts.h"
#include "modify/core/ModifyMessages.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

using namespace tavrel::app;

namespace {

using modify::MatrixSizeText;
using modify::TrimmedText;

} // namespace

TTraitsMultiplyTypeForm::TTraitsMultiplyTypeForm(tavrel::app::OptionValues& options,
                                                 tavrel::app::SlotTable& table, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Calculate SU x Traits Matrix"), help::SuByTraits,
                         DefaultsKind::Single, options, table, parent) {
    const TChildParams& a = table_.record(MainSlot);
    const TChildParams& s = table_.record(TraitsSlot);
    MainLabel = new QLabel(QStringLiteral("Main:  A = ") + MatrixSizeText(a), this);
    TraitsLabel = new QLabel(QStringLiteral("Traits: S = ") + MatrixSizeText(s), this);
    ColsLabel1 = new QLabel(QStringLiteral("Resulting matrix = AS = ") + TrimmedText(a.rowEntity) +
                                QStringLiteral(" x ") + TrimmedText(s.columnEntity),
                            this);
    CalculationTypeRadioGroup =
        new RadioGroup(QStringLiteral("Calculation Type"),
                       {QStringLiteral("Weighted averages"), QStringLiteral("Trait totals")}, this);
    StandardizeRadioGroup = new RadioGroup(QStringLiteral("First Standardize Traits By"),
                                           {QStringLiteral("None"), QStringLiteral("0 - 1 (min to max)"),
                                            QStringLiteral("mean = 0, standard deviation = 1")},
                                           this);
    OutputMatrixRadioGroup =
        new RadioGroup(QStringLiteral("Output Matrix"),
                       {QStringLiteral("Augment second matrix"), QStringLiteral("New second matrix"),
                        QStringLiteral("New main matrix")},
                       this);
    for (QWidget* w :
         {static_cast<QWidget*>(MainLabel), static_cast<QWidget*>(TraitsLabel),
          static_cast<QWidget*>(ColsLabel1), static_cast<QWidget*>(CalculationTypeRadioGroup),
          static_cast<QWidget*>(StandardizeRadioGroup), static_cast<QWidget*>(OutputMatrixRadioGroup)})
        body()->addWidget(w);
    const TTraitsMultiplyOptions& o = options_.TraitsMultiplyOptions;
    CalculationTypeRadioGroup->setIndex(o.TraitsCalculationType);
    StandardizeRadioGroup->setIndex(o.TraitsStandardizeBy);
    OutputMatrixRadioGroup->setIndex(o.MultiplyTraitsOutputMatrix);
    if (!table_.record(SecondSlot).window) {
        OutputMatrixRadioGroup->findChildren<QAbstractButton*>().at(0)->setEnabled(false);
        OutputMatrixRadioGroup->setIndex(1);
    }
}

void TTraitsMultiplyTypeForm::LoadDefaults() {
    const TTraitsMultiplyOptions& d = options_.DefaultTraitsMultiplyOptions;
    CalculationTypeRadioGroup->setIndex(d.TraitsCalculationType);
    StandardizeRadioGroup->setIndex(d.TraitsStandardizeBy);
    OutputMatrixRadioGroup->setIndex(d.MultiplyTraitsOutputMatrix);
}

bool TTraitsMultiplyTypeForm::ChecksPass() {
    if (OutputMatrixRadioGroup->index() != 0)
        return true;
    const TChildParams& a = table_.record(MainSlot);
    const TChildParams& e = table_.record(SecondSlot);
    std::string message;
    if (a.rowNames.size() != e.rowNames.size())
        message = AugmentRowCountText(a.rowNames.size(), e.rowNames.size());
    else
        message = RowNameMismatchText(Trim(a.rowEntity), a.rowNames, a.name, e.rowNames, e.name);
    if (message.empty())
        return true;
    platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(message));
    return Refuse(OutputMatrixRadioGroup);
}

void TTraitsMultiplyTypeForm::Store() {
    TTraitsMultiplyOptions& o = options_.TraitsMultiplyOptions;
    o.TraitsCalculationType = static_cast<std::uint16_t>(std::max(CalculationTypeRadioGroup->index(), 0));
    o.TraitsStandardizeBy = static_cast<std::uint16_t>(std::max(StandardizeRadioGroup->index(), 0));
    o.MultiplyTraitsOutputMatrix = static_cast<std::uint16_t>(std::max(OutputMatrixRadioGroup->index(), 0));
}

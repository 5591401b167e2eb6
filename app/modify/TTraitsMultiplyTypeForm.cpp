/*
 * Sets up the product of the main matrix A and the traits matrix S. The constructor shows the
 * sizes, ties three radio groups to fields of the option record through fields_, and then loads
 * the held choices. Augmenting the second matrix is the one output with conditions: it needs that
 * matrix open, and ChecksPass requires its rows to match those of the main matrix. Store writes
 * the groups back through the same ties.
 */
#include "options/core/OptionValues.h"

#include "modify/TTraitsMultiplyTypeForm.h"

#include "base/DialogControls.h"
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
using modify::ProductSizeText;

} // namespace

TTraitsMultiplyTypeForm::TTraitsMultiplyTypeForm(tavrel::app::OptionValues& options,
                                                 tavrel::app::SlotTable& table, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Calculate SU x Traits Matrix"), help::SuByTraits, options, table,
                        options.DefaultTraitsMultiplyOptions, parent) {
    const TChildParams& a = table_.record(MainSlot);
    const TChildParams& s = table_.record(TraitsSlot);
    auto* main = NewControl<QLabel>(this, "MainLabel", QStringLiteral("Main:  A = ") + MatrixSizeText(a));
    auto* traits =
        NewControl<QLabel>(this, "TraitsLabel", QStringLiteral("Traits: S = ") + MatrixSizeText(s));
    // A product keeps the rows of A and the columns of S: a 20 x 50 matrix times a 50 x 6 one
    // gives 20 x 6.
    auto* result = NewControl<QLabel>(this, "ColsLabel1",
                                      QStringLiteral("Resulting matrix = AS = ") +
                                          ProductSizeText(a.rowEntity, s.columnEntity));
    auto* calculation = NewControl<RadioGroup>(
        this, "CalculationTypeRadioGroup", QStringLiteral("Calculation Type"),
        QStringList{QStringLiteral("Weighted averages"), QStringLiteral("Trait totals")});
    auto* standardize =
        NewControl<RadioGroup>(this, "StandardizeRadioGroup", QStringLiteral("First Standardize Traits By"),
                               QStringList{QStringLiteral("None"), QStringLiteral("0 - 1 (min to max)"),
                                           QStringLiteral("mean = 0, standard deviation = 1")});
    // The order of these strings matters: index 0 is taken as augmenting both below and in
    // ChecksPass.
    output_ = NewControl<RadioGroup>(this, "OutputMatrixRadioGroup", QStringLiteral("Output Matrix"),
                                     QStringList{QStringLiteral("Augment second matrix"),
                                                 QStringLiteral("New second matrix"),
                                                 QStringLiteral("New main matrix")});
    for (QWidget* w :
         std::initializer_list<QWidget*>{main, traits, result, calculation, standardize, output_})
        body()->addWidget(w);
    // Each group is tied to its field once, and both loading and storing rely on it, so the ties
    // must be made before LoadChoices.
    fields_.choice(calculation, &TTraitsMultiplyOptions::TraitsCalculationType);
    fields_.choice(standardize, &TTraitsMultiplyOptions::TraitsStandardizeBy);
    fields_.choice(output_, &TTraitsMultiplyOptions::MultiplyTraitsOutputMatrix);
    LoadChoices(options_.TraitsMultiplyOptions);
    // With no second matrix open there is none to augment.
    if (!table_.record(SecondSlot).window) {
        output_->button(0)->setEnabled(false);
        output_->setIndex(1);
    }
}

bool TTraitsMultiplyTypeForm::ChecksPass() {
    // A new second or new main matrix does not have to line up with existing rows, so it needs no
    // test.
    if (output_->index() != 0)
        return true;
    const TChildParams& a = table_.record(MainSlot);
    const TChildParams& e = table_.record(SecondSlot);
    std::string message;
    // The counts are compared first, so the names are compared only between lists of equal length.
    // 20 rows against 18 gives the count message without looking at a name.
    if (a.rowNames.size() != e.rowNames.size())
        message = AugmentRowCountText(a.rowNames.size(), e.rowNames.size());
    else
        message = RowNameMismatchText(Trim(a.rowEntity), a.rowNames, a.name, e.rowNames, e.name);
    // An empty message means that the rows agree.
    if (message.empty())
        return true;
    platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(message));
    // The message is shown before the refusal, which points to the output choice as the thing to
    // change.
    return Refuse(output_);
}

void TTraitsMultiplyTypeForm::Store() {
    fields_.store(options_.TraitsMultiplyOptions);
}

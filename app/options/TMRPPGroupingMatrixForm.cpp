/*
 * Lets the user pick which matrix defines the classes: the constructor shows the stored
 * MRPPGroupingMatrix as the selected button, and Store writes the button index back.
 */
#include "options/core/OptionValues.h"

#include "options/TMRPPGroupingMatrixForm.h"

#include "base/DialogControls.h"
#include "options/RadioGroup.h"

#include <QBoxLayout>

using namespace tavrel::app;

TMRPPGroupingMatrixForm::TMRPPGroupingMatrixForm(tavrel::app::OptionValues& options, help::Topic helpContext,
                                                 QWidget* parent)
    : OptionsDialog(QStringLiteral("Grouping Matrix"), helpContext, DefaultsKind::None, options, parent) {
    grouping_ =
        NewControl<RadioGroup>(this, "GroupingIndexRadioGroup", QStringLiteral("Define Classes From"),
                               QStringList{QStringLiteral("Main Matrix"), QStringLiteral("Second Matrix")});
    body()->addWidget(grouping_);
    grouping_->setIndex(options_.MRPPGroupingMatrix);
}

void TMRPPGroupingMatrixForm::Store() {
    // The lower bound of 0 matters because the field is unsigned: an index of -1 would be stored
    // as 65535.
    options_.MRPPGroupingMatrix = static_cast<std::uint16_t>(std::max(grouping_->index(), 0));
}

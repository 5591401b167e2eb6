#include "options/core/OptionValues.h"

#include "options/TMRPPGroupingMatrixForm.h"

#include "options/RadioGroup.h"

#include <QBoxLayout>

using namespace tavrel::app;

TMRPPGroupingMatrixForm::TMRPPGroupingMatrixForm(tavrel::app::OptionValues& options, help::Topic helpContext,
                                                 QWidget* parent)
    : OptionsDialog(QStringLiteral("Grouping Matrix"), helpContext, DefaultsKind::None, options, parent) {
    GroupingIndexRadioGroup =
        new RadioGroup(QStringLiteral("Define Classes From"),
                       {QStringLiteral("Main Matrix"), QStringLiteral("Second Matrix")}, this);
    body()->addWidget(GroupingIndexRadioGroup);
    GroupingIndexRadioGroup->setIndex(options_.MRPPGroupingMatrix);
}

void TMRPPGroupingMatrixForm::Store() {
    options_.MRPPGroupingMatrix = static_cast<std::uint16_t>(std::max(GroupingIndexRadioGroup->index(), 0));
}

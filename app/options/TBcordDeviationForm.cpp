#include "options/core/OptionValues.h"

#include "options/TBcordDeviationForm.h"

#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>

using namespace tavrel::app;

TBcordDeviationForm::TBcordDeviationForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Bray-Curtis Minimum Deviation"), help::BrayCurtis, DefaultsKind::None,
                    options, parent) {
    BcordResidualRadioGroup =
        new RadioGroup(QStringLiteral("Residual Distance Geometry"),
                       {QStringLiteral("Euclidean"), QStringLiteral("City-block 1-2W/A+B")}, this);
    body()->addWidget(BcordResidualRadioGroup);
    BcordResidualRadioGroup->setIndex(options_.BcordMinimizing);
}

void TBcordDeviationForm::Store() {
    options_.BcordMinimizing = static_cast<std::uint16_t>(std::max(BcordResidualRadioGroup->index(), 0));
}

/*
 * Lets the user choose the residual distance geometry and keeps it in BcordMinimizing as the
 * position of the button, 0 for Euclidean and 1 for city-block.
 */
#include "options/core/OptionValues.h"

#include "options/TBcordDeviationForm.h"

#include "base/DialogControls.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>

using namespace tavrel::app;

TBcordDeviationForm::TBcordDeviationForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Bray-Curtis Minimum Deviation"), help::BrayCurtis, DefaultsKind::None,
                    options, parent) {
    geometry_ = NewControl<RadioGroup>(
        this, "BcordResidualRadioGroup", QStringLiteral("Residual Distance Geometry"),
        QStringList{QStringLiteral("Euclidean"), QStringLiteral("City-block 1-2W/A+B")});
    body()->addWidget(geometry_);
    geometry_->setIndex(options_.BcordMinimizing);
}

void TBcordDeviationForm::Store() {
    // A negative index is raised to 0 before the cast; -1 would otherwise wrap to 65535 in the
    // 16-bit value.
    options_.BcordMinimizing = static_cast<std::uint16_t>(std::max(geometry_->index(), 0));
}

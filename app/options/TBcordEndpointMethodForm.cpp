/*
 * Chooses the endpoint method and keeps it in BcordNonSubjective as the position of the button, 0
 * to 2. The caption takes in BcordNSEPA once, at construction, so TBcordSubjectiveForm has to have
 * stored that number before this dialog is built.
 */
#include "options/core/OptionValues.h"

#include "options/TBcordEndpointMethodForm.h"

#include "base/DialogControls.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>

using namespace tavrel::app;

TBcordEndpointMethodForm::TBcordEndpointMethodForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Non-Subjective Endpoint Method"), help::BrayCurtis, DefaultsKind::None,
                    options, parent) {
    method_ = NewControl<RadioGroup>(
        this, "BcordNonSubjectiveRadioGroup",
        QStringLiteral("Endpoint Method For Axes After ") + platform::fromFileText(options_.BcordNSEPA) +
            QStringLiteral(" Subjective Axis"),
        QStringList{QStringLiteral("Bray-Curtis original"), QStringLiteral("Variance-regression"),
                    QStringLiteral("Minimum deviation")});
    body()->addWidget(method_);
    method_->setIndex(options_.BcordNonSubjective);
}

void TBcordEndpointMethodForm::Store() {
    // Minimum deviation, the third button, is stored as 2; a negative index becomes 0 instead of
    // wrapping to a large unsigned value.
    options_.BcordNonSubjective = static_cast<std::uint16_t>(std::max(method_->index(), 0));
}

// NMS scores user-defined flag.
#include "options/core/OptionValues.h"

#include "options/TNMSUserFlagForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>

// Asks for one number, the stress cutoff for poor fit, which the constructor shows from the stored
// text, ChecksPass holds to the range 1 to 100, and Store converts back to file text.
TNMSUserFlagForm::TNMSUserFlagForm(tavrel::app::OptionValues& options, char decimal, QWidget* parent)
    : OptionsDialog(QStringLiteral("NMS Scores User-defined Flag"), help::NmsScores, DefaultsKind::None,
                    options, parent) {
    cutoff_ = NewControl<QLineEdit>(this, "UserFlagEdit");
    cutoff_->setMaxLength(8);
    SetRealFilter(cutoff_, decimal);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cutoff stress to flag poor fit (1-100) ="), cutoff_);
    body()->addLayout(form);
    cutoff_->setText(platform::fromFileText(options_.NmsScoresOptions.UserFlag));
}

bool TNMSUserFlagForm::ChecksPass() {
    // The filter on the box only limits what can be typed, so the range is tested here: 150 is
    // refused, 20 passes.
    if (!tavrel::app::CheckRealEdit(cutoff_->text(), false, 1.0f, 100.0f))
        return Refuse(cutoff_);
    return true;
}

void TNMSUserFlagForm::Store() {
    options_.NmsScoresOptions.UserFlag = platform::toFileText(cutoff_->text(), 3);
}

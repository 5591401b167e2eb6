/*
 * Asks how many axes get endpoints picked by the user and keeps the number as text in BcordNSEPA.
 * The upper limit is read from the stored Bray-Curtis options, so TBcordSetupForm has to be stored
 * first.
 */
#include "options/core/OptionValues.h"

#include "options/TBcordSubjectiveForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace tavrel::app;

TBcordSubjectiveForm::TBcordSubjectiveForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Bray-Curtis Subjective Axes"), help::BrayCurtis, DefaultsKind::None,
                    options, parent) {
    axes_ = NewControl<QLineEdit>(this, "BcordNSEPAEdit");
    axes_->setMaxLength(2);
    SetDigitFilter(axes_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Subjective Axes To Calculate ="), axes_);
    body()->addLayout(form);
    axes_->setText(platform::fromFileText(options_.BcordNSEPA));
}

bool TBcordSubjectiveForm::ChecksPass() {
    // A held "3" allows 0 to 3. Empty or unreadable text converts to 0, which leaves 0 as the only
    // number in range.
    const int axes = QString::fromStdString(options_.BcordOptions.Axes).trimmed().toInt();
    if (!CheckIntegerEdit(axes_->text(), 0, axes, false))
        return Refuse(axes_);
    return true;
}

void TBcordSubjectiveForm::Store() {
    options_.BcordNSEPA = platform::toFileText(axes_->text().trimmed(), 2);
}

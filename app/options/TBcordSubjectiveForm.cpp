#include "options/core/OptionValues.h"

#include "options/TBcordSubjectiveForm.h"

#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QFormLayout>
#include <QLineEdit>

using namespace tavrel::app;

TBcordSubjectiveForm::TBcordSubjectiveForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Bray-Curtis Subjective Axes"), help::BrayCurtis, DefaultsKind::None,
                    options, parent) {
    BcordNSEPAEdit = new QLineEdit(this);
    BcordNSEPAEdit->setMaxLength(2);
    SetDigitFilter(BcordNSEPAEdit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Subjective Axes To Calculate ="), BcordNSEPAEdit);
    body()->addLayout(form);
    BcordNSEPAEdit->setText(platform::fromFileText(options_.BcordNSEPA));
}

bool TBcordSubjectiveForm::ChecksPass() {
    const int axes = QString::fromStdString(options_.BcordOptions.Axes).trimmed().toInt();
    if (!CheckIntegerEdit(BcordNSEPAEdit->text(), 0, axes, false))
        return Refuse(BcordNSEPAEdit);
    return true;
}

void TBcordSubjectiveForm::Store() {
    options_.BcordNSEPA = platform::toFileText(BcordNSEPAEdit->text().trimmed(), 2);
}

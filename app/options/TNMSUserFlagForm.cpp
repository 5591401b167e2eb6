// NMS scores user-defined flag.
#include "options/core/OptionValues.h"

#include "options/TNMSUserFlagForm.h"

#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>

TNMSUserFlagForm::TNMSUserFlagForm(tavrel::app::OptionValues& options, char decimal, QWidget* parent)
    : OptionsDialog(QStringLiteral("NMS Scores User-defined Flag"), help::NmsScores, DefaultsKind::None,
                    options, parent) {
    UserFlagEdit = new QLineEdit(this);
    UserFlagEdit->setMaxLength(8);
    SetRealFilter(UserFlagEdit, decimal);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Cutoff stress to flag poor fit (1-100) ="), UserFlagEdit);
    body()->addLayout(form);
    UserFlagEdit->setText(platform::fromFileText(options_.NmsScoresOptions.UserFlag));
}

bool TNMSUserFlagForm::ChecksPass() {
    if (!tavrel::app::CheckRealEdit(UserFlagEdit->text(), false, 1.0f, 100.0f))
        return Refuse(UserFlagEdit);
    return true;
}

void TNMSUserFlagForm::Store() {
    options_.NmsScoresOptions.UserFlag = platform::toFileText(UserFlagEdit->text(), 3);
}

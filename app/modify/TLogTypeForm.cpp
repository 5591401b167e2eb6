#include "options/core/OptionValues.h"

#include "modify/TLogTypeForm.h"

#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TLogTypeForm::TLogTypeForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Logarithm Type"), help::LogTransformation, DefaultsKind::None, options,
                    parent) {
    const tavrel::app::TLogOptions& o = options_.LogOptions;
    LogFormRadioGroup = new RadioGroup(
        QStringLiteral("Form"),
        {QStringLiteral("Log (x)"), QStringLiteral("Log (x + 1)"), QStringLiteral("Log, generalized ")},
        this);
    LogBaseRadioGroup =
        new RadioGroup(QStringLiteral("Base"), {QStringLiteral("10"), QStringLiteral("e")}, this);
    LogFormRadioGroup->setIndex(o.LogForm);
    LogBaseRadioGroup->setIndex(o.LogBase);
    body()->addWidget(LogFormRadioGroup);
    body()->addWidget(LogBaseRadioGroup);
    body()->addWidget(new QLabel(QStringLiteral("generalized: b = log(x + xmin) - log(xmin)"), this));
}

void TLogTypeForm::Store() {
    tavrel::app::TLogOptions& o = options_.LogOptions;
    o.LogForm = static_cast<std::uint16_t>(std::max(LogFormRadioGroup->index(), 0));
    o.LogBase = static_cast<std::uint16_t>(std::max(LogBaseRadioGroup->index(), 0));
}

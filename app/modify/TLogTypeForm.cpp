/*
 * Offers the form and the base of the logarithm, each bound to its field in LogOptions.
 */
#include "options/core/OptionValues.h"

#include "modify/TLogTypeForm.h"

#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TLogTypeForm::TLogTypeForm(tavrel::app::OptionValues& options, QWidget* parent)
    : ModifyOptionsDialog(QStringLiteral("Logarithm Type"), help::LogTransformation, options, parent) {
    tavrel::app::TLogOptions& o = options_.LogOptions;
    AddChoice("LogFormRadioGroup", QStringLiteral("Form"),
              {QStringLiteral("Log (x)"), QStringLiteral("Log (x + 1)"), QStringLiteral("Log, generalized ")},
              o.LogForm);
    AddChoice("LogBaseRadioGroup", QStringLiteral("Base"), {QStringLiteral("10"), QStringLiteral("e")},
              o.LogBase);
    // In the generalized form x = 0 gives 0, as both terms are then equal. With base 10, xmin =
    // 0.1 and x = 0.9 give 0 - (-1) = 1.
    body()->addWidget(new QLabel(QStringLiteral("generalized: b = log(x + xmin) - log(xmin)"), this));
}

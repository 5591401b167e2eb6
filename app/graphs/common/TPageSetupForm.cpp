#include "graphs/common/TPageSetupForm.h"

#include "graphs/common/core/TOutputSettings.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace graphs {

namespace {
QSpinBox* spin(QWidget* parent, int low, int value, const QString& suffix) {
    auto* s = new QSpinBox(parent);
    s->setRange(low, 100);
    s->setSingleStep(5);
    s->setValue(value);
    s->setSuffix(suffix);
    return s;
}
} // namespace

TPageSetupForm::TPageSetupForm(TOutputSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("Page Setup"));
    setObjectName(QStringLiteral("PageSetupForm"));
    const TOutputSettings o = settings_.checked();
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    PrintSpin = spin(this, 1, o.PrintPagePercent, QStringLiteral(" % of the page"));
    TopMarginSpin = spin(this, 0, o.PrintTopMarginPercent, QStringLiteral(" % of top and bottom margin"));
    LeftMarginSpin = spin(this, 0, o.PrintLeftMarginPercent, QStringLiteral(" % of left and right margin"));
    form->addRow(QStringLiteral("Print:"), PrintSpin);
    form->addRow(QStringLiteral("Top margin:"), TopMarginSpin);
    form->addRow(QStringLiteral("Left margin:"), LeftMarginSpin);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::PageSetup);
}

void TPageSetupForm::accept() {
    TOutputSettings& o = settings_;
    o.PrintPagePercent = PrintSpin->value();
    o.PrintTopMarginPercent = TopMarginSpin->value();
    o.PrintLeftMarginPercent = LeftMarginSpin->value();
    QDialog::accept();
}

} // namespace graphs

/*
 * Edits the printed share of the page and the placing of its free space as percentages. The
 * constructor ties three spin boxes to members of the settings and loads them; accept stores them
 * back through the same bindings, so Cancel writes nothing.
 */
#include "graphs/common/TPageSetupForm.h"

#include "base/DialogControls.h"
#include "graphs/common/core/TOutputSettings.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace graphs {

namespace {
// The box keeps its value within low and 100. The step of 5 applies to the arrows, while any whole
// number in range can be typed.
QSpinBox* spin(QWidget* parent, const char* name, int low, const QString& suffix) {
    auto* s = NewControl<QSpinBox>(parent, name);
    s->setRange(low, 100);
    s->setSingleStep(5);
    s->setSuffix(suffix);
    return s;
}
} // namespace

TPageSetupForm::TPageSetupForm(TOutputSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("Page Setup"));
    setObjectName(QStringLiteral("PageSetupForm"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The print share starts at 1, since 0 would leave no graph; a margin of 0 is a valid place at
    // the edge.
    auto* print = spin(this, "PrintSpin", 1, QStringLiteral(" % of the page"));
    auto* top = spin(this, "TopMarginSpin", 0, QStringLiteral(" % of top and bottom margin"));
    auto* left = spin(this, "LeftMarginSpin", 0, QStringLiteral(" % of left and right margin"));
    form->addRow(QStringLiteral("Print:"), print);
    form->addRow(QStringLiteral("Top margin:"), top);
    form->addRow(QStringLiteral("Left margin:"), left);
    fields_.number(print, &TOutputSettings::PrintPagePercent);
    fields_.number(top, &TOutputSettings::PrintTopMarginPercent);
    fields_.number(left, &TOutputSettings::PrintLeftMarginPercent);
    // Loading follows the number calls because it fills the boxes bound by them.
    fields_.load(settings_.checked());
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::PageSetup);
}

void TPageSetupForm::accept() {
    fields_.store(settings_);
    QDialog::accept();
}

} // namespace graphs

#include "graphs/ordination/TFlexQueryForm.h"

#include "base/DialogControls.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

bool& SuppressFlexibilityQuery() {
    static bool suppress = false;
    return suppress;
}

TFlexQueryForm::TFlexQueryForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Flexibility"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Flexibility is currently set to old default of 3."), this));
    outer->addWidget(new QLabel(
        QStringLiteral("With the new smoothing algorithm, the default is ") + QStringLiteral("8.2"), this));
    outer->addWidget(new QLabel(QStringLiteral("Change to new default?"), this));
    dontShow_ =
        NewControl<QCheckBox>(this, "DontShowCheckBox", QStringLiteral("Don't show this message any more"));
    dontShow_->setChecked(SuppressFlexibilityQuery());
    outer->addWidget(dontShow_);
    auto* row = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("Yes"), this);
    auto* no = new QPushButton(QStringLiteral("No"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    yes->setDefault(true);
    row->addWidget(yes);
    row->addWidget(no);
    row->addWidget(help);
    outer->addLayout(row);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, help::EnvelopeFlexibility);
}

void TFlexQueryForm::done(int result) {
    SuppressFlexibilityQuery() = dontShow_->isChecked();
    QDialog::done(result);
}

bool QueryFlexibility(std::string& flexibility, QWidget* parent) {
    if (flexibility != "3" || SuppressFlexibilityQuery())
        return false;
    TFlexQueryForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    flexibility = "8.2";
    return true;
}

} // namespace graphs

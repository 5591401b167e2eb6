#include "main/commands/TSoftwareUpdateForm.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSoftwareUpdateForm::TSoftwareUpdateForm(bool suppressed, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Software Updates"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("You can check at any time by selecting in the menu:"), this));
    layout->addWidget(new QLabel(QStringLiteral("Help | Check For Software Updates"), this));
    SuppressSoftwareUpdateCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    SuppressSoftwareUpdateCheckBox->setChecked(suppressed);
    layout->addWidget(SuppressSoftwareUpdateCheckBox);
    auto* buttons = new QHBoxLayout;
    CheckNowBtn = new QPushButton(QStringLiteral("Check Now"), this);
    CheckNowBtn->setDefault(true);
    DoThisLaterButton = new QPushButton(QStringLiteral("Do This Later"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {CheckNowBtn, DoThisLaterButton, HelpButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(CheckNowBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(DoThisLaterButton, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, HelpButton, help::SoftwareUpdate);
    CheckNowBtn->setFocus();
}

bool TSoftwareUpdateForm::Suppressed() const {
    return SuppressSoftwareUpdateCheckBox->isChecked();
}

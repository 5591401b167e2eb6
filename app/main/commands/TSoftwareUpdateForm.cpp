/*
 * Asks whether to check for updates now; the answer is the dialog's result, and the check box
 * state is read separately through Suppressed.
 */
#include "main/commands/TSoftwareUpdateForm.h"

#include "base/DialogControls.h"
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
    suppressed_ = NewControl<QCheckBox>(this, "SuppressSoftwareUpdateCheckBox",
                                        QStringLiteral("Don't show this message any more"));
    // The switch arrives by value, so the form changes no setting itself. The caller has to fetch
    // the new state and store it.
    suppressed_->setChecked(suppressed);
    layout->addWidget(suppressed_);
    auto* buttons = new QHBoxLayout;
    auto* checkNow = NewControl<QPushButton>(this, "CheckNowBtn", QStringLiteral("Check Now"));
    checkNow->setDefault(true);
    auto* later = NewControl<QPushButton>(this, "DoThisLaterButton", QStringLiteral("Do This Later"));
    auto* help = NewControl<QPushButton>(this, "HelpButton", QStringLiteral("&Help"));
    for (QPushButton* b : {checkNow, later, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Both buttons only close the dialog, with different results.
    connect(checkNow, &QPushButton::clicked, this, &QDialog::accept);
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, help::SoftwareUpdate);
    // Puts the keyboard on the default button instead of on the check box, which was created
    // first.
    checkNow->setFocus();
}

// Reads the live check box, so it must be called while the form still exists; the state counts for
// either way of closing.
bool TSoftwareUpdateForm::Suppressed() const {
    return suppressed_->isChecked();
}

/*
 * Builds the closing buttons of a dialog in two forms, a standard button box and a plain row, and
 * wires both to accept, reject and help. The box keeps a copy of its topic, while the row looks
 * its topic up at each request.
 */
#include "base/DialogButtons.h"
#include "help/HelpService.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace graphs {

QDialogButtonBox* makeOkCancelHelpBox(QDialog& dialog, help::Topic helpTopic) {
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    help::connectHelp(dialog, buttons->button(QDialogButtonBox::Help), helpTopic);
    return buttons;
}

OkCancelHelpRow makeOkCancelHelpRow(QDialog& dialog, const help::Topic& helpTopic) {
    // The layout has no parent yet, so the caller must add it to the dialog's layout. The buttons
    // already belong to the dialog.
    OkCancelHelpRow row{new QHBoxLayout, new QPushButton(QStringLiteral("OK"), &dialog),
                        new QPushButton(QStringLiteral("Cancel"), &dialog),
                        new QPushButton(QStringLiteral("&Help"), &dialog)};
    row.ok->setDefault(true);
    for (QPushButton* b : {row.ok, row.cancel, row.help})
        row.layout->addWidget(b);
    QObject::connect(row.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(row.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Holds the address of the caller's topic, so a temporary must not be passed.
    help::connectHelp(dialog, row.help, [topic = &helpTopic] { return *topic; });
    return row;
}

} // namespace graphs

/*
 * Builds the OK, Cancel and Help buttons of a dialog in two forms, a standard button box and a
 * plain row in fixed order. In both, OK and Cancel go through accept() and reject(), so a dialog
 * that overrides done() can still refuse to close.
 */
#include "graphs/common/DialogButtons.h"

#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace graphs {

// The box is a child of the dialog, but the caller must still add it to a layout.
QDialogButtonBox* makeOkCancelHelpBox(QDialog& dialog, const QString& helpTopic) {
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The topic is captured by value, because the click comes long after this call has returned.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog,
                     [helpTopic] { platform::ui().showHelp(helpTopic); });
    return buttons;
}

// The buttons belong to the dialog; the layout has no parent until the caller adds it to one.
OkCancelHelpRow makeOkCancelHelpRow(QDialog& dialog, const QString& helpTopic) {
    OkCancelHelpRow row{new QHBoxLayout, new QPushButton(QStringLiteral("OK"), &dialog),
                        new QPushButton(QStringLiteral("Cancel"), &dialog),
                        new QPushButton(QStringLiteral("&Help"), &dialog)};
    // Makes Enter press OK.
    row.ok->setDefault(true);
    for (QPushButton* b : {row.ok, row.cancel, row.help})
        row.layout->addWidget(b);
    QObject::connect(row.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(row.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(row.help, &QPushButton::clicked, &dialog, [topic = &helpTopic] { platform::ui().showHelp(*topic); });
    return row;
}

} // namespace graphs

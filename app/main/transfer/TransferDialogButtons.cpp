#include "main/transfer/TransferDialogButtons.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QLayout* TransferDialogButtons::make(QDialog& dialog, help::Topic helpTopic, QPushButton** okButton) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("OKButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    auto* help = new QPushButton(QStringLiteral("&Help"), &dialog);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    help::connectHelp(dialog, help, helpTopic);
    if (okButton)
        *okButton = ok;
    return row;
}

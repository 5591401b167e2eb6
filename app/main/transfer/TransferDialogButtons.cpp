/*
 * Supplies the button row and the radio group box shared by the settings dialogs here. The widgets
 * get a Qt parent and are deleted with it.
 */
#include "main/transfer/TransferDialogButtons.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The returned layout has no parent yet, so the caller has to add it to the dialog's own layout.
// okButton may be null when the caller does not need the button.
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
    // accept() is virtual, so this connection runs the override of the actual dialog, with its
    // checks and storing.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    help::connectHelp(dialog, help, helpTopic);
    if (okButton)
        *okButton = ok;
    return row;
}

// Ids count from 0 in list order. If checked matches no item, for instance 5 with three items, the
// first button is checked instead, so the list must not be empty.
QGroupBox* TransferDialogButtons::radioBox(QWidget* parent, const QString& title,
                                           std::initializer_list<const char*> items, int checked,
                                           QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int k = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromLatin1(item), box);
        group->addButton(b, k);
        layout->addWidget(b);
        if (k == checked)
            b->setChecked(true);
        ++k;
    }
    if (!group->checkedButton())
        group->button(0)->setChecked(true);
    return box;
}

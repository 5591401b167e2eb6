#include "main/commands/TDontShowMsgForm.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDontShowMsgForm::TDontShowMsgForm(const QString& caption, bool& suppress, QWidget* parent)
    : QDialog(parent), suppress_(suppress) {
    setWindowTitle(caption);
    new QVBoxLayout(this);
}

QList<QPushButton*> TDontShowMsgForm::addBody(QWidget* text, const QStringList& middleButtons,
                                              help::Topic helpTopic, bool rightAligned) {
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->addWidget(text);
    DontShowCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    DontShowCheckBox->setChecked(suppress_);
    outer->addWidget(DontShowCheckBox);
    auto* buttons = new QHBoxLayout;
    if (rightAligned)
        buttons->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    buttons->addWidget(OKButton);
    QList<QPushButton*> middle;
    for (const QString& label : middleButtons) {
        auto* b = new QPushButton(label, this);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        middle.append(b);
    }
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setAutoDefault(false);
    buttons->addWidget(HelpButton);
    outer->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    help::connectHelp(*this, HelpButton, helpTopic);
    return middle;
}

void TDontShowMsgForm::done(int result) {
    suppress_ = DontShowCheckBox->isChecked();
    QDialog::done(result);
}

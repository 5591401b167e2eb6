/*
 * Builds the shared message window in two steps: the constructor sets the caption and an empty
 * vertical layout, and addBody() fills it. A derived class must call addBody() before the window
 * closes, because done() reads the check box made there.
 */
#include "main/commands/TDontShowMsgForm.h"

#include "base/DialogControls.h"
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
    dontShow_ =
        NewControl<QCheckBox>(this, "DontShowCheckBox", QStringLiteral("Don't show this message any more"));
    dontShow_->setChecked(suppress_);
    outer->addWidget(dontShow_);
    auto* buttons = new QHBoxLayout;
    if (rightAligned)
        buttons->addStretch(1);
    auto* ok = NewControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    QList<QPushButton*> middle;
    for (const QString& label : middleButtons) {
        auto* b = new QPushButton(label, this);
        // A button in a dialog is auto-default unless told otherwise and would take Enter from OK
        // while it has the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        middle.append(b);
    }
    auto* help = NewControl<QPushButton>(this, "HelpButton", QStringLiteral("&Help"));
    help->setAutoDefault(false);
    buttons->addWidget(help);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    help::connectHelp(*this, help, helpTopic);
    return middle;
}

void TDontShowMsgForm::done(int result) {
    // Stored for every result, so ticking the box and then pressing Esc still suppresses the
    // message next time.
    suppress_ = dontShow_->isChecked();
    QDialog::done(result);
}

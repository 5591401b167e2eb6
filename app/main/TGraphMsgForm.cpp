/*
 * Shows a hint whose caption, lines and help topic come from the caller, with a check box for not
 * showing it again. The box is tied to the caller's bool through suppress_, read in the
 * constructor and written in done, so the bool must live as long as the form.
 */
#include "main/TGraphMsgForm.h"

#include "main/MessageMemo.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGraphMsgForm::TGraphMsgForm(const QString& caption, const QStringList& lines, const QString& helpTopic,
                             bool& suppress, QWidget* parent)
    : QDialog(parent), suppress_(suppress) {
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    // The count handed to the memo is at least 3: one line of text gives 3, five lines give 5.
    Memo = NewMessageMemo(this, lines.join(QLatin1Char('\n')), std::max<int>(lines.size(), 3));
    outer->addWidget(Memo);
    DontShowCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    DontShowCheckBox->setChecked(suppress_);
    outer->addWidget(DontShowCheckBox);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(HelpButton);
    outer->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The topic is captured by value, because the constructor's reference may be gone by the time
    // Help is clicked.
    connect(HelpButton, &QPushButton::clicked, this, [helpTopic] { platform::ui().showHelp(helpTopic); });
}

void TGraphMsgForm::done(int result) {
    suppress_ = DontShowCheckBox->isChecked();
    QDialog::done(result);
}

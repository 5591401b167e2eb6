/*
 * Shows a fixed hint about finding the dendrogram, with a check box that turns the hint off for
 * later. The box works on the caller's bool through the reference suppress_: the constructor reads
 * it and done writes it, so that bool must outlive the dialog.
 */
#include "main/TDendGraphMsgForm.h"

#include "main/MessageMemo.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDendGraphMsgForm::TDendGraphMsgForm(bool& suppressDendGraphMsg, QWidget* parent)
    : QDialog(parent), suppress_(suppressDendGraphMsg) {
    setWindowTitle(QStringLiteral("Dendrogram Graph Message"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(NewMessageMemo(this, QStringLiteral("After inspecting this cluster analysis\n"
                                                         "result file, select Graph in the menu\n"
                                                         "above to graph the dendrogram.")));
    DontShowCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    DontShowCheckBox->setChecked(suppress_);
    outer->addWidget(DontShowCheckBox);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    // A push button in a dialog is auto-default unless told otherwise. Without this, Enter would
    // open the help when Help has the focus, instead of pressing OK.
    HelpButton->setAutoDefault(false);
    buttons->addWidget(OKButton);
    buttons->addWidget(HelpButton);
    outer->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &QPushButton::clicked, this, [] { platform::ui().showHelp(QStringLiteral("6005")); });
}

void TDendGraphMsgForm::done(int result) {
    // The result is not looked at: OK, Esc and the window's close button all reach done, and a
    // ticked box counts after each of them.
    suppress_ = DontShowCheckBox->isChecked();
    QDialog::done(result);
}

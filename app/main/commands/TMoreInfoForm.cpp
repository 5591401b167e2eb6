#include "main/commands/TMoreInfoForm.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TMoreInfoForm::TMoreInfoForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("More Information"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    MoreInfoRichEdit = new QTextEdit(this);
    MoreInfoRichEdit->setReadOnly(true);
    layout->addWidget(MoreInfoRichEdit, 1);
    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setAutoDefault(false);
    panel->addWidget(OKButton);
    panel->addWidget(HelpButton);
    panel->addStretch(1);
    layout->addLayout(panel);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    help::connectHelp(*this, HelpButton, [this] { return helpContext_; });
    resize(420, 300);
}

void TMoreInfoForm::setLines(const QStringList& lines) {
    MoreInfoRichEdit->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TMoreInfoForm::text() const {
    return MoreInfoRichEdit->toPlainText();
}

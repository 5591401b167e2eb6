/*
 * Shows a read-only text with OK and Help; the owner sets the text and the help topic before
 * opening it, and can reuse the same window for other texts.
 */
#include "main/commands/TMoreInfoForm.h"

#include "base/DialogControls.h"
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
    text_ = NewControl<QTextEdit>(this, "MoreInfoRichEdit");
    text_->setReadOnly(true);
    layout->addWidget(text_, 1);
    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    auto* ok = NewControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* help = NewControl<QPushButton>(this, "HelpButton", QStringLiteral("&Help"));
    help->setAutoDefault(false);
    panel->addWidget(ok);
    panel->addWidget(help);
    panel->addStretch(1);
    layout->addLayout(panel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The topic is fetched through a function instead of being passed as a value, so one set after
    // construction still takes effect.
    help::connectHelp(*this, help, [this] { return helpContext_; });
    resize(420, 300);
}

// Replaces the former text. Being set as plain text, any markup in the lines appears literally.
void TMoreInfoForm::setLines(const QStringList& lines) {
    text_->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TMoreInfoForm::text() const {
    return text_->toPlainText();
}

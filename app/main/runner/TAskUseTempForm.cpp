#include "main/runner/TAskUseTempForm.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAskUseTempForm::TAskUseTempForm(const QString& question, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Transformed Matrix"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(question, this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* discard = new QPushButton(QStringLiteral("&Discard"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(ok);
    buttons->addWidget(discard);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(discard, &QPushButton::clicked, this, [this] { done(2); });
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
    help::connectHelp(*this, help, help::UseTemporaryFile);
}

#include "options/TGroupCWarningForm.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

TGroupCWarningForm::TGroupCWarningForm(help::Topic helpContext, QWidget* parent)
    : QDialog(parent), helpContext_(helpContext) {
    setWindowTitle(QStringLiteral("Incompatibility Warning"));
    auto* layout = new QVBoxLayout(this);
    VariableLabel = new QLabel(this);
    QFont bold = VariableLabel->font();
    bold.setBold(true);
    VariableLabel->setFont(bold);
    layout->addWidget(VariableLabel);
    auto line = [&](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        layout->addWidget(label);
        return label;
    };
    line("This action requires either a");
    line("categorical variable or a class");
    line("variable (such as presence/absence");
    GroupLabel1 = line("or cover classes) as the grouping");
    line("variable. If you use continuous data");
    GroupLabel2 = line("to define groups, those values are");
    line("truncated after the decimal point to");
    GroupLabel3 = line("determine group membership.");
    line("Do you wish to continue?");
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    // No Enter-key handling of its own: no button is the default.
    for (QPushButton* b : {ok, cancel, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, [this] { return helpContext_; });
}

void TGroupCWarningForm::SetBlocking() {
    GroupLabel1->setText(QStringLiteral("or cover classes) as the blocking"));
    GroupLabel2->setText(QStringLiteral("to define blocks, those values are"));
    GroupLabel3->setText(QStringLiteral("determine block membership."));
}

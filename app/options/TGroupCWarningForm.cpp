/*
 * Asks the user to go on or stop and gives the answer only as the dialog result, accepted for OK
 * and rejected for Cancel. The constructor lays out the grouping wording. SetVariable and
 * SetBlocking then find single labels by object name and replace their text, so they work in
 * either order after construction.
 */
#include "options/TGroupCWarningForm.h"

#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

TGroupCWarningForm::TGroupCWarningForm(help::Topic helpContext, QWidget* parent)
    : QDialog(parent), helpContext_(helpContext) {
    setWindowTitle(QStringLiteral("Incompatibility Warning"));
    auto* layout = new QVBoxLayout(this);
    // Starts without text; the name appears once SetVariable is called.
    auto* variable = NewControl<QLabel>(this, "VariableLabel");
    QFont bold = variable->font();
    bold.setBold(true);
    variable->setFont(bold);
    layout->addWidget(variable);
    // Only lines given an object name can be reworded later; the others keep an empty name and a
    // fixed text.
    auto line = [&](const char* text, const char* name = "") {
        layout->addWidget(NewControl<QLabel>(this, name, QString::fromLatin1(text)));
    };
    line("This action requires either a");
    line("categorical variable or a class");
    line("variable (such as presence/absence");
    line("or cover classes) as the grouping", "GroupLabel1");
    line("variable. If you use continuous data");
    line("to define groups, those values are", "GroupLabel2");
    line("truncated after the decimal point to");
    line("determine group membership.", "GroupLabel3");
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

void TGroupCWarningForm::SetVariable(const QString& name) {
    ControlOf<QLabel>(*this, "VariableLabel")->setText(name);
}

// The sentences run across labels, so each new text must break where the old one did: "as the
// blocking" runs on into the fixed line "variable. If you use continuous data".
void TGroupCWarningForm::SetBlocking() {
    ControlOf<QLabel>(*this, "GroupLabel1")->setText(QStringLiteral("or cover classes) as the blocking"));
    ControlOf<QLabel>(*this, "GroupLabel2")->setText(QStringLiteral("to define blocks, those values are"));
    ControlOf<QLabel>(*this, "GroupLabel3")->setText(QStringLiteral("determine block membership."));
}

/*
 * Builds the small start-up dialog that tells a new user how to begin, and keeps the user's choice
 * not to see it again. The constructor lays out the text, the check box and a row of buttons, and
 * loads the box from suppress_. Only OK is wired to close the dialog, while the other buttons open
 * reading matter and leave it up. Closing ends in done(), which stores the box back into
 * suppress_.
 */
#include "main/window/TOpenDialogForm.h"

#include "base/DialogControls.h"
#include "main/commands/MessageMemo.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TOpenDialogForm::TOpenDialogForm(bool& suppressOpeningMsg, std::function<void()> viewBooklet, QWidget* parent)
    : QDialog(parent), suppress_(suppressOpeningMsg) {
    setObjectName(QStringLiteral("OpenDialogForm"));
    setWindowTitle(QStringLiteral("Getting Started"));
    auto* outer = new QVBoxLayout(this);

    QPlainTextEdit* memo = NewMessageMemo(this, QStringLiteral("To start, either import a simple\n"
                                                               "spreadsheet (File | Import) or open\n"
                                                               "a spreadsheet in Tavrel format\n"
                                                               "(File | Open).  Usually you will open\n"
                                                               "both a main matrix and a second matrix."));
    memo->setObjectName(QStringLiteral("Memo"));
    outer->addWidget(memo);
    outer->addWidget(new QLabel(QStringLiteral("You can view at any time by selecting in the menu:"), this));
    outer->addWidget(new QLabel(QStringLiteral("Tools | View Getting Started Booklet"), this));

    dontShow_ =
        NewControl<QCheckBox>(this, "DontShowCheckBox", QStringLiteral("Don't show this message any more"));
    // Without this the box would start clear, and closing the dialog untouched would turn a flag
    // of true into false in done().
    dontShow_->setChecked(suppress_);
    outer->addWidget(dontShow_);

    auto* buttons = new QHBoxLayout;
    auto* ok = NewControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    ok->setDefault(true);
    auto* booklet =
        NewControl<QPushButton>(this, "BookletButton", QStringLiteral("View Getting Started Booklet"));
    auto* introduction = NewControl<QPushButton>(this, "IntroductionButton", QStringLiteral("Introduction"));
    auto* dataPreparation =
        NewControl<QPushButton>(this, "DataPreparationButton", QStringLiteral("Data Preparation"));
    auto* help = NewControl<QPushButton>(this, "HelpButton", QStringLiteral("&Help"));
    for (QPushButton* b : {ok, booklet, introduction, dataPreparation, help}) {
        // Qt makes a dialog's push buttons auto-default, so a focused one would take the Enter
        // key; with that off, Enter still presses OK.
        if (b != ok)
            b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The callback is moved into the connection because the parameter ends with the constructor.
    // Calling an empty std::function throws, so without a callback the button does nothing.
    connect(booklet, &QPushButton::clicked, this, [viewBooklet = std::move(viewBooklet)] {
        if (viewBooklet)
            viewBooklet();
    });
    connect(introduction, &QPushButton::clicked, this, help::helpFor(help::Introduction));
    connect(dataPreparation, &QPushButton::clicked, this, help::helpFor(help::DataPreparation));
    help::connectHelp(*this, help, help::GettingStarted);
}

// QDialog's accept() and reject() both come through here, so the box is stored after Escape as
// well as after OK, whatever the result.
void TOpenDialogForm::done(int result) {
    suppress_ = dontShow_->isChecked();
    QDialog::done(result);
}

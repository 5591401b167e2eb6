#include "main/window/TOpenDialogForm.h"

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

    Memo = NewMessageMemo(this, QStringLiteral("To start, either import a simple\n"
                                               "spreadsheet (File | Import) or open\n"
                                               "a spreadsheet in Tavrel format\n"
                                               "(File | Open).  Usually you will open\n"
                                               "both a main matrix and a second matrix."));
    outer->addWidget(Memo);
    outer->addWidget(new QLabel(QStringLiteral("You can view at any time by selecting in the menu:"), this));
    outer->addWidget(new QLabel(QStringLiteral("Tools | View Getting Started Booklet"), this));

    DontShowCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    DontShowCheckBox->setChecked(suppress_);
    outer->addWidget(DontShowCheckBox);

    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    BookletButton = new QPushButton(QStringLiteral("View Getting Started Booklet"), this);
    IntroductionButton = new QPushButton(QStringLiteral("Introduction"), this);
    DataPreparationButton = new QPushButton(QStringLiteral("Data Preparation"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {OKButton, BookletButton, IntroductionButton, DataPreparationButton, HelpButton}) {
        if (b != OKButton)
            b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(BookletButton, &QPushButton::clicked, this, [viewBooklet = std::move(viewBooklet)] {
        if (viewBooklet)
            viewBooklet();
    });
    connect(IntroductionButton, &QPushButton::clicked, this, help::helpFor(help::Introduction));
    connect(DataPreparationButton, &QPushButton::clicked, this, help::helpFor(help::DataPreparation));
    help::connectHelp(*this, HelpButton, help::GettingStarted);
}

void TOpenDialogForm::done(int result) {
    suppress_ = DontShowCheckBox->isChecked();
    QDialog::done(result);
}

/*
 * Builds the warning in the constructor and reports back through the dialog result,
 * DetailsRequested and the caller's switch. The switch is held by reference, so it must outlive
 * the window. OK and a plain close pass through done, which stores the check box; Show Details
 * only hides, leaving the switch untouched until the window is finally closed.
 */
#include "main/TMatchingNamesMsgForm.h"

#include "main/MessageMemo.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMatchingNamesMsgForm::TMatchingNamesMsgForm(const QStringList& lines, bool& suppress, QWidget* parent)
    : QDialog(parent), suppress_(suppress) {
    setWindowTitle(QStringLiteral("Matching Row Names Message"));
    auto* outer = new QVBoxLayout(this);
    // A window of fixed size, as a single border has it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The last argument is the line count plus one, held between 3 and 12: 1 line gives 3, 5 lines
    // give 6 and 20 lines give 12.
    Memo = NewMessageMemo(this, lines.join(QLatin1Char('\n')), std::clamp<int>(lines.size() + 1, 3, 12));
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setMinimumWidth(Memo->fontMetrics().averageCharWidth() * 60);
    outer->addWidget(Memo);
    DontShowCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    DontShowCheckBox->setChecked(suppress_);
    outer->addWidget(DontShowCheckBox);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    ShowDetailsButton = new QPushButton(QStringLiteral("Show Details"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addStretch(1);
    for (QPushButton* b : {OKButton, ShowDetailsButton, HelpButton}) {
        // Qt makes a dialog's push buttons auto-default; without this, Enter would press whichever
        // button has the focus instead of OK.
        if (b != OKButton)
            b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Hiding ends the window's modal loop; the caller shows the details
    // and then this window again.
    connect(ShowDetailsButton, &QPushButton::clicked, this, [this] {
        // Nothing in this class sets the flag back, so a caller that shows the window again clears
        // it first.
        DetailsRequested = true;
        hide();
    });
    connect(HelpButton, &QPushButton::clicked, this, [] { platform::ui().showHelp(QStringLiteral("6009")); });
}

void TMatchingNamesMsgForm::done(int result) {
    suppress_ = DontShowCheckBox->isChecked();
    QDialog::done(result);
}

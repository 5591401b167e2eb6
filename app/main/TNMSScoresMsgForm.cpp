/*
 * Shows a fixed explanation and lets the user go on or stop; the caller reads the choice from the
 * dialog result. The caller's switch is held by reference from construction to closing, so it must
 * outlive the window. OK and Cancel both end in done, the one place where the check box is written
 * back.
 */
#include "main/TNMSScoresMsgForm.h"

#include "main/MessageMemo.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNMSScoresMsgForm::TNMSScoresMsgForm(bool& suppressNMSScoresMsg, QWidget* parent)
    : QDialog(parent), suppress_(suppressNMSScoresMsg) {
    setWindowTitle(QStringLiteral("NMS Scores Message"));
    auto* outer = new QVBoxLayout(this);
    auto* memo =
        NewMessageMemo(this, QStringLiteral("NMS Scores calculates scores for new items based on\n"
                                            "an existing gradient model.  The model consists of a set\n"
                                            "of ordination scores (a saved graph file) and the original\n"
                                            "data upon which those scores are based.  The new\n"
                                            "items should be present in the main matrix."));
    outer->addWidget(memo);
    DontShowCheckBox = new QCheckBox(QStringLiteral("Don't show this message any more"), this);
    DontShowCheckBox->setChecked(suppress_);
    outer->addWidget(DontShowCheckBox);

    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {OKButton, CancelButton, HelpButton}) {
        // Only OK may act as the default button, so Enter goes on even while Cancel or Help has
        // the focus.
        if (b != OKButton)
            b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { platform::ui().showHelp(QStringLiteral("6004")); });
}

void TNMSScoresMsgForm::done(int result) {
    // Stored before the base call, because QDialog::done emits the finished signals and ends the
    // modal loop; whoever reacts to those already sees the new value. Cancel stores it too.
    suppress_ = DontShowCheckBox->isChecked();
    QDialog::done(result);
}

/*
 * Asks what to do with an unsaved file and reports the answer as the dialog's result code. Each
 * button ends the dialog through done with its own number, and the caller does the saving,
 * appending or discarding.
 */
#include "main/project/TModifiedForm.h"
#include "base/StdText.h"

#include "base/DialogControls.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The help topic is copied, so the text record is needed only while the constructor runs.
TModifiedForm::TModifiedForm(const tavrel::app::ModifiedDialogText& text, QWidget* parent)
    : QDialog(parent), helpTopic_(text.helpTopic) {
    setWindowTitle(stdtext::q(text.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewControl<QLabel>(this, "NotSavedLabel", stdtext::q(text.label)));
    layout->addWidget(NewControl<QLabel>(this, "SaveNowLabel", QStringLiteral("Save file now?")));
    auto* buttons = new QHBoxLayout;
    auto* save = NewControl<QPushButton>(this, "SaveButton", QStringLiteral("&Save"));
    auto* append = NewControl<QPushButton>(this, "AppendButton", QStringLiteral("&Append"));
    auto* discard = NewControl<QPushButton>(this, "DiscardButton", QStringLiteral("&Discard"));
    auto* cancel = NewControl<QPushButton>(this, "Button2", QStringLiteral("Cancel"));
    auto* helpButton = NewControl<QPushButton>(this, "Button3", QStringLiteral("&Help"));
    for (QPushButton* b : {save, append, discard, cancel, helpButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The button is made in either case and only hidden when it does not apply, so code 6 cannot
    // come from a click then.
    append->setVisible(text.showAppend);
    save->setDefault(true);
    // Only 1 equals one of Qt's own codes, QDialog::Accepted; the other three have to be compared
    // by number.
    connect(save, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(append, &QPushButton::clicked, this, [this] { done(6); });
    connect(discard, &QPushButton::clicked, this, [this] { done(7); });
    help::connectHelp(*this, helpButton, [this] { return helpTopic_; });
    // Escape rejects with 0; map it onto Cancel.
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
}

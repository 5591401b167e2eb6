#include "main/project/TModifiedForm.h"

#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TModifiedForm::TModifiedForm(const tavrel::app::ModifiedDialogText& text, QWidget* parent)
    : QDialog(parent), helpTopic_(text.helpTopic) {
    setWindowTitle(platform::fromFileText(text.caption));
    auto* layout = new QVBoxLayout(this);
    NotSavedLabel = new QLabel(platform::fromFileText(text.label), this);
    SaveNowLabel = new QLabel(QStringLiteral("Save file now?"), this);
    layout->addWidget(NotSavedLabel);
    layout->addWidget(SaveNowLabel);
    auto* buttons = new QHBoxLayout;
    SaveButton = new QPushButton(QStringLiteral("&Save"), this);
    AppendButton = new QPushButton(QStringLiteral("&Append"), this);
    DiscardButton = new QPushButton(QStringLiteral("&Discard"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button3 = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {SaveButton, AppendButton, DiscardButton, Button2, Button3})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    AppendButton->setVisible(text.showAppend);
    SaveButton->setDefault(true);
    connect(SaveButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(AppendButton, &QPushButton::clicked, this, [this] { done(6); });
    connect(DiscardButton, &QPushButton::clicked, this, [this] { done(7); });
    help::connectHelp(*this, Button3, [this] { return helpTopic_; });
    // Escape rejects with 0; map it onto Cancel.
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
}

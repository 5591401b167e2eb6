#include "main/project/TFindReplaceDialog.h"

#include "main/project/ResultSearch.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindReplaceDialog::TFindReplaceDialog(QPlainTextEdit& target, QWidget* parent)
    : QDialog(parent), target_(target) {
    setWindowTitle(QStringLiteral("Replace"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FindEdit = new QLineEdit(this);
    ReplaceEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("Fi&nd what:"), FindEdit);
    form->addRow(QStringLiteral("Re&place with:"), ReplaceEdit);
    layout->addLayout(form);
    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    WholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    layout->addWidget(WholeWord);
    layout->addWidget(MatchCase);
    auto* buttons = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("&Find Next"), this);
    auto* replaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    auto* all = new QPushButton(QStringLiteral("Replace &All"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {find, replaceButton, all, cancel, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    find->setDefault(true);
    connect(find, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { replace(); });
    connect(all, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, help::FindReplace);
}

int TFindReplaceDialog::run(int action) {
    ResultSearch::Request request;
    request.text = FindEdit->text();
    request.replacement = ReplaceEdit->text();
    request.matchCase = MatchCase->isChecked();
    request.wholeWord = WholeWord->isChecked();
    request.action = static_cast<ResultSearch::Action>(action);
    return ResultSearch::Run(target_, request);
}

int TFindReplaceDialog::findNext() {
    return run(static_cast<int>(ResultSearch::Action::Find));
}

int TFindReplaceDialog::replace() {
    return run(static_cast<int>(ResultSearch::Action::Replace));
}

int TFindReplaceDialog::replaceAll() {
    return run(static_cast<int>(ResultSearch::Action::ReplaceAll));
}

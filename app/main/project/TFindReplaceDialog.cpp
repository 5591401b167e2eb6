/*
 * Collects the search text, the replacement and two options, and runs a search over a text window
 * on each click. The three public methods differ only in the action they pass to run, which builds
 * a fresh request and gives it to ResultSearch. The dialog keeps no search state of its own and
 * stays open between searches, until it is cancelled.
 */
#include "main/project/TFindReplaceDialog.h"

#include "base/DialogControls.h"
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

// The target is held by reference and must outlive the dialog.
TFindReplaceDialog::TFindReplaceDialog(QPlainTextEdit& target, QWidget* parent)
    : QDialog(parent), target_(target) {
    // Named as the Edit menu's command and the help name it: it finds as well as replaces.
    setWindowTitle(QStringLiteral("Find and Replace"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    find_ = NewControl<QLineEdit>(this, "FindEdit");
    replacement_ = NewControl<QLineEdit>(this, "ReplaceEdit");
    form->addRow(QStringLiteral("Fi&nd what:"), find_);
    form->addRow(QStringLiteral("Re&place with:"), replacement_);
    layout->addLayout(form);
    matchCase_ = NewControl<QCheckBox>(this, "MatchCase", QStringLiteral("Match &case"));
    wholeWord_ = NewControl<QCheckBox>(this, "WholeWord", QStringLiteral("Match &whole word only"));
    layout->addWidget(wholeWord_);
    layout->addWidget(matchCase_);
    auto* buttons = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("&Find Next"), this);
    auto* replaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    auto* all = new QPushButton(QStringLiteral("Replace &All"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {find, replaceButton, all, cancel, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Enter in either entry runs Find Next, so a replacement is not made by accident while typing.
    find->setDefault(true);
    // The clicks drop the int that the methods return; it is there for callers that use the
    // methods directly.
    connect(find, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { replace(); });
    connect(all, &QPushButton::clicked, this, [this] { replaceAll(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, help::FindReplace);
}

// The entries and boxes are read at each call, so an edit made between two clicks counts at once.
// The action travels as an int, which lets the header do without ResultSearch, and is cast back
// here. An empty search text is not stopped here but passed on, and the result of
// ResultSearch::Run is returned unchanged.
int TFindReplaceDialog::run(int action) {
    ResultSearch::Request request;
    request.text = find_->text();
    request.replacement = replacement_->text();
    request.matchCase = matchCase_->isChecked();
    request.wholeWord = wholeWord_->isChecked();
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

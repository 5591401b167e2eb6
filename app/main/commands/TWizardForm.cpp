/*
 * Leads the user through a tree of questions read from the queries lines, one node at a time.
 * WizardUpdate shows currentNode_ and refills the answers, run codes, help topic and More Info
 * text; UpdateButtons then derives captions and enabled buttons from that state and so has to
 * follow it. Next passes the chosen node through a shared library loaded by Open, while Back,
 * Start Over and Go To Node move without it. Closing stores the place, makes a last call into the
 * library and unloads it.
 */
#include "main/commands/TWizardForm.h"

#include "main/commands/TMoreInfoForm.h"
#include "base/DialogControls.h"
#include "main/core/RunnerFiles.h"
#include "main/runner/WorkFolderCall.h"
#include "base/core/MakerWebSite.h"
#include "options/core/SettingsRecords.h"
#include "platform/HelpViewer.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/QueriesFile.h"
#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"

#include <dlfcn.h>

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "base/DecimalEntry.h"
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using platform::MsgKind;

namespace {

QString wizardText(const std::string& bytes) {
    return platform::fromFileText(bytes);
}

} // namespace

// `place` is kept by reference and written in done, so it must outlive the dialog. The first node
// is shown from `lines` alone, before Open has loaded the library.
TWizardForm::TWizardForm(std::vector<std::string> lines, QString queriesPath, QString libraryPath,
                         std::string workFolder, int node, int step, tavrel::app::WizardPlace& place,
                         QWidget* parent)
    : QDialog(parent), place_(place), lines_(std::move(lines)), queriesPath_(std::move(queriesPath)),
      libraryPath_(std::move(libraryPath)), workFolder_(std::move(workFolder)) {
    setWindowTitle(QStringLiteral("Advisor Wizard"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    nodeLabel_ = NewControl<QLabel>(this, "NodeLabel");
    nodeLabel_->setToolTip(QStringLiteral("Click to show Go To Node"));
    nodeLabel_->installEventFilter(this);
    auto* stepLabel = NewControl<QLabel>(this, "StepLabel");
    top->addWidget(nodeLabel_);
    top->addStretch(1);
    top->addWidget(stepLabel);
    layout->addLayout(top);

    auto* question = NewControl<QGroupBox>(this, "QuestionGroupBox", QStringLiteral("Question"));
    auto* q = new QVBoxLayout(question);
    auto* query = NewControl<QTextEdit>(question, "QueryRichEdit");
    query->setReadOnly(true);
    q->addWidget(query);
    layout->addWidget(question, 1);

    auto* answerBox = NewControl<QGroupBox>(this, "AnswerRadioGroup", QStringLiteral("Answer"));
    answerLayout_ = new QVBoxLayout(answerBox);
    answers_ = new QButtonGroup(this);
    // idClicked fires for the user's clicks but not for setChecked, so code that ticks an answer
    // has to call UpdateButtons itself.
    connect(answers_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
    layout->addWidget(answerBox);

    auto* middle = new QHBoxLayout;
    auto* moreInfo = NewControl<QPushButton>(this, "MoreInfoButton", QStringLiteral("More Info"));
    moreInfo->setAutoDefault(false);
    middle->addWidget(moreInfo);
    book_ = NewControl<QGroupBox>(this, "AnalysisGroupBox");
    book_->setToolTip(QStringLiteral("Click to see book details"));
    book_->installEventFilter(this);
    auto* bookLayout = new QVBoxLayout(book_);
    auto* page = NewControl<QLabel>(book_, "PageNumberLabel");
    auto* title = new QLabel(QStringLiteral("Analysis of Ecological Communities"), book_);
    // The two labels cover most of the box and receive the mouse events there, so they need the
    // filter as well as the box.
    page->installEventFilter(this);
    title->installEventFilter(this);
    bookLayout->addWidget(page);
    bookLayout->addWidget(title);
    book_->hide();
    middle->addWidget(book_);
    auto* goToBox = NewControl<QGroupBox>(this, "GoToNodeGroupBox", QStringLiteral("Go To Node"));
    auto* go = new QHBoxLayout(goToBox);
    goToNode_ = NewControl<QLineEdit>(goToBox, "GoToNodeEdit");
    tavrel::app::SetWholeNumberEntry(goToNode_, 9);
    auto* goTo = NewControl<QPushButton>(goToBox, "GoToNodeButton", QStringLiteral("Go"));
    goTo->setAutoDefault(false);
    go->addWidget(goToNode_);
    go->addWidget(goTo);
    goToBox->hide();
    middle->addWidget(goToBox);
    middle->addStretch(1);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    back_ = NewControl<QPushButton>(this, "BackButton", QStringLiteral("< &Back"));
    next_ = NewControl<QPushButton>(this, "NextButton", QStringLiteral("&Next >"));
    auto* startOver = NewControl<QPushButton>(this, "StartOverButton", QStringLiteral("&Start Over"));
    auto* savePlace = NewControl<QPushButton>(this, "SavePlaceButton", QStringLiteral("Save && Exit"));
    auto* ok = NewControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    auto* cancel = NewControl<QPushButton>(this, "CancelButton", QStringLiteral("Cancel"));
    auto* help = NewControl<QPushButton>(this, "HelpButton", QStringLiteral("&Help"));
    // Without auto-default a focused button leaves Enter alone, and the key reaches keyPressEvent,
    // where it means Next.
    for (QPushButton* b : {back_, next_, startOver, savePlace, ok, cancel, help}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Must exist before the WizardUpdate call below, which writes the node's text into it.
    moreInfo_ = new TMoreInfoForm(this);

    connect(next_, &QPushButton::clicked, this, &TWizardForm::NextButtonClick);
    connect(back_, &QPushButton::clicked, this, &TWizardForm::BackButtonClick);
    connect(startOver, &QPushButton::clicked, this, &TWizardForm::StartOverButtonClick);
    connect(goTo, &QPushButton::clicked, this, &TWizardForm::GoToNodeButtonClick);
    connect(goToNode_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(moreInfo, &QPushButton::clicked, this, &TWizardForm::MoreInfoButtonClick);
    connect(savePlace, &QPushButton::clicked, this, [this] { done(SaveAndExit); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, [this] { return helpContext_; });

    // Node 0 stands for no place to resume: the wizard then starts at node 1, step 1, whatever
    // step was passed.
    if (node == 0) {
        node = 1;
        step = 1;
    }
    currentNode_ = node;
    currentStep_ = step;
    WizardUpdate();
    UpdateButtons();
}

// Covers a dialog destroyed without having been closed through done, which sets library_ to null
// after unloading it.
TWizardForm::~TWizardForm() {
    if (library_)
        dlclose(library_);
}

// Checks the queries lines and the library file, loads the library, finds its entry point and
// makes a first call. Each failure shows its own message and returns false. A library loaded
// before a later failure stays in library_ and is released by done or the destructor.
bool TWizardForm::Open() {
    if (lines_.empty()) {
        platform::ui().messageBox(MsgKind::Error, queriesPath_ + QStringLiteral(" not found"));
        return false;
    }
    if (!QFileInfo::exists(libraryPath_)) {
        platform::ui().messageBox(MsgKind::Error, libraryPath_ + QStringLiteral(" not found."));
        return false;
    }
    // Only this absolute path is loaded: the work folder never enters the
    // search.
    library_ = dlopen(QFile::encodeName(libraryPath_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        platform::ui().messageBox(MsgKind::Error, libraryPath_ + QStringLiteral(" not loaded."));
        return false;
    }
    entry_ = reinterpret_cast<AdvisorEntry>(dlsym(library_, "ADVISORCORE7"));
    if (!entry_) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Library entry point not found."));
        return false;
    }
    // The first call passes node 0 and expects the library to replace it; a node still 0 means
    // that it could not start.
    std::int32_t node = 0;
    callAdvisor(node, 0, 0);
    if (node == 0) {
        DisplayError();
        return false;
    }
    return true;
}

// The library receives pointers: it may change `node`, which the caller sees, while a change to
// `answer` stays in this copy. State 0 is an ordinary call and 1 the closing one. Without an entry
// point `node` is left as it came.
void TWizardForm::callAdvisor(std::int32_t& node, std::int32_t answer, std::int32_t state) {
    abortState_ = state;
    // The error file read when the library answers node 0 is then its own.
    tavrel::app::ForgetEarlierError(workFolder_);
    if (entry_)
        tavrel::app::CallInWorkFolder(workFolder_, [&] { entry_(&node, &answer, &abortState_); });
}

void TWizardForm::DisplayError() {
    // The library writes its messages into the work folder.
    QString message;
    QFile err(
        QDir(QString::fromStdString(workFolder_)).filePath(QLatin1String(tavrel::workfiles::ErrorFile)));
    if (err.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = err.readAll();
        // Leading empty lines are dropped and trailing ones reduced to a single '\r': an empty
        // line, "Bad file" and two empty lines become "Bad file\r". Empty lines in between are
        // kept.
        for (QByteArray line : bytes.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty() && message.isEmpty())
                continue;
            message += wizardText(line.toStdString()) + QLatin1Char('\r');
        }
        while (message.endsWith(QStringLiteral("\r\r")))
            message.chop(1);
    }
    // A file that is absent, unreadable or blank still gives the user a message.
    if (message.trimmed().isEmpty())
        message = QStringLiteral("Operation failed");
    platform::ui().messageBox(MsgKind::Error, message);
}

void TWizardForm::syntaxError(int line, int node) {
    platform::ui().messageBox(MsgKind::Error, wizardText(tavrel::QueriesSyntaxError(
                                                  line, node, platform::toFileText(queriesPath_))));
}

void TWizardForm::WizardUpdate() {
    book_->hide();
    nodeLabel_->setText(QStringLiteral("Node: ") + QString::number(currentNode_));
    const tavrel::QueriesNode n = tavrel::ReadQueriesNode(lines_, currentNode_);
    if (n.found) {
        isConclusion_ = n.conclusion;
        QStringList question;
        for (const std::string& line : n.question)
            question << wizardText(line);
        ControlOf<QTextEdit>(*this, "QueryRichEdit")->setPlainText(question.join(QLatin1Char('\n')));
        // buttons() returns a list of its own, so buttons can be removed from the group during the
        // loop. Deleting a radio button also takes it out of the layout.
        for (QAbstractButton* b : answers_->buttons()) {
            answers_->removeButton(b);
            delete b;
        }
        answerNodes_.clear();
        // A node's own topic comes as a context number from the queries
        // file; an unknown number or none opens the advisor's page.
        helpContext_ = n.hasHelp ? help::topicForNumber(n.helpTopic).value_or(help::Advisor) : help::Advisor;
        if (n.hasPage) {
            ControlOf<QLabel>(*this, "PageNumberLabel")
                ->setText(QStringLiteral("See page ") + wizardText(n.page));
            book_->show();
        }
        auto* answerBox = ControlOf<QGroupBox>(*this, "AnswerRadioGroup");
        for (const tavrel::QueriesAnswer& a : n.answers) {
            auto* radio = new QRadioButton(wizardText(a.text), answerBox);
            // The button's id is its index in answerNodes_, which was emptied above, so ids start
            // at 0 for each node. selectedAnswer, selectAnswer and NextButtonClick rely on this
            // match.
            answers_->addButton(radio, static_cast<int>(answerNodes_.size()));
            answerLayout_->addWidget(radio);
            answerNodes_.push_back(a.node);
        }
        // Allows 25 pixels for each answer and 22 for the frame and title: three answers give 97.
        if (!n.answers.empty())
            answerBox->setFixedHeight(25 * static_cast<int>(n.answers.size()) + 22);
        else
            answerBox->setFixedHeight(22);
        // The codes are appended, so runCodes_ must be empty on entry. Back, Start Over and Go To
        // Node clear it first; Next gets here only when it is already empty.
        for (const std::string& code : n.runCodes)
            runCodes_ << wizardText(code);
        // A lone answer is ticked in advance, so Next can be used without a click.
        if (answerNodes_.size() == 1)
            answers_->button(0)->setChecked(true);
        QStringList more;
        for (const std::string& line : n.moreInfo)
            more << wizardText(line);
        moreInfo_->setLines(more);
    }
    if (n.errorLine != 0)
        syntaxError(n.errorLine, currentNode_);
}

// Gives -1 when no answer is ticked, which the callers test as a value below 0.
int TWizardForm::selectedAnswer() const {
    return answers_->checkedId();
}

// An index without a button changes no tick; the buttons are refreshed either way.
void TWizardForm::selectAnswer(int index) {
    if (QAbstractButton* b = answers_->button(index))
        b->setChecked(true);
    UpdateButtons();
}

QString TWizardForm::questionText() const {
    return ControlOf<QTextEdit>(*this, "QueryRichEdit")->toPlainText();
}

QString TWizardForm::answerText(int index) const {
    const QAbstractButton* b = answers_->button(index);
    return b ? b->text() : QString();
}

QString TWizardForm::moreInfoText() const {
    return moreInfo_->text();
}

void TWizardForm::UpdateButtons() {
    ControlOf<QPushButton>(*this, "GoToNodeButton")->setEnabled(!goToNode_->text().isEmpty());
    // A node without answers keeps Next enabled, because it may hold run codes that Next has to
    // start.
    next_->setEnabled(selectedAnswer() >= 0 || answerNodes_.empty());
    // The history starts empty, so after resuming at a saved place Back is disabled even when the
    // step is above 1.
    back_->setEnabled(!nodeHistory_.empty());
    ControlOf<QLabel>(*this, "StepLabel")->setText(QStringLiteral("Step ") + QString::number(currentStep_));
    next_->setText(runCodes_.isEmpty() ? QStringLiteral("&Next >") : QStringLiteral("Run"));
    ControlOf<QGroupBox>(*this, "QuestionGroupBox")
        ->setTitle(isConclusion_ ? QStringLiteral("Conclusion") : QStringLiteral("Question"));
    ControlOf<QGroupBox>(*this, "AnswerRadioGroup")
        ->setTitle(isConclusion_ ? QStringLiteral("Action") : QStringLiteral("Answer"));
    // Node 1 is the starting point, so there is no place worth saving there.
    ControlOf<QPushButton>(*this, "SavePlaceButton")->setEnabled(currentNode_ > 1);
}

// Run codes take precedence over moving on: the dialog then closes with Run. Otherwise the node
// belonging to the answer goes through the library, and history, memory and step change only after
// it has returned a node other than 0.
void TWizardForm::NextButtonClick() {
    if (!answerNodes_.empty() && selectedAnswer() < 0) {
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("Please select an answer before continuing."));
        return;
    }
    if (!runCodes_.isEmpty()) {
        done(Run);
        return;
    }
    // A node with neither answers nor steps leads nowhere: Next stays put.
    if (answerNodes_.empty())
        return;
    const int chosen = selectedAnswer();
    // At node 5, step 2, with answer nodes {7, 9}, ticking the second answer sends node 9 and
    // answer 1. If the library leaves 9, the history gains 5, answer 1 is remembered for node 5,
    // and node 9 appears as step 3.
    std::int32_t node = answerNodes_[static_cast<std::size_t>(chosen)];
    callAdvisor(node, chosen, 0);
    if (node == 0) {
        DisplayError();
        return;
    }
    nodeHistory_.push_back(currentNode_);
    answerMemory_[currentNode_] = chosen;
    currentNode_ = node;
    WizardUpdate();
    // A node answered before gets its former answer ticked again. The memory survives Back, so
    // going back and forward keeps the choices.
    const auto remembered = answerMemory_.find(currentNode_);
    if (remembered != answerMemory_.end())
        selectAnswer(remembered->second);
    ++currentStep_;
    UpdateButtons();
}

void TWizardForm::BackButtonClick() {
    if (nodeHistory_.empty())
        return;
    // Cleared before WizardUpdate, or the codes of the node being left would turn Next into Run on
    // the earlier one.
    runCodes_.clear();
    currentNode_ = nodeHistory_.back();
    nodeHistory_.pop_back();
    WizardUpdate();
    const auto remembered = answerMemory_.find(currentNode_);
    if (remembered != answerMemory_.end())
        selectAnswer(remembered->second);
    --currentStep_;
    UpdateButtons();
}

// Forgets the remembered answers too, unlike Back, so no earlier choice reappears.
void TWizardForm::StartOverButtonClick() {
    runCodes_.clear();
    answerMemory_.clear();
    nodeHistory_.clear();
    currentNode_ = 1;
    currentStep_ = 1;
    WizardUpdate();
    UpdateButtons();
}

// Searches the header lines, those starting with '#', for the number typed. A successful jump
// begins a new path: history and answers are cleared and the step returns to 1. If the node is not
// found, the current one stays.
void TWizardForm::GoToNodeButtonClick() {
    bool ok = false;
    const int number = goToNode_->text().toInt(&ok);
    if (!ok)
        return;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (line.empty() || line.front() != '#')
            continue;
        int header = 0;
        bool conclusion = false;
        if (!tavrel::ParseQueriesHeader(line, header, conclusion)) {
            // A malformed header ahead of the wanted node ends the search. The index is raised by
            // one because lines are reported counting from 1.
            syntaxError(static_cast<int>(i) + 1, number);
            return;
        }
        if (header == number) {
            runCodes_.clear();
            answerMemory_.clear();
            nodeHistory_.clear();
            currentNode_ = number;
            currentStep_ = 1;
            WizardUpdate();
            UpdateButtons();
            return;
        }
    }
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("Node ") + QString::number(number) +
                                                  QStringLiteral(" not found"));
}

void TWizardForm::NodeLabelClick() {
    QWidget* goToBox = goToNode_->parentWidget();
    // isHidden tells whether the box itself was hidden, so the toggle does not depend on whether
    // the dialog is on screen.
    const bool show = goToBox->isHidden();
    goToBox->setVisible(show);
    nodeLabel_->setToolTip(show ? QStringLiteral("Click to hide Go To Node")
                                : QStringLiteral("Click to show Go To Node"));
    if (show)
        goToNode_->setFocus();
}

void TWizardForm::MoreInfoButtonClick() {
    // The text was set when the node was shown; the help topic is handed over only now.
    moreInfo_->setHelpContext(helpContext_);
    moreInfo_->exec();
}

// Acts on the release of a mouse button over the node label, the book box or one of the labels in
// it, and consumes that event; everything else goes to the base class.
bool TWizardForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == nodeLabel_) {
            NodeLabelClick();
            return true;
        }
        if (watched == book_ || watched->parent() == book_) {
            platform::openWebAddress(
                QUrl(QString::fromLatin1(tavrel::app::MakerWebSite) + QStringLiteral("book.htm")));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TWizardForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Backspace belongs to the node number while it is being typed.
    if (key == Qt::Key_Backspace && !goToNode_->hasFocus()) {
        if (back_->isEnabled())
            BackButtonClick();
        event->accept();
        return;
    }
    // Enter acts like a click on Next or Run. It is accepted even when Next is disabled, so the
    // base dialog does not handle it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (next_->isEnabled())
            NextButtonClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// OK, Cancel, Run and Save & Exit all end here, and closed_ lets the closing work happen once. Run
// and Save & Exit store the current node and step, OK resets the place to node 1, step 1, and
// Cancel leaves it as it was.
void TWizardForm::done(int result) {
    if (!closed_) {
        closed_ = true;
        tavrel::app::WizardPlace& place = place_;
        if (result == Run || result == SaveAndExit) {
            place.node = currentNode_;
            place.step = currentStep_;
        } else if (result == QDialog::Accepted) {
            place.node = 1;
            place.step = 1;
        }
        // The closing call has to come before dlclose, since entry_ points into the library. It
        // works on a copy of the node, and its result is not examined.
        if (entry_) {
            std::int32_t node = currentNode_;
            callAdvisor(node, 0, 1);
        }
        // After unloading, the pointer would lead to code that is gone; with null, callAdvisor
        // skips the call.
        entry_ = nullptr;
        if (library_) {
            dlclose(library_);
            library_ = nullptr;
        }
    }
    QDialog::done(result);
}

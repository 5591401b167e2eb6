#include "main/commands/TWizardForm.h"

#include "main/commands/TMoreInfoForm.h"
#include "main/runner/WorkFolderCall.h"
#include "base/core/MakerWebSite.h"
#include "options/core/SettingsRecords.h"
#include "platform/HelpViewer.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/QueriesFile.h"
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
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using platform::MsgKind;

namespace {

QString text(const std::string& bytes) {
    return platform::fromFileText(bytes);
}

} // namespace

TWizardForm::TWizardForm(std::vector<std::string> lines, QString queriesPath, QString libraryPath,
                         std::string workFolder, int node, int step, tavrel::app::WizardPlace& place,
                         QWidget* parent)
    : QDialog(parent), place_(place), lines_(std::move(lines)), queriesPath_(std::move(queriesPath)),
      libraryPath_(std::move(libraryPath)), workFolder_(std::move(workFolder)) {
    setWindowTitle(QStringLiteral("Advisor Wizard"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    NodeLabel = new QLabel(this);
    NodeLabel->setToolTip(QStringLiteral("Click to show Go To Node"));
    NodeLabel->installEventFilter(this);
    StepLabel = new QLabel(this);
    top->addWidget(NodeLabel);
    top->addStretch(1);
    top->addWidget(StepLabel);
    layout->addLayout(top);

    QuestionGroupBox = new QGroupBox(QStringLiteral("Question"), this);
    auto* q = new QVBoxLayout(QuestionGroupBox);
    QueryRichEdit = new QTextEdit(QuestionGroupBox);
    QueryRichEdit->setReadOnly(true);
    q->addWidget(QueryRichEdit);
    layout->addWidget(QuestionGroupBox, 1);

    AnswerRadioGroup = new QGroupBox(QStringLiteral("Answer"), this);
    answerLayout_ = new QVBoxLayout(AnswerRadioGroup);
    answers_ = new QButtonGroup(this);
    connect(answers_, &QButtonGroup::idClicked, this, [this] { UpdateButtons(); });
    layout->addWidget(AnswerRadioGroup);

    auto* middle = new QHBoxLayout;
    MoreInfoButton = new QPushButton(QStringLiteral("More Info"), this);
    MoreInfoButton->setAutoDefault(false);
    middle->addWidget(MoreInfoButton);
    AnalysisGroupBox = new QGroupBox(this);
    AnalysisGroupBox->setToolTip(QStringLiteral("Click to see book details"));
    AnalysisGroupBox->installEventFilter(this);
    auto* book = new QVBoxLayout(AnalysisGroupBox);
    PageNumberLabel = new QLabel(AnalysisGroupBox);
    auto* title = new QLabel(QStringLiteral("Analysis of Ecological Communities"), AnalysisGroupBox);
    PageNumberLabel->installEventFilter(this);
    title->installEventFilter(this);
    book->addWidget(PageNumberLabel);
    book->addWidget(title);
    AnalysisGroupBox->hide();
    middle->addWidget(AnalysisGroupBox);
    GoToNodeGroupBox = new QGroupBox(QStringLiteral("Go To Node"), this);
    auto* go = new QHBoxLayout(GoToNodeGroupBox);
    GoToNodeEdit = new QLineEdit(GoToNodeGroupBox);
    GoToNodeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), GoToNodeEdit));
    GoToNodeButton = new QPushButton(QStringLiteral("Go"), GoToNodeGroupBox);
    GoToNodeButton->setAutoDefault(false);
    go->addWidget(GoToNodeEdit);
    go->addWidget(GoToNodeButton);
    GoToNodeGroupBox->hide();
    middle->addWidget(GoToNodeGroupBox);
    middle->addStretch(1);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    BackButton = new QPushButton(QStringLiteral("< &Back"), this);
    NextButton = new QPushButton(QStringLiteral("&Next >"), this);
    StartOverButton = new QPushButton(QStringLiteral("&Start Over"), this);
    SavePlaceButton = new QPushButton(QStringLiteral("Save && Exit"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b :
         {BackButton, NextButton, StartOverButton, SavePlaceButton, OKButton, CancelButton, HelpButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    MoreInfo = new TMoreInfoForm(this);

    connect(NextButton, &QPushButton::clicked, this, &TWizardForm::NextButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TWizardForm::BackButtonClick);
    connect(StartOverButton, &QPushButton::clicked, this, &TWizardForm::StartOverButtonClick);
    connect(GoToNodeButton, &QPushButton::clicked, this, &TWizardForm::GoToNodeButtonClick);
    connect(GoToNodeEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(MoreInfoButton, &QPushButton::clicked, this, &TWizardForm::MoreInfoButtonClick);
    connect(SavePlaceButton, &QPushButton::clicked, this, [this] { done(SaveAndExit); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, HelpButton, [this] { return helpContext_; });

    if (node == 0) {
        node = 1;
        step = 1;
    }
    CurrentNode = node;
    CurrentStep = step;
    WizardUpdate();
    UpdateButtons();
}

TWizardForm::~TWizardForm() {
    if (library_)
        dlclose(library_);
}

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
    std::int32_t node = 0;
    callAdvisor(node, 0, 0);
    if (node == 0) {
        DisplayError();
        return false;
    }
    return true;
}

void TWizardForm::callAdvisor(std::int32_t& node, std::int32_t answer, std::int32_t state) {
    abortState_ = state;
    if (entry_)
        tavrel::app::CallInWorkFolder(workFolder_, [&] { entry_(&node, &answer, &abortState_); });
}

void TWizardForm::DisplayError() {
    // The library writes its messages into the work folder.
    QString message;
    QFile err(QDir(QString::fromStdString(workFolder_)).filePath(QStringLiteral("TAVREL.ERR")));
    if (err.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = err.readAll();
        for (QByteArray line : bytes.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty() && message.isEmpty())
                continue;
            message += text(line.toStdString()) + QLatin1Char('\r');
        }
        while (message.endsWith(QStringLiteral("\r\r")))
            message.chop(1);
    }
    if (message.trimmed().isEmpty())
        message = QStringLiteral("Operation failed");
    platform::ui().messageBox(MsgKind::Error, message);
}

void TWizardForm::syntaxError(int line, int node) {
    platform::ui().messageBox(
        MsgKind::Error, text(tavrel::QueriesSyntaxError(line, node, platform::toFileText(queriesPath_))));
}

void TWizardForm::WizardUpdate() {
    AnalysisGroupBox->hide();
    NodeLabel->setText(QStringLiteral("Node: ") + QString::number(CurrentNode));
    const tavrel::QueriesNode n = tavrel::ReadQueriesNode(lines_, CurrentNode);
    if (n.found) {
        IsConclusion = n.conclusion;
        QStringList question;
        for (const std::string& line : n.question)
            question << text(line);
        QueryRichEdit->setPlainText(question.join(QLatin1Char('\n')));
        for (QAbstractButton* b : answers_->buttons()) {
            answers_->removeButton(b);
            delete b;
        }
        answerNodes_.clear();
        // A node's own topic comes as a context number from the queries
        // file; an unknown number or none opens the advisor's page.
        helpContext_ = n.hasHelp ? help::topicForNumber(n.helpTopic).value_or(help::Advisor) : help::Advisor;
        if (n.hasPage) {
            PageNumberLabel->setText(QStringLiteral("See page ") + text(n.page));
            AnalysisGroupBox->show();
        }
        for (const tavrel::QueriesAnswer& a : n.answers) {
            auto* radio = new QRadioButton(text(a.text), AnswerRadioGroup);
            answers_->addButton(radio, static_cast<int>(answerNodes_.size()));
            answerLayout_->addWidget(radio);
            answerNodes_.push_back(a.node);
        }
        if (!n.answers.empty())
            AnswerRadioGroup->setFixedHeight(25 * static_cast<int>(n.answers.size()) + 22);
        else
            AnswerRadioGroup->setFixedHeight(22);
        for (const std::string& code : n.runCodes)
            WizardRunCodes << text(code);
        if (answerNodes_.size() == 1)
            answers_->button(0)->setChecked(true);
        QStringList more;
        for (const std::string& line : n.moreInfo)
            more << text(line);
        MoreInfo->setLines(more);
    }
    if (n.errorLine != 0)
        syntaxError(n.errorLine, CurrentNode);
}

int TWizardForm::selectedAnswer() const {
    return answers_->checkedId();
}

void TWizardForm::selectAnswer(int index) {
    if (QAbstractButton* b = answers_->button(index))
        b->setChecked(true);
    UpdateButtons();
}

QString TWizardForm::questionText() const {
    return QueryRichEdit->toPlainText();
}

QString TWizardForm::answerText(int index) const {
    const QAbstractButton* b = answers_->button(index);
    return b ? b->text() : QString();
}

QString TWizardForm::moreInfoText() const {
    return MoreInfo->text();
}

void TWizardForm::UpdateButtons() {
    GoToNodeButton->setEnabled(!GoToNodeEdit->text().isEmpty());
    NextButton->setEnabled(selectedAnswer() >= 0 || answerNodes_.empty());
    BackButton->setEnabled(!nodeHistory_.empty());
    StepLabel->setText(QStringLiteral("Step ") + QString::number(CurrentStep));
    NextButton->setText(WizardRunCodes.isEmpty() ? QStringLiteral("&Next >") : QStringLiteral("Run"));
    QuestionGroupBox->setTitle(IsConclusion ? QStringLiteral("Conclusion") : QStringLiteral("Question"));
    AnswerRadioGroup->setTitle(IsConclusion ? QStringLiteral("Action") : QStringLiteral("Answer"));
    SavePlaceButton->setEnabled(CurrentNode > 1);
}

void TWizardForm::NextButtonClick() {
    if (!answerNodes_.empty() && selectedAnswer() < 0) {
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("Please select an answer before continuing."));
        return;
    }
    if (!WizardRunCodes.isEmpty()) {
        done(Run);
        return;
    }
    // A node with neither answers nor steps leads nowhere: Next stays put.
    if (answerNodes_.empty())
        return;
    const int chosen = selectedAnswer();
    std::int32_t node = answerNodes_[static_cast<std::size_t>(chosen)];
    callAdvisor(node, chosen, 0);
    if (node == 0) {
        DisplayError();
        return;
    }
    nodeHistory_.push_back(CurrentNode);
    answerMemory_[CurrentNode] = chosen;
    CurrentNode = node;
    WizardUpdate();
    const auto remembered = answerMemory_.find(CurrentNode);
    if (remembered != answerMemory_.end())
        selectAnswer(remembered->second);
    ++CurrentStep;
    UpdateButtons();
}

void TWizardForm::BackButtonClick() {
    if (nodeHistory_.empty())
        return;
    WizardRunCodes.clear();
    CurrentNode = nodeHistory_.back();
    nodeHistory_.pop_back();
    WizardUpdate();
    const auto remembered = answerMemory_.find(CurrentNode);
    if (remembered != answerMemory_.end())
        selectAnswer(remembered->second);
    --CurrentStep;
    UpdateButtons();
}

void TWizardForm::StartOverButtonClick() {
    WizardRunCodes.clear();
    answerMemory_.clear();
    nodeHistory_.clear();
    CurrentNode = 1;
    CurrentStep = 1;
    WizardUpdate();
    UpdateButtons();
}

void TWizardForm::GoToNodeButtonClick() {
    bool ok = false;
    const int number = GoToNodeEdit->text().toInt(&ok);
    if (!ok)
        return;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        if (line.empty() || line.front() != '#')
            continue;
        int header = 0;
        bool conclusion = false;
        if (!tavrel::ParseQueriesHeader(line, header, conclusion)) {
            syntaxError(static_cast<int>(i) + 1, number);
            return;
        }
        if (header == number) {
            WizardRunCodes.clear();
            answerMemory_.clear();
            nodeHistory_.clear();
            CurrentNode = number;
            CurrentStep = 1;
            WizardUpdate();
            UpdateButtons();
            return;
        }
    }
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("Node ") + QString::number(number) +
                                                  QStringLiteral(" not found"));
}

void TWizardForm::NodeLabelClick() {
    const bool show = GoToNodeGroupBox->isHidden();
    GoToNodeGroupBox->setVisible(show);
    NodeLabel->setToolTip(show ? QStringLiteral("Click to hide Go To Node")
                               : QStringLiteral("Click to show Go To Node"));
    if (show)
        GoToNodeEdit->setFocus();
}

void TWizardForm::MoreInfoButtonClick() {
    MoreInfo->setHelpContext(helpContext_);
    MoreInfo->exec();
}

bool TWizardForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == NodeLabel) {
            NodeLabelClick();
            return true;
        }
        if (watched == AnalysisGroupBox || watched->parent() == AnalysisGroupBox) {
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
    if (key == Qt::Key_Backspace && !GoToNodeEdit->hasFocus()) {
        if (BackButton->isEnabled())
            BackButtonClick();
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (NextButton->isEnabled())
            NextButtonClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TWizardForm::done(int result) {
    if (!closed_) {
        closed_ = true;
        tavrel::app::WizardPlace& place = place_;
        if (result == Run || result == SaveAndExit) {
            place.node = CurrentNode;
            place.step = CurrentStep;
        } else if (result == QDialog::Accepted) {
            place.node = 1;
            place.step = 1;
        }
        if (entry_) {
            std::int32_t node = CurrentNode;
            callAdvisor(node, 0, 1);
        }
        entry_ = nullptr;
        if (library_) {
            dlclose(library_);
            library_ = nullptr;
        }
    }
    QDialog::done(result);
}

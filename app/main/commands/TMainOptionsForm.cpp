#include "main/commands/TMainOptionsForm.h"

#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using tavrel::app::ProgramOptions;

namespace {

constexpr int kMinReopenFiles = 1;
constexpr int kMaxReopenFiles = 50;

const char* const kMessageCaptions[TMainOptionsForm::MessageRowCount] = {
    "Getting Started",     "Ordination",     "NMS Scores",         "Dendrogram",
    "Species-Area Curves", "NMS Scree Plot", "Matching Row Names", "Software Updates"};

} // namespace

TMainOptionsForm::TMainOptionsForm(ProgramOptions& options, Services services, QWidget* parent)
    : QDialog(parent), options_(options), services_(std::move(services)) {
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto* mg = new QGridLayout(messages);
    for (int row = 0; row < MessageRowCount; ++row) {
        MessageCheckBoxes[row] = new QCheckBox(QString::fromLatin1(kMessageCaptions[row]), messages);
        ViewButtons[row] = new QPushButton(QStringLiteral("View"), messages);
        ViewButtons[row]->setAutoDefault(false);
        ViewButtons[row]->setEnabled(static_cast<bool>(services_.showMessage[row]));
        mg->addWidget(MessageCheckBoxes[row], row, 0);
        mg->addWidget(ViewButtons[row], row, 1);
        connect(ViewButtons[row], &QPushButton::clicked, this, [this, row] { ViewButtonClick(row); });
    }
    left->addWidget(messages);

    auto* sounds = new QGroupBox(QStringLiteral("Sounds"), this);
    auto* sg = new QVBoxLayout(sounds);
    AnalysisCompletionCheckBox = new QCheckBox(QStringLiteral("Analysis completion"), sounds);
    AnalysisErrorCheckBox = new QCheckBox(QStringLiteral("Analysis error"), sounds);
    ResultsSearchNotFoundCheckBox = new QCheckBox(QStringLiteral("Results search not found"), sounds);
    BatchCompletionCheckBox = new QCheckBox(QStringLiteral("Batch completion"), sounds);
    for (QCheckBox* c : {AnalysisCompletionCheckBox, AnalysisErrorCheckBox, ResultsSearchNotFoundCheckBox,
                         BatchCompletionCheckBox})
        sg->addWidget(c);
    left->addWidget(sounds);

    auto* reopen = new QGroupBox(QStringLiteral("File | Reopen Menu"), this);
    auto* rg = new QGridLayout(reopen);
    ReopenFilePathsCheckBox = new QCheckBox(QStringLiteral("Include file paths"), reopen);
    ReopenFileHintsCheckBox = new QCheckBox(QStringLiteral("Show paths in hint"), reopen);
    ReopenMaxFilesSpinEdit = new QSpinBox(reopen);
    ReopenMaxFilesSpinEdit->setRange(kMinReopenFiles, kMaxReopenFiles);
    rg->addWidget(ReopenFilePathsCheckBox, 0, 0, 1, 2);
    rg->addWidget(ReopenFileHintsCheckBox, 1, 0, 1, 2);
    rg->addWidget(new QLabel(QStringLiteral("Maximum file history"), reopen), 2, 0);
    rg->addWidget(ReopenMaxFilesSpinEdit, 2, 1);
    right->addWidget(reopen);
    connect(ReopenFilePathsCheckBox, &QCheckBox::clicked, this, [this] { ReopenFilePathsCheckBoxClick(); });

    ShowCellHeadingsCheckBox =
        new QCheckBox(QStringLiteral("Show matrix column letters and row numbers"), this);
    right->addWidget(ShowCellHeadingsCheckBox);
    connect(ShowCellHeadingsCheckBox, &QCheckBox::clicked, this, [this](bool on) {
        if (!loading_ && services_.setCellHeadings)
            services_.setCellHeadings(on);
    });

    auto* screen = new QGroupBox(QStringLiteral("Screen / Printer"), this);
    auto* scg = new QVBoxLayout(screen);
    FontsButton = new QPushButton(QStringLiteral("Fonts"), screen);
    FontsButton->setAutoDefault(false);
    FontsButton->setEnabled(static_cast<bool>(services_.fonts));
    scg->addWidget(FontsButton);
    right->addWidget(screen);
    connect(FontsButton, &QPushButton::clicked, this, [this] { services_.fonts(); });

    auto* numbers = new QGroupBox(QStringLiteral("Matrix Numbers"), this);
    auto* ng = new QVBoxLayout(numbers);
    FormatButton = new QPushButton(QStringLiteral("Format"), numbers);
    FormatButton->setAutoDefault(false);
    FormatButton->setEnabled(static_cast<bool>(services_.numberFormat));
    ng->addWidget(FormatButton);
    right->addWidget(numbers);
    connect(FormatButton, &QPushButton::clicked, this, [this] { services_.numberFormat(); });

    auto* help = new QGroupBox(QStringLiteral("Help System"), this);
    auto* hg = new QVBoxLayout(help);
    HelpSystemButton = new QPushButton(QStringLiteral("Font"), help);
    HelpSystemButton->setAutoDefault(false);
    hg->addWidget(HelpSystemButton);
    right->addWidget(help);
    right->addStretch(1);
    connect(HelpSystemButton, &QPushButton::clicked, this, help::helpFor(help::HelpSystemPreferences));

    auto* buttons = new QHBoxLayout;
    AllDefaultsButton = new QPushButton(QStringLiteral("&All Defaults"), this);
    AllDefaultsButton->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(AllDefaultsButton);
    buttons->addStretch(1);
    for (QPushButton* b : {OKButton, CancelButton, HelpButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(AllDefaultsButton, &QPushButton::clicked, this, [this] { AllDefaultsButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, HelpButton, help::MainPreferences);

    savedShowCellHeadings_ = options_.ShowCellHeadings;
    loadControls(options_);
}

bool& TMainOptionsForm::suppressSwitch(int row) {
    switch (row) {
    case GettingStarted:
        return options_.SuppressOpeningMsg;
    case Ordination:
        return options_.SuppressOrdGraphMsg;
    case NMSScores:
        return options_.SuppressNMSScoresMsg;
    case Dendrogram:
        return options_.SuppressDendGraphMsg;
    case SpeciesAreaCurves:
        return options_.SuppressSpecGraphMsg;
    case NMSScreePlot:
        return options_.SuppressStressGraphMsg;
    case MatchingRowNames:
        return options_.SuppressMatchingNamesMsg;
    default:
        return options_.SuppressSoftwareUpdateMsg;
    }
}

void TMainOptionsForm::loadControls(const ProgramOptions& from) {
    loading_ = true;
    const bool suppressed[MessageRowCount] = {from.SuppressOpeningMsg,       from.SuppressOrdGraphMsg,
                                              from.SuppressNMSScoresMsg,     from.SuppressDendGraphMsg,
                                              from.SuppressSpecGraphMsg,     from.SuppressStressGraphMsg,
                                              from.SuppressMatchingNamesMsg, from.SuppressSoftwareUpdateMsg};
    // A ticked box means the message is shown.
    for (int row = 0; row < MessageRowCount; ++row)
        MessageCheckBoxes[row]->setChecked(!suppressed[row]);
    AnalysisCompletionCheckBox->setChecked(from.AnalysisEndBeep);
    AnalysisErrorCheckBox->setChecked(from.AnalysisErrorBeep);
    ResultsSearchNotFoundCheckBox->setChecked(from.SearchNotFoundBeep);
    BatchCompletionCheckBox->setChecked(from.BatchEndBeep);
    ReopenFilePathsCheckBox->setChecked(from.ReopenFilePaths);
    ReopenFileHintsCheckBox->setChecked(from.ReopenFileHints);
    ReopenFileHintsCheckBox->setEnabled(!from.ReopenFilePaths);
    // The spin edit holds the value within its bounds: 100 shows as 50.
    ReopenMaxFilesSpinEdit->setValue(std::clamp(from.ReopenMaxFiles, kMinReopenFiles, kMaxReopenFiles));
    ShowCellHeadingsCheckBox->setChecked(from.ShowCellHeadings);
    loading_ = false;
}

void TMainOptionsForm::ViewButtonClick(int row) {
    if (!services_.showMessage[row])
        return;
    bool& suppress = suppressSwitch(row);
    suppress = !MessageCheckBoxes[row]->isChecked();
    services_.showMessage[row]();
    // The message may have changed its switch ("Don't show ... again").
    MessageCheckBoxes[row]->setChecked(!suppress);
}

void TMainOptionsForm::ReopenFilePathsCheckBoxClick() {
    ReopenFileHintsCheckBox->setEnabled(!ReopenFilePathsCheckBox->isChecked());
}

void TMainOptionsForm::AllDefaultsButtonClick() {
    // Controls only; "Show Cell Headings" too is stored only on OK.
    loadControls(tavrel::app::ProgramOptionDefaults());
}

void TMainOptionsForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMainOptionsForm::done(int result) {
    if (result != QDialog::Accepted) {
        options_.ShowCellHeadings = savedShowCellHeadings_;
        if (services_.setCellHeadings)
            services_.setCellHeadings(savedShowCellHeadings_);
        QDialog::done(result);
        return;
    }
    for (int row = 0; row < MessageRowCount; ++row)
        suppressSwitch(row) = !MessageCheckBoxes[row]->isChecked();
    options_.AnalysisEndBeep = AnalysisCompletionCheckBox->isChecked();
    options_.AnalysisErrorBeep = AnalysisErrorCheckBox->isChecked();
    options_.SearchNotFoundBeep = ResultsSearchNotFoundCheckBox->isChecked();
    options_.BatchEndBeep = BatchCompletionCheckBox->isChecked();
    options_.ReopenFilePaths = ReopenFilePathsCheckBox->isChecked();
    options_.ReopenFileHints = ReopenFileHintsCheckBox->isChecked();
    options_.ReopenMaxFiles = ReopenMaxFilesSpinEdit->value();
    options_.ShowCellHeadings = ShowCellHeadingsCheckBox->isChecked();
    if (services_.setCellHeadings)
        services_.setCellHeadings(options_.ShowCellHeadings);
    if (services_.rebuildReopenMenus)
        services_.rebuildReopenMenus();
    QDialog::done(result);
}

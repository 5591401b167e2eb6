/*
 * Edits the program options through a list of field bindings, each tying a control to one option.
 * The bindings are loaded when the window opens and again for All Defaults, and are stored
 * together when done() gets an accepted result. Work that belongs to the rest of the program, such
 * as showing a message or rebuilding the reopen menus, goes through the callbacks in the services.
 * Two things act before OK: the cell headings switch is previewed live and put back on Cancel, and
 * a View button writes its message's switch.
 */
#include "main/commands/TMainOptionsForm.h"

#include "base/DialogControls.h"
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

// The bounds of the spin box for the file history.
constexpr int kMinReopenFiles = 1;
constexpr int kMaxReopenFiles = 50;

// Runs parallel to the switches below and to the showMessage callbacks: row 2 is "NMS Scores" here
// and SuppressNMSScoresMsg there. A new row needs its entry at the same place in each, since a
// list that is too short still compiles and leaves a null entry at its end.
const char* const kMessageCaptions[TMainOptionsForm::MessageRowCount] = {
    "Getting Started",     "Ordination",     "NMS Scores",         "Dendrogram",
    "Species-Area Curves", "NMS Scree Plot", "Matching Row Names", "Software Updates"};

// The switch of each message row (true: the message is suppressed).
bool ProgramOptions::*const kSuppressSwitches[TMainOptionsForm::MessageRowCount] = {
    &ProgramOptions::SuppressOpeningMsg,       &ProgramOptions::SuppressOrdGraphMsg,
    &ProgramOptions::SuppressNMSScoresMsg,     &ProgramOptions::SuppressDendGraphMsg,
    &ProgramOptions::SuppressSpecGraphMsg,     &ProgramOptions::SuppressStressGraphMsg,
    &ProgramOptions::SuppressMatchingNamesMsg, &ProgramOptions::SuppressSoftwareUpdateMsg};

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

    // One check box and one "View" button per message row, in row order.
    auto* messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto* mg = new QGridLayout(messages);
    for (int row = 0; row < MessageRowCount; ++row) {
        auto* shown =
            NewControl<QCheckBox>(messages, "MessageCheckBoxes", QString::fromLatin1(kMessageCaptions[row]));
        auto* view = NewControl<QPushButton>(messages, "ViewButtons", QStringLiteral("View"));
        view->setAutoDefault(false);
        // A row without a callback keeps its check box, but its message cannot be viewed.
        view->setEnabled(static_cast<bool>(services_.showMessage[row]));
        mg->addWidget(shown, row, 0);
        mg->addWidget(view, row, 1);
        // Copied out of the table so that the lambdas below can capture it by value; they run long
        // after this loop has ended.
        bool ProgramOptions::*suppress = kSuppressSwitches[row];
        // A ticked box means the message is shown.
        fields_.add([shown, suppress](const ProgramOptions& r) { shown->setChecked(!(r.*suppress)); },
                    [shown, suppress](ProgramOptions& r) { r.*suppress = !shown->isChecked(); });
        connect(view, &QPushButton::clicked, this, [this, row, shown, suppress] {
            if (!services_.showMessage[row])
                return;
            // Written at once rather than on OK, so that the switch agrees with the box while the
            // message is up. With the box ticked the switch becomes false; if the message then
            // sets it to true, the box is cleared afterwards.
            options_.*suppress = !shown->isChecked();
            services_.showMessage[row]();
            // The message may have changed its switch ("Don't show ... again").
            shown->setChecked(!(options_.*suppress));
        });
    }
    left->addWidget(messages);

    auto* sounds = new QGroupBox(QStringLiteral("Sounds"), this);
    auto* sg = new QVBoxLayout(sounds);
    const std::pair<const char*, bool ProgramOptions::*> beeps[] = {
        {"AnalysisCompletionCheckBox", &ProgramOptions::AnalysisEndBeep},
        {"AnalysisErrorCheckBox", &ProgramOptions::AnalysisErrorBeep},
        {"ResultsSearchNotFoundCheckBox", &ProgramOptions::SearchNotFoundBeep},
        {"BatchCompletionCheckBox", &ProgramOptions::BatchEndBeep}};
    // Matched to the pairs above by index, so both lists must keep the same order.
    const char* const beepCaptions[] = {"Analysis completion", "Analysis error", "Results search not found",
                                        "Batch completion"};
    for (std::size_t i = 0; i < std::size(beeps); ++i) {
        auto* c = NewControl<QCheckBox>(sounds, beeps[i].first, QString::fromLatin1(beepCaptions[i]));
        sg->addWidget(c);
        fields_.flag(c, beeps[i].second);
    }
    left->addWidget(sounds);

    auto* reopen = new QGroupBox(QStringLiteral("File | Reopen Menu"), this);
    auto* rg = new QGridLayout(reopen);
    auto* paths =
        NewControl<QCheckBox>(reopen, "ReopenFilePathsCheckBox", QStringLiteral("Include file paths"));
    auto* hints =
        NewControl<QCheckBox>(reopen, "ReopenFileHintsCheckBox", QStringLiteral("Show paths in hint"));
    auto* maxFiles = NewControl<QSpinBox>(reopen, "ReopenMaxFilesSpinEdit");
    maxFiles->setRange(kMinReopenFiles, kMaxReopenFiles);
    rg->addWidget(paths, 0, 0, 1, 2);
    rg->addWidget(hints, 1, 0, 1, 2);
    rg->addWidget(new QLabel(QStringLiteral("Maximum file history"), reopen), 2, 0);
    rg->addWidget(maxFiles, 2, 1);
    right->addWidget(reopen);
    // The hint option is only open while paths are left out of the menu. Disabling it leaves its
    // tick as it was.
    connect(paths, &QCheckBox::clicked, this, [paths, hints] { hints->setEnabled(!paths->isChecked()); });
    fields_.flag(paths, &ProgramOptions::ReopenFilePaths);
    fields_.flag(hints, &ProgramOptions::ReopenFileHints);
    // The clicked signal comes from the user and not from setChecked(), so a load must set the
    // enabled state itself. Nothing is stored here, as the two flags have their own bindings.
    fields_.add([hints](const ProgramOptions& r) { hints->setEnabled(!r.ReopenFilePaths); },
                [](ProgramOptions&) {});
    // The spin box holds the value within its bounds: 100 shows as 50.
    fields_.number(maxFiles, &ProgramOptions::ReopenMaxFiles);

    auto* cellHeadings = NewControl<QCheckBox>(this, "ShowCellHeadingsCheckBox",
                                               QStringLiteral("Show matrix column letters and row numbers"));
    right->addWidget(cellHeadings);
    // Applies the choice while the window is still open. done() later calls the same service with
    // the stored value, or with the saved one on Cancel.
    connect(cellHeadings, &QCheckBox::clicked, this, [this](bool on) {
        if (!loading_ && services_.setCellHeadings)
            services_.setCellHeadings(on);
    });
    fields_.flag(cellHeadings, &ProgramOptions::ShowCellHeadings);

    // A group of the right column holding a single button.
    const auto buttonGroup = [this, right](const QString& title, const char* name, const QString& caption) {
        auto* group = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(group);
        auto* button = NewControl<QPushButton>(group, name, caption);
        button->setAutoDefault(false);
        layout->addWidget(button);
        right->addWidget(group);
        return button;
    };
    auto* fonts = buttonGroup(QStringLiteral("Screen / Printer"), "FontsButton", QStringLiteral("Fonts"));
    // The click handler calls the service without testing it, so disabling the button is what
    // keeps an empty callback from being called. The same holds for the number format below.
    fonts->setEnabled(static_cast<bool>(services_.fonts));
    connect(fonts, &QPushButton::clicked, this, [this] { services_.fonts(); });
    auto* format = buttonGroup(QStringLiteral("Matrix Numbers"), "FormatButton", QStringLiteral("Format"));
    format->setEnabled(static_cast<bool>(services_.numberFormat));
    connect(format, &QPushButton::clicked, this, [this] { services_.numberFormat(); });
    auto* helpSystem = buttonGroup(QStringLiteral("Help System"), "HelpSystemButton", QStringLiteral("Font"));
    right->addStretch(1);
    connect(helpSystem, &QPushButton::clicked, this, help::helpFor(help::HelpSystemPreferences));

    auto* buttons = new QHBoxLayout;
    auto* allDefaults = NewControl<QPushButton>(this, "AllDefaultsButton", QStringLiteral("&All Defaults"));
    allDefaults->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    auto* ok = NewControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    auto* cancel = NewControl<QPushButton>(this, "CancelButton", QStringLiteral("Cancel"));
    auto* helpButton = NewControl<QPushButton>(this, "HelpButton", QStringLiteral("&Help"));
    buttons->addWidget(allDefaults);
    buttons->addStretch(1);
    for (QPushButton* b : {ok, cancel, helpButton}) {
        // Without auto-default a focused button leaves Enter to the dialog, where keyPressEvent()
        // takes it as OK, even when the focus is on Cancel.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    // Controls only; "Show Cell Headings" too is stored only on OK.
    connect(allDefaults, &QPushButton::clicked, this,
            [this] { loadControls(tavrel::app::ProgramOptionDefaults()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, helpButton, help::MainPreferences);

    // Taken before the user can change anything, as the value that Cancel returns to.
    savedShowCellHeadings_ = options_.ShowCellHeadings;
    loadControls(options_);
}

// Fills the controls from any option set, the current one or the defaults, without writing to the
// options. The flag keeps the cell headings handler from calling its service meanwhile.
void TMainOptionsForm::loadControls(const ProgramOptions& from) {
    loading_ = true;
    fields_.load(from);
    loading_ = false;
}

// No button is made the default, so Enter on the main keyboard or the keypad is turned into OK
// here. Other keys, Esc among them, keep the usual dialog handling.
void TMainOptionsForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// OK, Cancel and Esc all end here. If the headings were on at opening and the user switched them
// off, the preview has already hidden them; Cancel passes true again and puts the option back.
void TMainOptionsForm::done(int result) {
    if (result != QDialog::Accepted) {
        options_.ShowCellHeadings = savedShowCellHeadings_;
        if (services_.setCellHeadings)
            services_.setCellHeadings(savedShowCellHeadings_);
        QDialog::done(result);
        return;
    }
    // The store must come first: the headings call below reads the option just written, and the
    // reopen menus are rebuilt once the new path and history settings are in place.
    fields_.store(options_);
    if (services_.setCellHeadings)
        services_.setCellHeadings(options_.ShowCellHeadings);
    if (services_.rebuildReopenMenus)
        services_.rebuildReopenMenus();
    QDialog::done(result);
}

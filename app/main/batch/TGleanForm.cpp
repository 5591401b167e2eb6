/*
 * Lets the user pick an analysis and the results file to glean from. The recent list, Browse,
 * Preset and a typed name all end in statisticsFrom_, which holds the full path while the entry
 * shows only the file name. OK passes through done, which runs CkProperties to bring the entry and
 * the path into line and closes only when a file and an analysis are there. The analysis is stored
 * only on OK, but a file choice changes statisticsFrom_ at once, even if the dialog is then
 * cancelled.
 */
#include "main/batch/TGleanForm.h"
#include "base/StdText.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "main/core/BatchCommandFile.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QShowEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app = tavrel::app;

TGleanForm::TGleanForm(std::vector<std::string>& history, app::AppFolders& folders, QWidget* parent)
    : QDialog(parent), history_(history), folders_(folders) {
    setWindowTitle(QStringLiteral("Glean Batch Results"));
    setObjectName(QStringLiteral("GleanForm"));
    auto* layout = new QVBoxLayout(this);
    auto* analysisBox = new QGroupBox(QStringLiteral("Analysis"), this);
    auto* analysisLayout = new QGridLayout(analysisBox);
    analyses_ = NewControl<QButtonGroup>(this, "AnalysisRadioGroup");
    for (int i = 0; i < 10; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(app::BatchGleanAnalyses[i]), analysisBox);
        // The button id is the index into BatchGleanAnalyses, which done uses to turn the checked
        // button back into a name.
        analyses_->addButton(b, i);
        // Fills two columns of five from the top down: button 7 goes to row 2 of column 1.
        analysisLayout->addWidget(b, i % 5, i / 5);
    }
    layout->addWidget(analysisBox);
    auto* fromBox = new QGroupBox(QStringLiteral("Glean Statistics From"), this);
    auto* fromLayout = new QGridLayout(fromBox);
    // Browse fills it; a path typed or pasted into it is taken on OK.
    from_ = NewControl<QLineEdit>(fromBox, "StatisticsFromEdit");
    auto* recent = NewControl<QComboBox>(fromBox, "StatisticsFromComboBox");
    browse_ = NewControl<QPushButton>(fromBox, "StatisticsFromBrowseBtn", QStringLiteral("Browse"));
    fromLayout->addWidget(from_, 0, 0);
    fromLayout->addWidget(browse_, 0, 1);
    fromLayout->addWidget(recent, 1, 0, 1, 2);
    layout->addWidget(fromBox);
    layout->addWidget(graphs::makeOkCancelHelpBox(*this, help::GleanResults));
    connect(browse_, &QPushButton::clicked, this, &TGleanForm::BrowseButtonClick);
    // Each item shows the file name and carries the full path as its data, so files of the same
    // name in different folders stay distinct. The list is filled once; a file browsed later joins
    // the history but not this box.
    for (const std::string& entry : history_)
        recent->addItem(stdtext::q(app::ExtractFileName(entry)), QString::fromStdString(entry));
    recent->setCurrentIndex(-1);
    // The activated signal comes only from a user's choice, so setting the index in code cannot
    // replace the file.
    connect(recent, &QComboBox::activated, this, [this, recent](int index) {
        statisticsFrom_ = recent->itemData(index).toString().toStdString();
        UpdateStatisticsFrom();
    });
}

void TGleanForm::UpdateStatisticsFrom() {
    from_->setText(stdtext::q(app::ExtractFileName(statisticsFrom_)));
    from_->setToolTip(QString::fromStdString(statisticsFrom_));
}

void TGleanForm::Preset(const std::string& statisticsFrom, const std::string& analysis) {
    statisticsFrom_ = statisticsFrom;
    // The entry shows the file from the start: what it shows is what OK
    // takes.
    UpdateStatisticsFrom();
    analysis_ = analysis;
    selectAnalysis(analysis);
}

// The name must match exactly. With no match the loop changes nothing, so a button checked earlier
// stays checked.
void TGleanForm::selectAnalysis(const std::string& name) {
    for (int i = 0; i < 10; ++i)
        if (name == app::BatchGleanAnalyses[i])
            analyses_->button(i)->setChecked(true);
}

// The caller sets the file and the analysis after making the dialog; a
// later file choice must leave the user's analysis as it is.
void TGleanForm::showEvent(QShowEvent* event) {
    UpdateStatisticsFrom();
    if (analyses_->checkedId() < 0)
        selectAnalysis(analysis_);
    QDialog::showEvent(event);
}

void TGleanForm::BrowseButtonClick() {
    const std::string start = !statisticsFrom_.empty() ? statisticsFrom_ : app::FirstListEntry(history_);
    // A cancelled dialog gives an empty name, which leaves the file, the history and the entry as
    // they were.
    const QString chosen = app::AskUnreservedFileName([&] {
        return platform::ui().openFileName(
            QStringLiteral("Result File"),
            QString::fromStdString(start.empty() ? app::GetDefaultFolder(folders_) : start),
            QStringLiteral("Result file (*.txt);;All files (*)"), nullptr);
    });
    if (chosen.isEmpty())
        return;
    statisticsFrom_ = chosen.toStdString();
    app::AddToHistoryList(history_, statisticsFrom_, 10);
    UpdateStatisticsFrom();
}

bool TGleanForm::CkProperties() {
    // A name typed into the entry (not the one Browse or the list put
    // there): a bare name lies in the default folder.
    const QString typed = from_->text().trimmed();
    // An entry the user cleared names no file, whatever it showed before.
    if (typed.isEmpty())
        statisticsFrom_.clear();
    // Text equal to the shown file name means the user typed nothing new, so the stored path
    // stands. With /data/run1.txt stored, the entry reads run1.txt and keeps that path; typing
    // run2.txt looks in the default folder, not in /data. A full path typed in differs from the
    // bare name and is taken as written.
    if (!typed.isEmpty() && typed != stdtext::q(app::ExtractFileName(statisticsFrom_))) {
        const QString path =
            QFileInfo(typed).isAbsolute()
                ? typed
                : QDir(QString::fromStdString(app::GetDefaultFolder(folders_))).filePath(typed);
        // A folder fails this test as well as a missing file.
        if (!QFileInfo(path).isFile()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      path +
                                          QStringLiteral("\rFile not found.  Please verify the correct file "
                                                         "name was given."));
            from_->setFocus();
            return false;
        }
        // Only a result of 1 lets the name through; otherwise the dialog stays open with the old
        // path kept.
        if (app::CheckReservedFileName(path) != 1) {
            from_->setFocus();
            return false;
        }
        statisticsFrom_ = QFileInfo(path).absoluteFilePath().toStdString();
        app::AddToHistoryList(history_, statisticsFrom_, 10);
        // Shortens the entry to the bare name again, so another OK finds it equal to the stored
        // file and does not resolve it a second time. This matters when the analysis check below
        // fails and the dialog stays open.
        UpdateStatisticsFrom();
    }
    if (statisticsFrom_.empty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Choose a Glean Results File"));
        browse_->setFocus();
        return false;
    }
    if (analyses_->checkedId() < 0) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Choose an Analysis"));
        return false;
    }
    return true;
}

// OK and Cancel both arrive here. Returning without the base call keeps the dialog open; a passed
// check also guarantees that checkedId is not -1 when it indexes the table.
void TGleanForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (!CkProperties())
            return;
        analysis_ = app::BatchGleanAnalyses[analyses_->checkedId()];
    }
    QDialog::done(result);
}

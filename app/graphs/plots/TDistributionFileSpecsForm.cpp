/*
 * Lets the user choose which distributions files are plotted together and under which vertical
 * axis title. Paths come from the caller, the saved list or a browse callback; the last two go
 * through AddFile, which checks the count, duplicates, the file's header and its type. Each path
 * list runs parallel to its list widget, row i being entry i, so both have to change together. OK
 * ends in done, which keeps the dialog open while there is no file or no title.
 */
#include "graphs/plots/TDistributionFileSpecsForm.h"

#include "base/DialogControls.h"
#include "graphs/plots/core/DistributionsFileReader.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>

namespace graphs {

namespace {

// Reads a file's header: 1 readable distributions file, 0 not readable
// (quietly refused), -1 of no supported version.
int probe(const QString& path, bool& discrete) {
    const std::string p = platform::toFileText(path);
    std::ifstream in(p, std::ios::binary);
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, so a file that
    // cannot be opened or sized ends as 0.
    const auto size = std::filesystem::file_size(p, ec);
    if (!in || ec)
        return 0;
    DistributionsHeader h;
    const DistributionsReadStatus st = readDistributionsHeader(in, size, h);
    // Tested before the general failure below, because an unsupported version is not Ok either and
    // would otherwise be refused without a message.
    if (st == DistributionsReadStatus::Unsupported)
        return -1;
    if (st != DistributionsReadStatus::Ok)
        return 0;
    // Written on success only; with 0 or -1 the caller's value stays as it was.
    discrete = h.Discrete;
    return 1;
}

QString typeName(bool discrete) {
    return discrete ? QStringLiteral("Discrete") : QStringLiteral("Continuous");
}

} // namespace

TDistributionFileSpecsForm::TDistributionFileSpecsForm(const QStringList& files, const QStringList& history,
                                                       const QString& title, std::function<QString()> browse,
                                                       QWidget* parent)
    : QDialog(parent), history_(history) {
    setWindowTitle(QStringLiteral("Distribution Graph Files"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Graph Distributions"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Saved Distributions"), this), 0, 2);
    fileList_ = NewControl<QListWidget>(this, "FileSpecListBox");
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    historyList_ = NewControl<QListWidget>(this, "HistoryListBox");
    historyList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows show bare file names. The full path is found again by row number in history_, so
    // the widget must not be sorted.
    for (const QString& h : history_)
        historyList_->addItem(QFileInfo(h).fileName());
    layout->addWidget(fileList_, 1, 0, 3, 1);
    layout->addWidget(historyList_, 1, 2, 3, 1);
    auto* addSaved = NewControl<QPushButton>(this, "AddSavedButton", QStringLiteral("< Add Saved"));
    auto* remove = NewControl<QPushButton>(this, "RemoveButton", QStringLiteral("Remove >"));
    auto* browseButton = new QPushButton(QStringLiteral("Browse"), this);
    layout->addWidget(addSaved, 1, 1);
    layout->addWidget(remove, 2, 1);
    layout->addWidget(browseButton, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Vertical axis title"), this), 4, 0);
    axisTitle_ = NewControl<QLineEdit>(this, "Vertical2DAxisEdit", title);
    layout->addWidget(axisTitle_, 4, 1, 1, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(ok, 5, 1);
    layout->addWidget(cancel, 5, 2);
    // Assigned before the selection signals are connected and before the call at the end, because
    // calling an empty std::function throws.
    refreshButtons_ = [this, addSaved, remove] {
        addSaved->setEnabled(!historyList_->selectedItems().isEmpty());
        remove->setEnabled(!fileList_->selectedItems().isEmpty());
    };
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(addSaved, &QPushButton::clicked, this, [this] { AddSavedClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveClick(); });
    connect(browseButton, &QPushButton::clicked, this, [this, browse] {
        const QString path = browse ? browse() : QString();
        if (!path.isEmpty())
            AddFile(path);
    });
    connect(fileList_, &QListWidget::itemSelectionChanged, this, [this] { refreshButtons_(); });
    connect(historyList_, &QListWidget::itemSelectionChanged, this, [this] { refreshButtons_(); });
    for (const QString& f : files) {
        bool discrete = false;
        // Only the first file is probed, since a filled files_ stops the test at its left side. If
        // that file cannot be read, discrete_ keeps its initial false.
        if (files_.isEmpty() && probe(f, discrete) == 1)
            discrete_ = discrete;
        files_ << f;
        fileList_->addItem(QFileInfo(f).fileName());
    }
    refreshButtons_();
}

QString TDistributionFileSpecsForm::Title() const {
    // A title of blanks alone becomes empty here and is refused by done.
    return axisTitle_->text().trimmed();
}

bool TDistributionFileSpecsForm::AddFile(const QString& path) {
    using platform::MsgKind;
    // The count and the duplicates are settled before the file is opened.
    if (files_.size() >= MaxDistributionSeries) {
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Maximum displayable distribution files is ") +
                                      QString::number(MaxDistributionSeries) + QStringLiteral("."));
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    // Whole paths are compared, ignoring case: data/a.gr and Data/A.gr count as one file, a/x.gr
    // and b/x.gr as two.
    for (const QString& f : files_)
        if (f.compare(path, Qt::CaseInsensitive) == 0) {
            platform::ui().messageBox(MsgKind::Error, name + QStringLiteral(" is all ready in the list."));
            return false;
        }
    bool discrete = false;
    // Both 0 and -1 refuse the file, but 0 does so without a message.
    const int kind = probe(path, discrete);
    if (kind == 0)
        return false;
    if (kind < 0) {
        platform::ui().messageBox(MsgKind::Error, name + QStringLiteral(" is not a supported graph file."));
        return false;
    }
    // The type is compared only while the list holds something. With an empty list the new file
    // sets discrete_, whatever a removed file had left there.
    if (!files_.isEmpty() && discrete != discrete_) {
        platform::ui().messageBox(
            MsgKind::Error, QFileInfo(files_.front()).fileName() + QStringLiteral(" is ") +
                                typeName(discrete_) + QStringLiteral(" Type.") + QStringLiteral("\r") + name +
                                QStringLiteral(" is ") + typeName(discrete) + QStringLiteral(" Type.") +
                                QStringLiteral("\r") + QStringLiteral("Types must be the same."));
        return false;
    }
    if (files_.isEmpty())
        discrete_ = discrete;
    files_ << path;
    fileList_->addItem(name);
    // Leaves the new row as the only one selected, so Remove would act on it alone.
    fileList_->clearSelection();
    fileList_->item(fileList_->count() - 1)->setSelected(true);
    refreshButtons_();
    return true;
}

// Offers the selected saved files to AddFile in list order. A refused file does not stop the rest,
// but a full list does, after one message instead of one per remaining row.
void TDistributionFileSpecsForm::AddSavedClick() {
    for (int i = 0; i < historyList_->count(); ++i) {
        if (!historyList_->item(i)->isSelected())
            continue;
        if (files_.size() >= MaxDistributionSeries) {
            AddFile(history_.value(i)); // says the list is full
            break;
        }
        AddFile(history_.value(i));
    }
}

void TDistributionFileSpecsForm::RemoveClick() {
    // Runs from the last row to the first, so taking out a row does not shift those still to be
    // visited.
    for (int i = fileList_->count() - 1; i >= 0; --i) {
        if (!fileList_->item(i)->isSelected())
            continue;
        if (i == 0 && QFileInfo(files_.front()).fileName() == QLatin1String("Distrib.gr")) {
            // The work file is written over by the next distributions run.
            const platform::MsgButton answer =
                platform::ui().messageBox(platform::MsgKind::Confirmation,
                                          QStringLiteral("Before removing ") + QStringLiteral("Distrib.gr") +
                                              QStringLiteral(", do you wish to save that file?"),
                                          QString(), platform::Yes | platform::No | platform::Cancel);
            // Row 0 is visited last, so Cancel keeps that file only: with rows 0, 2 and 3
            // selected, 3 and 2 are already gone.
            if (answer == platform::Cancel)
                break;
            if (answer == platform::Yes && saveDistrib_) {
                const QString saved = saveDistrib_();
                if (!saved.isEmpty() && !history_.contains(saved)) {
                    // The path and its row both go in at the front, which keeps history_ and
                    // historyList_ in step.
                    history_.prepend(saved);
                    historyList_->insertItem(0, QFileInfo(saved).fileName());
                }
            }
        }
        if (i == 0)
            firstFileRemoved_ = true;
        // takeItem hands the item to the caller, so it has to be deleted here.
        delete fileList_->takeItem(i);
        files_.removeAt(i);
    }
    refreshButtons_();
}

// OK and Cancel both arrive here, through accept and reject. Returning without QDialog::done
// leaves the dialog open with the focus on the control to fill in; a result other than Accepted
// skips the checks.
void TDistributionFileSpecsForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (files_.isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("No graph files to plot."));
            fileList_->setFocus();
            return;
        }
        if (Title().isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("You did not enter a vertical axis title."));
            axisTitle_->setFocus();
            return;
        }
    }
    QDialog::done(result);
}

} // namespace graphs

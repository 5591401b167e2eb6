// File choice of a set-up dialog.
#include "options/FileChoice.h"

#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/EntryEdits.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "base/core/SaveFilters.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

using namespace tavrel::app;

// The list and the folders are kept by reference, so both must outlive this widget. With an empty
// caption no check box is made and checkBox() returns nullptr.
FileChoice::FileChoice(const QString& checkCaption, RecentList& list, AppFolders& folders, Browse browse,
                       QWidget* parent)
    : QWidget(parent), combo_(new QComboBox(this)), button_(new QPushButton(tr("Browse..."), this)),
      list_(list), folders_(folders), browse_(std::move(browse)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!checkCaption.isEmpty()) {
        check_ = new QCheckBox(checkCaption, this);
        layout->addWidget(check_);
    }
    combo_->setMinimumContentsLength(20);
    layout->addWidget(combo_, 1);
    button_->setAutoDefault(false);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, &FileChoice::BrowseClicked);
    // Runs when the index changes, whether by the user or by code, except while Fill blocks the
    // combo box's signals.
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) {
        combo_->setToolTip(i >= 0 ? combo_->itemData(i).toString() : QString());
        emit selectionChanged();
    });
}

void FileChoice::Fill(const std::string& chosen) {
    // Clearing and refilling would otherwise emit selectionChanged for each passing state. The
    // block silences the tool tip update too, so Fill sets the tool tip itself at the end.
    const QSignalBlocker block(combo_);
    combo_->clear();
    int selected = -1;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const QString path = QString::fromStdString(list_[i]);
        combo_->addItem(QString::fromStdString(ExtractFileName(list_[i])), path);
        combo_->setItemData(static_cast<int>(i), path, Qt::ToolTipRole);
        // With duplicate paths the first match is selected.
        if (selected < 0 && list_[i] == chosen)
            selected = static_cast<int>(i);
    }
    // Set even when it is -1, because adding to an empty combo box makes the first entry current.
    // A path missing from the list thus leaves nothing selected, though the tool tip still shows
    // it.
    combo_->setCurrentIndex(selected);
    combo_->setToolTip(QString::fromStdString(chosen));
}

std::string FileChoice::Selected() const {
    const int i = combo_->currentIndex();
    return i >= 0 ? combo_->itemData(i).toString().toStdString() : std::string();
}

bool FileChoice::HasSelection() const {
    return combo_->currentIndex() >= 0;
}

bool FileChoice::SelectionGiven(const QString& entry) const {
    if (HasSelection())
        return true;
    if (entry.isEmpty()) {
        // An empty text is handed to the shared blank check so that it shows the usual message.
        QString blank;
        return CheckNotBlank(blank);
    }
    // A dialog with several entries says which one is missing.
    platform::ui().messageBox(platform::MsgKind::Error, entry + QStringLiteral(": the entry is blank"));
    return false;
}

bool FileChoice::OutputFileOK() const {
    // A file that is switched off, or that has no check box, needs no selection and passes at
    // once.
    if (!check_ || !check_->isEnabled() || !check_->isChecked())
        return true;
    // The selection is tested first so that the write check is not run on an empty path.
    // CheckFileWritable answers true when the file can't be used.
    return SelectionGiven() && !CheckFileWritable(QString::fromStdString(Selected()));
}

void FileChoice::SetChoiceEnabled(bool on) {
    combo_->setEnabled(on);
    button_->setEnabled(on);
}

void FileChoice::Pick(const std::string& path) {
    tavrel::app::AddToHistoryList(list_, QString::fromStdString(path));
    // Fill has to follow the change to the list, as it rebuilds the entries from it. It works with
    // signals blocked, so listeners are told by the emit below.
    Fill(path);
    emit selectionChanged();
}

void FileChoice::BrowseClicked() {
    // Goes round again only when the reserved-name question is answered with 6; the other ways out
    // return. The list changes only through Pick, so a cancelled dialog leaves it as it was.
    for (;;) {
        const std::string first = FileNameOfFirstEntry(list_);
        const QString dir = QString::fromStdString(FolderOfFirstEntry(folders_, list_));
        const QString start = dir + (first.empty() ? browse_.defaultName : QString::fromStdString(first));
        const bool kinds = browse_.save && browse_.kindFromFilter;
        const SaveFilters filters(browse_.filter.toStdString());
        const int startKind = filters.startFor(start.toStdString());
        QString chosenFilter =
            kinds && !filters.filters.empty()
                ? QString::fromStdString(filters.filters[static_cast<std::size_t>(startKind)])
                : QString();
        QString picked = browse_.save
                             ? platform::ui().saveFileName(browse_.title, start, browse_.filter,
                                                           kinds ? &chosenFilter : nullptr)
                             : platform::ui().openFileName(browse_.title, start, browse_.filter, nullptr);
        if (picked.isEmpty())
            return;
        if (kinds) {
            // A filter text that is not in the list gives a negative index; the kind proposed at
            // the start is used then.
            int chosen = filters.indexOf(chosenFilter.toStdString());
            if (chosen < 0)
                chosen = startKind;
            // Completing the extension comes before the reserved-name check, so that the check
            // sees the name that will really be used.
            picked = QString::fromStdString(filters.pathFor(picked.toStdString(), chosen));
        }
        if (browse_.checkReserved) {
            const int answer = CheckReservedFileName(picked);
            // 6 opens the file dialog again, 1 takes the file, and any other answer leaves without
            // picking.
            if (answer == 6)
                continue;
            if (answer != 1)
                return;
        }
        Pick(picked.toStdString());
        return;
    }
}

/*
 * Lets the user pick a matrix file from a history list or by browsing, and set the values that
 * stand in for missing cells. chosen_ holds the full path and is the one source for the checks and
 * for Store; the combo box merely displays it. The constructor loads the options, prunes the
 * history and fills the list, then connects the signals. On OK, ChecksPass tests the file before
 * the missing-value rules, and Store writes the fields and the path to the options.
 */
#include "options/core/OptionValues.h"
#include "base/StdText.h"

#include "modify/TAppendAugmentMatrixForm.h"

#include "base/DialogControls.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/EntryEdits.h"
#include "base/core/RecentFileList.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "modify/ModifyDialogParts.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tavrel::app;

TAppendAugmentMatrixForm::TAppendAugmentMatrixForm(tavrel::app::OptionValues& options,
                                                   tavrel::app::SlotTable& table, bool append, int slot,
                                                   RecentList& history, const QString& firstFolder,
                                                   QWidget* parent)
    : TableOptionsDialog(QString(), append ? help::AppendMatrix : help::AugmentMatrix, DefaultsKind::None,
                         options, table, parent),
      word_(append ? QStringLiteral("Append") : QStringLiteral("Augment")), slot_(slot), history_(history),
      firstFolder_(firstFolder) {
    const TAppendAugmentOptions& o = options_.AppendAugmentOptions;
    setWindowTitle(word_ + QStringLiteral(" To ") + platform::fromFileText(table_.record(slot).name) +
                   QStringLiteral(" Matrix"));
    auto* label = NewControl<QLabel>(this, "AppendAugmentDataSetLabel", word_ + QStringLiteral(" Data Set:"));
    files_ = NewControl<QComboBox>(this, "AppendAugmentComboBox");
    browse_ = NewControl<QPushButton>(this, "BrowseButton", QStringLiteral("Browse"));
    // Without this, Enter in one of the edits could press Browse instead of the dialog's default
    // button.
    browse_->setAutoDefault(false);
    auto* allowMissing =
        NewControl<QCheckBox>(this, "AllowMissingCheckBox", QStringLiteral("Allow Missing Values"));
    auto* quantitative =
        NewControl<QGroupBox>(this, "QuantitativeFrame", QStringLiteral("Quantitative Variables"));
    auto* categorical =
        NewControl<QGroupBox>(this, "CategoricalFrame", QStringLiteral("Categorical Variables"));
    auto* quantitativeAssign = NewControl<QCheckBox>(quantitative, "QuantitativeAssignCheckBox",
                                                     QStringLiteral("Assign Missing Values"));
    auto* categoricalAssign = NewControl<QCheckBox>(categorical, "CategoricalAssignCheckBox",
                                                    QStringLiteral("Assign Missing Values"));
    QLineEdit* quantitativeValue = modify::RealEdit(QString(), 20, quantitative);
    quantitativeValue->setObjectName(QStringLiteral("QuantitativeEdit"));
    auto* categoricalValue = NewControl<QLineEdit>(categorical, "CategoricalEdit");
    categoricalValue->setMaxLength(20);
    for (auto [frame, box, edit] : {std::tuple{quantitative, quantitativeAssign, quantitativeValue},
                                    std::tuple{categorical, categoricalAssign, categoricalValue}}) {
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(box);
        layout->addWidget(edit);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{label, files_, browse_, allowMissing, quantitative, categorical})
        body()->addWidget(w);

    fields_.flag(allowMissing, &TAppendAugmentOptions::AllowMissing);
    fields_.flag(quantitativeAssign, &TAppendAugmentOptions::QuantitativeMissing);
    fields_.flag(categoricalAssign, &TAppendAugmentOptions::CategoricalMissing);
    // The values are written back as typed.
    for (const auto& binding : {std::pair{quantitativeValue, &TAppendAugmentOptions::QuantitativeValue},
                                std::pair{categoricalValue, &TAppendAugmentOptions::CategoricalValue}}) {
        QLineEdit* edit = binding.first;
        std::string TAppendAugmentOptions::*field = binding.second;
        fields_.typedText(edit, field, 20);
    }
    fields_.load(o);
    // chosen_ must be set before fillList, which looks it up to select the current item, and the
    // history is pruned first so that dropped entries don't reach the list.
    chosen_ = platform::fromFileText(o.AppendMatrixFile);
    PruneRecentList(history_, RecentFileExists);
    fillList();

    // Kept as a closure because it needs the boxes and edits that are locals of this constructor;
    // ChecksPass calls it last.
    missingValuesPass_ = [=] {
        if (!allowMissing->isChecked())
            return true;
        if (quantitativeAssign->isChecked()) {
            // An empty value gets its own message before the number check, which then only sees
            // typed text.
            if (quantitativeValue->text().isEmpty()) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Enter Quantitative Misssing Value"));
                return Refuse(quantitativeValue);
            }
            if (!CheckRealEdit(quantitativeValue->text(), false, -9999999.0f, 9999999.0f))
                return Refuse(quantitativeValue);
        }
        // The trimmed text goes back into the edit, so a value of blanks alone counts as empty
        // below and Store writes the value without its surrounding blanks.
        categoricalValue->setText(categoricalValue->text().trimmed());
        if (categoricalAssign->isChecked() && categoricalValue->text().isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Enter Categorical Misssing Value"));
            return Refuse(categoricalValue);
        }
        return true;
    };
    // A value is entered only where it is assigned and missing values are allowed.
    const auto enable = [=] {
        const bool allow = allowMissing->isChecked();
        quantitative->setEnabled(allow);
        categorical->setEnabled(allow);
        quantitativeValue->setEnabled(allow && quantitativeAssign->isChecked());
        categoricalValue->setEnabled(allow && categoricalAssign->isChecked());
    };
    for (QCheckBox* box : {allowMissing, quantitativeAssign, categoricalAssign})
        connect(box, &QCheckBox::toggled, this, enable);
    // activated fires only for a choice by the user, so the setCurrentIndex in fillList doesn't
    // overwrite chosen_.
    connect(files_, &QComboBox::activated, this, [this](int index) {
        chosen_ = files_->itemData(index).toString();
        files_->setToolTip(chosen_);
    });
    connect(browse_, &QPushButton::clicked, this, [this] { browse(); });
    // The boxes were loaded before their signals were connected, so the first state has to be set
    // by hand.
    enable();
}

// Each item shows the bare file name and carries the full path as data and tooltip, which tells
// apart files of the same name in different folders.
void TAppendAugmentMatrixForm::fillList() {
    files_->clear();
    for (const std::string& entry : history_) {
        const QString path = platform::fromFileText(entry);
        files_->addItem(QFileInfo(path).fileName(), path);
        files_->setItemData(files_->count() - 1, path, Qt::ToolTipRole);
    }
    // findData gives -1 when chosen_ isn't in the history; the box then shows no choice, though
    // chosen_ and the tooltip still hold the file.
    files_->setCurrentIndex(files_->findData(chosen_));
    files_->setToolTip(chosen_);
}

void TAppendAugmentMatrixForm::browse() {
    const QString folder =
        chosen_.isEmpty() ? firstFolder_ : stdtext::q(ExtractFilePath(stdtext::s(chosen_)));
    const QString dir = chosen_.isEmpty() ? folder : folder + QFileInfo(chosen_).fileName();
    const QString picked =
        platform::ui().openFileName(word_ + QStringLiteral(" Matrix File"), dir,
                                    QStringLiteral("Qel (*.qel);;Excel 97-2003 (*.xls);;Excel (*.xlsx)"));
    if (picked.isEmpty())
        return;
    chosen_ = picked;
    // The caller's history is changed at once, so the picked file stays in it even if the dialog
    // is cancelled; fillList must follow to show it.
    AddToHistoryList(history_, platform::toFileText(picked), 10);
    fillList();
}

bool TAppendAugmentMatrixForm::ChecksPass() {
    const auto refuse = [this](const QString& text) {
        platform::ui().messageBox(platform::MsgKind::Error, text);
        return Refuse(browse_);
    };
    if (chosen_.isEmpty())
        return refuse(QStringLiteral("No ") + word_ + QStringLiteral(" Matrix File"));
    // Paths are compared as text without regard to case, so D:\a.qel and d:\A.QEL count as the
    // same file, and a matrix can't be combined with itself under that path.
    if (chosen_.toUpper() == stdtext::q(table_.record(slot_).path).toUpper())
        return refuse(word_ + QStringLiteral(" matrix has to be unique."));
    if (!QFileInfo::exists(chosen_))
        return refuse(word_ + QStringLiteral(" Matrix File does not exist"));
    if (CheckFileWritable(chosen_)) // true: read-only or locked
        return Refuse(browse_);
    return missingValuesPass_();
}

void TAppendAugmentMatrixForm::Store() {
    OptionValues& ov = options_;
    TAppendAugmentOptions& o = ov.AppendAugmentOptions;
    fields_.store(o);
    // The path isn't among the bound fields, so it is written here, and Filename gets the same
    // file text.
    o.AppendMatrixFile = platform::toFileText(chosen_);
    ov.Filename = o.AppendMatrixFile;
}

#include "options/core/OptionValues.h"

#include "modify/TAppendAugmentMatrixForm.h"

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
    AppendAugmentDataSetLabel = new QLabel(word_ + QStringLiteral(" Data Set:"), this);
    AppendAugmentComboBox = new QComboBox(this);
    BrowseButton = new QPushButton(QStringLiteral("Browse"), this);
    BrowseButton->setAutoDefault(false);
    AllowMissingCheckBox = new QCheckBox(QStringLiteral("Allow Missing Values"), this);
    QuantitativeFrame = new QGroupBox(QStringLiteral("Quantitative Variables"), this);
    CategoricalFrame = new QGroupBox(QStringLiteral("Categorical Variables"), this);
    QuantitativeAssignCheckBox = new QCheckBox(QStringLiteral("Assign Missing Values"), QuantitativeFrame);
    CategoricalAssignCheckBox = new QCheckBox(QStringLiteral("Assign Missing Values"), CategoricalFrame);
    QuantitativeEdit = modify::RealEdit(platform::fromFileText(o.QuantitativeValue), 20, QuantitativeFrame);
    CategoricalEdit = new QLineEdit(platform::fromFileText(o.CategoricalValue), CategoricalFrame);
    CategoricalEdit->setMaxLength(20);
    for (auto [frame, box, edit] :
         {std::tuple{QuantitativeFrame, QuantitativeAssignCheckBox, QuantitativeEdit},
          std::tuple{CategoricalFrame, CategoricalAssignCheckBox, CategoricalEdit}}) {
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(box);
        layout->addWidget(edit);
    }
    body()->addWidget(AppendAugmentDataSetLabel);
    body()->addWidget(AppendAugmentComboBox);
    body()->addWidget(BrowseButton);
    body()->addWidget(AllowMissingCheckBox);
    body()->addWidget(QuantitativeFrame);
    body()->addWidget(CategoricalFrame);

    AllowMissingCheckBox->setChecked(o.AllowMissing == 1);
    QuantitativeAssignCheckBox->setChecked(o.QuantitativeMissing == 1);
    CategoricalAssignCheckBox->setChecked(o.CategoricalMissing == 1);
    chosen_ = platform::fromFileText(o.AppendMatrixFile);
    PruneRecentList(history_, RecentFileExists);
    fillList();

    for (QCheckBox* box : {AllowMissingCheckBox, QuantitativeAssignCheckBox, CategoricalAssignCheckBox})
        connect(box, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(AppendAugmentComboBox, &QComboBox::activated, this, [this](int index) {
        chosen_ = AppendAugmentComboBox->itemData(index).toString();
        AppendAugmentComboBox->setToolTip(chosen_);
    });
    connect(BrowseButton, &QPushButton::clicked, this, [this] { Browse(); });
    updateEnabling();
}

void TAppendAugmentMatrixForm::fillList() {
    AppendAugmentComboBox->clear();
    for (const std::string& entry : history_) {
        const QString path = platform::fromFileText(entry);
        AppendAugmentComboBox->addItem(QFileInfo(path).fileName(), path);
        AppendAugmentComboBox->setItemData(AppendAugmentComboBox->count() - 1, path, Qt::ToolTipRole);
    }
    AppendAugmentComboBox->setCurrentIndex(AppendAugmentComboBox->findData(chosen_));
    AppendAugmentComboBox->setToolTip(chosen_);
}

void TAppendAugmentMatrixForm::updateEnabling() {
    const bool allow = AllowMissingCheckBox->isChecked();
    QuantitativeFrame->setEnabled(allow);
    CategoricalFrame->setEnabled(allow);
    QuantitativeEdit->setEnabled(allow && QuantitativeAssignCheckBox->isChecked());
    CategoricalEdit->setEnabled(allow && CategoricalAssignCheckBox->isChecked());
}

void TAppendAugmentMatrixForm::Browse() {
    const QString folder = chosen_.isEmpty()
                               ? firstFolder_
                               : platform::fromFileText(ExtractFilePath(platform::toFileText(chosen_)));
    const QString dir = chosen_.isEmpty() ? folder : folder + QFileInfo(chosen_).fileName();
    const QString picked =
        platform::ui().openFileName(word_ + QStringLiteral(" Matrix File"), dir,
                                    QStringLiteral("Qel (*.qel);;Excel 97-2003 (*.xls);;Excel (*.xlsx)"));
    if (picked.isEmpty())
        return;
    chosen_ = picked;
    AddToHistoryList(history_, platform::toFileText(picked), 10);
    fillList();
}

bool TAppendAugmentMatrixForm::ChecksPass() {
    const auto refuse = [this](const QString& text) {
        platform::ui().messageBox(platform::MsgKind::Error, text);
        return Refuse(BrowseButton);
    };
    if (chosen_.isEmpty())
        return refuse(QStringLiteral("No ") + word_ + QStringLiteral(" Matrix File"));
    if (chosen_.toUpper() == platform::fromFileText(table_.record(slot_).path).toUpper())
        return refuse(word_ + QStringLiteral(" matrix has to be unique."));
    if (!QFileInfo::exists(chosen_))
        return refuse(word_ + QStringLiteral(" Matrix File does not exist"));
    if (CheckFileWritable(chosen_)) // true: read-only or locked
        return Refuse(BrowseButton);
    if (AllowMissingCheckBox->isChecked()) {
        if (QuantitativeAssignCheckBox->isChecked()) {
            if (QuantitativeEdit->text().isEmpty()) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QStringLiteral("Enter Quantitative Misssing Value"));
                return Refuse(QuantitativeEdit);
            }
            if (!CheckRealEdit(QuantitativeEdit->text(), false, -9999999.0f, 9999999.0f))
                return Refuse(QuantitativeEdit);
        }
        CategoricalEdit->setText(CategoricalEdit->text().trimmed());
        if (CategoricalAssignCheckBox->isChecked() && CategoricalEdit->text().isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Enter Categorical Misssing Value"));
            return Refuse(CategoricalEdit);
        }
    }
    return true;
}

void TAppendAugmentMatrixForm::Store() {
    OptionValues& ov = options_;
    TAppendAugmentOptions& o = ov.AppendAugmentOptions;
    o.AllowMissing = AllowMissingCheckBox->isChecked() ? 1 : 0;
    o.QuantitativeMissing = QuantitativeAssignCheckBox->isChecked() ? 1 : 0;
    o.CategoricalMissing = CategoricalAssignCheckBox->isChecked() ? 1 : 0;
    o.QuantitativeValue = platform::toFileText(QuantitativeEdit->text(), 20);
    o.CategoricalValue = platform::toFileText(CategoricalEdit->text(), 20);
    o.AppendMatrixFile = platform::toFileText(chosen_);
    ov.Filename = o.AppendMatrixFile;
}

/*
 * Asks which of two layouts a workbook has and gives the answer as an optional type. The
 * constructor may check one of two radio buttons, type reads them back, and done uses type to
 * refuse acceptance while neither is checked.
 */
#include "main/project/TNewProjectExcelTypeForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TNewProjectExcelTypeForm::TNewProjectExcelTypeForm(const QString& slotName, const QString& fileName,
                                                   std::optional<tavrel::app::TransferFileType> preselected,
                                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Excel Spreadsheet Format"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewControl<QLabel>(this, "MatrixLabel", slotName + QStringLiteral(" Matrix")));
    layout->addWidget(NewControl<QLabel>(this, "FileNameLabel", fileName));
    auto* group = new QGroupBox(QStringLiteral("Type"), this);
    auto* groupLayout = new QVBoxLayout(group);
    using tavrel::app::TransferFileType;
    // Both buttons have the group box as parent, so Qt lets only one of them be checked at a time.
    withHeader_ = NewControl<QRadioButton>(group, "HeaderRadio",
                                           QString::fromLatin1(FileTypeItemText(TransferFileType::Excel)));
    simple_ = NewControl<QRadioButton>(group, "SimpleRadio",
                                       QString::fromLatin1(FileTypeItemText(TransferFileType::SimpleExcel)));
    groupLayout->addWidget(withHeader_);
    groupLayout->addWidget(simple_);
    // An empty optional equals neither type, so both buttons then start unchecked and the user has
    // to choose. Any type other than these two has the same effect.
    if (preselected == TransferFileType::Excel)
        withHeader_->setChecked(true);
    else if (preselected == TransferFileType::SimpleExcel)
        simple_->setChecked(true);
    layout->addWidget(group);
    static constexpr help::Topic helpTopic = help::NewProjectExcelType;
    layout->addLayout(graphs::makeOkCancelHelpRow(*this, helpTopic).layout);
}

// Read from the buttons at each call, so there is no stored choice to keep in step. Once a button
// is checked, a click can move the choice but not remove it, so none is returned only when nothing
// was preselected or chosen.
std::optional<tavrel::app::TransferFileType> TNewProjectExcelTypeForm::type() const {
    using tavrel::app::TransferFileType;
    if (withHeader_->isChecked())
        return TransferFileType::Excel;
    if (simple_->isChecked())
        return TransferFileType::SimpleExcel;
    return std::nullopt;
}

// Returning before QDialog::done keeps the dialog open after the message. A cancel passes without
// a choice, so a caller must look at the result before it relies on type.
void TNewProjectExcelTypeForm::done(int result) {
    if (result == QDialog::Accepted && !type()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Please select the spreadsheet type"));
        return;
    }
    QDialog::done(result);
}

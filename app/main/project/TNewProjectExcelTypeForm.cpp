#include "main/project/TNewProjectExcelTypeForm.h"

#include "base/DialogButtons.h"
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
    MatrixLabel = new QLabel(slotName + QStringLiteral(" Matrix"), this);
    FileNameLabel = new QLabel(fileName, this);
    layout->addWidget(MatrixLabel);
    layout->addWidget(FileNameLabel);
    auto* group = new QGroupBox(QStringLiteral("Type"), this);
    auto* groupLayout = new QVBoxLayout(group);
    using tavrel::app::TransferFileType;
    HeaderRadio = new QRadioButton(QString::fromLatin1(FileTypeItemText(TransferFileType::Excel)), group);
    SimpleRadio =
        new QRadioButton(QString::fromLatin1(FileTypeItemText(TransferFileType::SimpleExcel)), group);
    groupLayout->addWidget(HeaderRadio);
    groupLayout->addWidget(SimpleRadio);
    if (preselected == TransferFileType::Excel)
        HeaderRadio->setChecked(true);
    else if (preselected == TransferFileType::SimpleExcel)
        SimpleRadio->setChecked(true);
    layout->addWidget(group);
    static constexpr help::Topic helpTopic = help::NewProjectExcelType;
    layout->addLayout(graphs::makeOkCancelHelpRow(*this, helpTopic).layout);
}

std::optional<tavrel::app::TransferFileType> TNewProjectExcelTypeForm::type() const {
    using tavrel::app::TransferFileType;
    if (HeaderRadio->isChecked())
        return TransferFileType::Excel;
    if (SimpleRadio->isChecked())
        return TransferFileType::SimpleExcel;
    return std::nullopt;
}

void TNewProjectExcelTypeForm::done(int result) {
    if (result == QDialog::Accepted && !type()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Please select the spreadsheet type"));
        return;
    }
    QDialog::done(result);
}

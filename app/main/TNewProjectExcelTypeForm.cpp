/*
 * Asks for one of two workbook layouts and refuses to be accepted until one is marked. The
 * constructor may preselect a layout, type turns the radio buttons into a number, and done uses
 * that number to decide whether the window may close. The caller reads type after an accepted
 * result.
 */
#include "main/TNewProjectExcelTypeForm.h"

#include "base/DialogButtons.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TNewProjectExcelTypeForm::TNewProjectExcelTypeForm(const QString& slotName, const QString& fileName,
                                                   int preselected, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Excel Spreadsheet Format"));
    auto* layout = new QVBoxLayout(this);
    MatrixLabel = new QLabel(slotName + QStringLiteral(" Matrix"), this);
    FileNameLabel = new QLabel(fileName, this);
    layout->addWidget(MatrixLabel);
    layout->addWidget(FileNameLabel);
    auto* group = new QGroupBox(QStringLiteral("Type"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Both buttons have the group box as parent, which is what makes Qt treat them as exclusive.
    HeaderRadio = new QRadioButton(QStringLiteral("Excel Spreadsheet (with Tavrel header)"), group);
    SimpleRadio = new QRadioButton(QStringLiteral("Simple Excel Spreadsheet (first row column names)"), group);
    groupLayout->addWidget(HeaderRadio);
    groupLayout->addWidget(SimpleRadio);
    // A value other than 0 or 1 leaves both buttons unmarked, so type gives -1 and the user has to
    // choose.
    if (preselected == 0)
        HeaderRadio->setChecked(true);
    else if (preselected == 1)
        SimpleRadio->setChecked(true);
    layout->addWidget(group);
    static constexpr help::Topic helpTopic = help::NewProjectExcelType;
    layout->addLayout(graphs::makeOkCancelHelpRow(*this, helpTopic).layout);
}

int TNewProjectExcelTypeForm::type() const {
    return HeaderRadio->isChecked() ? 0 : SimpleRadio->isChecked() ? 1 : -1;
}

void TNewProjectExcelTypeForm::done(int result) {
    // Only acceptance is checked, so cancelling works without a choice. Returning without the base
    // call keeps the window open.
    if (result == QDialog::Accepted && type() < 0) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Please select the spreadsheet type"));
        return;
    }
    QDialog::done(result);
}

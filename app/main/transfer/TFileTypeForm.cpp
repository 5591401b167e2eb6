/*
 * Shows the transfer formats as radio buttons and converts between the chosen button and a
 * TransferFileType. Button ids are list positions, and the two mapping functions of
 * TransferFileTypes translate them in each direction, so this code holds no format order of its
 * own. The constructor ends by selecting Excel, which means fileType() has a checked button to
 * read even if the caller sets nothing.
 */
#include "main/transfer/TFileTypeForm.h"

#include "main/core/TransferFileTypes.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app = tavrel::app;

TFileTypeForm::TFileTypeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("File Type"));
    auto* layout = new QVBoxLayout(this);
    box_ = new QGroupBox(QStringLiteral("File Format"), this);
    auto* boxLayout = new QVBoxLayout(box_);
    group_ = new QButtonGroup(this);
    // The list runs from the simple workbook (item 0) to WK1 (item 7).
    for (int item = 0; item < app::TransferFileTypeCount; ++item) {
        // The label and the id come from the same item number, which keeps the text shown and the
        // type returned in step.
        auto* b = new QRadioButton(
            QString::fromLatin1(app::FileTypeItemText(app::FileTypeOfDialogItem(item))), box_);
        group_->addButton(b, item);
        boxLayout->addWidget(b);
    }
    layout->addWidget(box_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The topic is read through the lambda when it is needed, not copied now, so a setHelpTopic()
    // call made after construction still takes effect.
    help::connectHelp(*this, help, [this] { return helpTopic_; });
    layout->addWidget(buttons);
    setFileType(app::TransferFileType::Excel);
}

void TFileTypeForm::setFileType(app::TransferFileType type) {
    // QButtonGroup::button() gives null for an unknown id, so the type must map to one of the
    // positions added in the constructor.
    group_->button(app::FileTypeDialogItem(type))->setChecked(true);
}

app::TransferFileType TFileTypeForm::fileType() const {
    return app::FileTypeOfDialogItem(group_->checkedId());
}

void TFileTypeForm::setHint(const QString& hint) {
    QString shown = hint;
    // Carriage returns in the hint serve as line breaks: "a\rb" is shown as two lines.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box_->setToolTip(shown);
    setToolTip(shown);
}

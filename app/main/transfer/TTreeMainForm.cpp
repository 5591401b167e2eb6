#include "options/core/OptionValues.h"

#include "main/transfer/TTreeMainForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TTreeMainForm::TTreeMainForm(OptionValues& options, QWidget* parent) : QDialog(parent), options_(options) {
    setWindowTitle(QStringLiteral("Main Matrix Tree Data"));
    setObjectName(QStringLiteral("TTreeMainForm"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Tree Data Main Matix"), this);
    auto* boxLayout = new QVBoxLayout(box);
    TreeDataRadioGroup = new QButtonGroup(this);
    const char* items[] = {"Use basal areas", "Use tree count data"};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QRadioButton(QString::fromLatin1(items[k]), box);
        TreeDataRadioGroup->addButton(b, k);
        boxLayout->addWidget(b);
    }
    TreeDataRadioGroup->button(options_.TreeDataMain == 1 ? 1 : 0)->setChecked(true);
    layout->addWidget(box);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportCompact));
}

void TTreeMainForm::accept() {
    options_.TreeDataMain = static_cast<std::uint16_t>(std::max(0, TreeDataRadioGroup->checkedId()));
    QDialog::accept();
}

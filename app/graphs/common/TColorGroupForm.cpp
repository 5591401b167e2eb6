#include "graphs/common/TColorGroupForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace graphs {

TColorGroupForm::TColorGroupForm(GroupCodingState& coding, QWidget* parent)
    : QDialog(parent), coding_(coding) {
    setWindowTitle(QStringLiteral("Select Grouping Variable"));
    auto* outer = new QVBoxLayout(this);
    ColorCategoryListBox = new QListWidget(this);
    SymbolCodeCheckBox = new QCheckBox(QStringLiteral("Symbol code categories"), this);
    ColorCodeCheckBox = new QCheckBox(QStringLiteral("Color code categories"), this);
    outer->addWidget(ColorCategoryListBox);
    outer->addWidget(SymbolCodeCheckBox);
    outer->addWidget(ColorCodeCheckBox);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic).layout);
    connect(ColorCategoryListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    const GroupCodingState& g = coding_;
    if (g.groupVariableList) {
        for (const GroupVariable& v : *g.groupVariableList)
            ColorCategoryListBox->addItem(platform::fromFileText(v.name));
        if (g.groupVariableIndex >= 0 && g.groupVariableIndex < ColorCategoryListBox->count())
            ColorCategoryListBox->setCurrentRow(g.groupVariableIndex);
    }
}

void TColorGroupForm::done(int result) {
    if (result == QDialog::Accepted && ColorCategoryListBox->currentRow() >= 0)
        coding_.groupVariableIndex = ColorCategoryListBox->currentRow();
    QDialog::done(result);
}

} // namespace graphs

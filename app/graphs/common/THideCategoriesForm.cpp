#include "graphs/common/THideCategoriesForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

THideCategoriesForm::THideCategoriesForm(GroupCodingState& coding, QWidget* parent)
    : HiddenCategoriesDialog(coding, &GroupCodingState::hiddenCategoryList, &FreeHiddenCategories,
                             QStringLiteral("Can not hide all categories"), parent),
      HideCategoriesListBox(list_) {
    setWindowTitle(QStringLiteral("Hide Categories"));
    auto* outer = new QVBoxLayout(this);
    SymbolCodeCheckBox = new QCheckBox(QStringLiteral("Symbol code categories"), this);
    ColorCodeCheckBox = new QCheckBox(QStringLiteral("Color code categories"), this);
    outer->addWidget(HideCategoriesListBox);
    outer->addWidget(clear_);
    outer->addWidget(SymbolCodeCheckBox);
    outer->addWidget(ColorCodeCheckBox);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic).layout);
}

} // namespace graphs

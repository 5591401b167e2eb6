/*
 * Sets up the dialog for choosing categories to hide, by giving the shared base dialog its data
 * and arranging the base's list and clear button with the coding boxes and the button row.
 */
#include "graphs/common/THideCategoriesForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/core/GroupCoding.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

// The pointer to hiddenCategoryList selects which list of the coding state the base works on; it
// must match the release function passed beside it.
THideCategoriesForm::THideCategoriesForm(GroupCodingState& coding, QWidget* parent)
    : HiddenCategoriesDialog(coding, &GroupCodingState::hiddenCategoryList, &FreeHiddenCategories,
                             QStringLiteral("Can not hide all categories"), parent) {
    setWindowTitle(QStringLiteral("Hide Categories"));
    list_->setObjectName(QStringLiteral("HideCategoriesListBox"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(list_);
    outer->addWidget(clear_);
    addCodingBoxes(*this, *outer);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
}

} // namespace graphs

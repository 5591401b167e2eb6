/*
 * Sets up the dialog for choosing convex hulls to hide; the shared base dialog is given the hull
 * list to work on, and its widgets are laid out here.
 */
#include "graphs/common/THideConvexHullsForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

// The member pointer and the release function must both refer to the hull list, which is kept
// apart from the list of hidden categories.
THideConvexHullsForm::THideConvexHullsForm(GroupCodingState& coding, QWidget* parent)
    : HiddenCategoriesDialog(coding, &GroupCodingState::hiddenHullList, &FreeHiddenHulls,
                             QStringLiteral("Can not hide all convex hulls"), parent) {
    setWindowTitle(QStringLiteral("Hide Convex Hulls"));
    list_->setObjectName(QStringLiteral("HideConvexHullsListBox"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(list_);
    outer->addWidget(clear_);
    outer->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
}

} // namespace graphs

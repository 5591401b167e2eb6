// Radio group of a set-up dialog.
#include "options/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The id is the item's position, which index(), setIndex() and button() rely on; without
        // one QButtonGroup would hand out negative ids.
        buttons_->addButton(b, i);
        layout->addWidget(b);
    }
    // idClicked answers clicks, not setChecked, so setIndex does not emit indexChanged.
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::indexChanged);
}

int RadioGroup::index() const {
    // Gives -1 while no button is checked.
    return buttons_->checkedId();
}

void RadioGroup::setIndex(int index) {
    // An unknown index leaves the earlier choice standing.
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

int RadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

QAbstractButton* RadioGroup::button(int index) const {
    return buttons_->button(index);
}

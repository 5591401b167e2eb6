// Answers a test gives the set-up dialogs of an analysis when the case does
// not say otherwise: few randomization runs keep the test quick, and a list
// with nothing chosen gets every entry (the first where only one may be
// chosen), as a user who wants everything would choose.
#pragma once

#include "options/TRandomNumbersForm.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

namespace testsupport {

inline void askFewRandomizationRuns(QDialog& dialog) {
    if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog))
        random->RandomizationRunsEdit->setText(QStringLiteral("19"));
}

inline void chooseEveryEntryOfUnchosenLists(QDialog& dialog) {
    for (QListWidget* list : dialog.findChildren<QListWidget*>()) {
        if (list->count() == 0 || !list->selectedItems().isEmpty() || !list->isVisibleTo(&dialog) ||
            !list->isEnabled() || list->selectionMode() == QAbstractItemView::NoSelection)
            continue;
        if (list->selectionMode() == QAbstractItemView::SingleSelection) {
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
        } else {
            list->selectAll();
        }
    }
}

} // namespace testsupport

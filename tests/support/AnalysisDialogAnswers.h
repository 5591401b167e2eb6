// Answers a test gives the set-up dialogs of an analysis when the case does
// not say otherwise: few randomization runs keep the test quick, and a list
// with nothing chosen gets every entry (the first where only one may be
// chosen), as a user who wants everything would choose.
#pragma once

#include "options/TBMRPPGroupVariableForm.h"
#include "base/DialogControls.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "options/TPerMANOVAForm.h"
#include "options/TRandomNumbersForm.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace testsupport {

inline void askFewRandomizationRuns(QDialog& dialog) {
    if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog))
        ControlOf<QLineEdit>(*random, "RandomizationRunsEdit")->setText(QStringLiteral("19"));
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

// Chooses the entry `name` of `list`, which must hold it once.
inline void pick(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

// The grouping variable Grazing of the example second matrix.
inline void byGrazing(QDialog& dialog) {
    if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog))
        ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
    else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog))
        pick(ControlOf<QListWidget>(*v, "VariableListBox"), QStringLiteral("Grazing"));
    else if (auto* p = dynamic_cast<TPerMANOVAForm*>(&dialog))
        pick(ControlOf<QListWidget>(*p, "Factor1VariableListBox"), QStringLiteral("Grazing"));
}

// Blocks of the example design matrix, groups by Grazing.
inline void blockedByGrazing(QDialog& dialog) {
    if (auto* b = dynamic_cast<TBMRPPGroupVariableForm*>(&dialog))
        pick(ControlOf<QListWidget>(*b, "VariableListBox"), QStringLiteral("Block"));
    else
        byGrazing(dialog);
}

} // namespace testsupport

// What the contour and hill-top overlay dialogs share: the list of the
// overlay variables (the main matrix's Q columns, a separator line, the
// second matrix's Q columns), each item knowing its matrix and column; the
// "Flexibility" and "Contour Fitting" groups; and the row of buttons under
// the dialog (Defaults, Preferences, OK, Cancel, Help).
#pragma once

#include "help/core/HelpTopics.h"

#include <functional>

class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class RadioGroup;

namespace tavrel::app {
struct SlotTable;
}

namespace graphs {

// Fills `list` from the main and second slots of `table`; `added` sees each variable's item as it is made.
// Returns how many items come from the main matrix.
int FillOverlayVariables(tavrel::app::SlotTable& table, QListWidget& list,
                         const std::function<void(QListWidgetItem&)>& added = {});
// The matrix (0 main, 1 second) and column of an item; false for the
// separator line.
bool OverlayVariableOf(const QListWidgetItem& item, int& slot, int& column);

// The "Flexibility" group (the "Method" choice spanning `methodRows` rows,
// "Flexibility =" and its entry on the first row) and the "Contour
// Fitting" group ("Missing Values", "Minimum N to plot =", the hint under
// it, "Standard deviation ="), each entry of the latter with an "Update"
// button beside it when `updateButtons`.
struct OverlayFitControls {
    QGroupBox* flexibility = nullptr;
    QGridLayout* flexibilityLayout = nullptr;
    RadioGroup* flexibilityType = nullptr;
    QLineEdit* flexibilityEdit = nullptr;
    QGroupBox* fitting = nullptr;
    RadioGroup* sparseDataType = nullptr;
    QLineEdit* minToPlotEdit = nullptr;
    QLabel* minToPlotLabel = nullptr;
    QLineEdit* stdDevEdit = nullptr;
    QPushButton* minToPlotUpdate = nullptr;
    QPushButton* stdDevUpdate = nullptr;
};
OverlayFitControls MakeOverlayFitControls(QWidget* parent, int methodRows, bool updateButtons);

// A real number entry within [minimum, maximum]; when it is not, the user
// has been told and the entry takes the focus.
bool CheckRealEntry(QLineEdit* edit, float minimum, float maximum);
// "Flexibility =" (0.5 to 10) when the method asks for it.
bool CheckFlexibilityEntry(const RadioGroup& flexibilityType, QLineEdit* flexibilityEdit);
// The fitting entries in the order the dialog checks them: "Standard
// deviation =" (0 to 3), "Minimum N to plot =" (0 to half the points) when
// chosen, then the flexibility.
bool CheckOverlayFitEntries(const OverlayFitControls& fit, float pointCount);

// Defaults (with its hint) and Preferences, then OK, Cancel and Help.
struct OverlayButtonRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* defaults = nullptr;
    QPushButton* preferences = nullptr;
};
OverlayButtonRow MakeOverlayButtonRow(QDialog& dialog, const help::Topic& helpTopic);

} // namespace graphs

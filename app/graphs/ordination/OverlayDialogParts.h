// What the contour and hill-top overlay dialogs share: the list of the
// overlay variables (the main matrix's Q columns, a separator line, the
// second matrix's Q columns), each item knowing its matrix and column; the
// "Flexibility" and "Contour Fitting" groups; and the row of buttons under
// the dialog (Defaults, Preferences, OK, Cancel, Help).
#pragma once

#include "base/FieldBindings.h"
#include "graphs/common/core/TGraphOptions.h"
#include "help/core/HelpTopics.h"

#include <cstdint>
#include <functional>
#include <string>

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QString;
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
// The left column of the dialogs: two lines of instructions over the list
// of the variables (named `name`), added to `top`.
QListWidget* AddOverlayVariableList(QWidget& dialog, QHBoxLayout& top, const QString& first,
                                    const QString& second, const char* name);
// The matrix (0 main, 1 second) and column of an item; false for the
// separator line.
bool OverlayVariableOf(const QListWidgetItem& item, int& slot, int& column);

// The "Flexibility" group (the "Method" choice "ContourFlexibilityTypeRadioGroup"
// spanning `methodRows` rows, "Flexibility =" and its entry
// "ContourFlexibilityEdit" on the first row, a hint under it) and the
// "Contour Fitting" group ("Missing Values" "ContourSparseDataTypeRadioGroup",
// "Minimum N to plot =" "ContourMinToPlotEdit", the hint "MinToPlotLabel"
// under it, "Standard deviation =" "ContourStdDevEdit"). With
// `updateButtons` each entry has an "Update" button beside it
// ("FlexUpdateButton", "MinToPlotUpdateButton", "StdDevUpdateButton") and
// the flexibility hint is "FlexLabel"; without, the hint says the
// flexibility holds "for each variable".
struct OverlayFitControls {
    QGroupBox* flexibility = nullptr;
    RadioGroup* flexibilityType = nullptr;
    QLineEdit* flexibilityEdit = nullptr;
    QLabel* flexibilityLabel = nullptr;
    QGroupBox* fitting = nullptr;
    RadioGroup* sparseDataType = nullptr;
    QLineEdit* minToPlotEdit = nullptr;
    QLabel* minToPlotLabel = nullptr;
    QLineEdit* stdDevEdit = nullptr;
    QPushButton* flexibilityUpdate = nullptr;
    QPushButton* minToPlotUpdate = nullptr;
    QPushButton* stdDevUpdate = nullptr;
};
OverlayFitControls MakeOverlayFitControls(QWidget* parent, int methodRows, bool updateButtons);
// Ties the fitting controls to their settings: the flexibility, its method
// and the standard deviation of the overlay's own, the missing-value choice
// and the minimum N that contours and hill tops share.
void BindOverlayFit(FieldBindings<TGraphOptions>& fields, const OverlayFitControls& fit,
                    std::string TGraphOptions::*flexibility, std::int16_t TGraphOptions::*flexibilityType,
                    std::string TGraphOptions::*stdDev);
// Each entry is open only while its choice asks for it; the hint of the
// automatic minimum N only while that is chosen.
void EnableOverlayFitEntries(const OverlayFitControls& fit);
// The automatic minimum N (half the root of the number of points) in the hint.
void ShowAutomaticMinimumN(const OverlayFitControls& fit, double points);

// A real number entry within [minimum, maximum]; when it is not, the user
// has been told and the entry takes the focus.
bool CheckRealEntry(QLineEdit* edit, float minimum, float maximum);
// "Flexibility =" (0.5 to 10) when the method asks for it.
bool CheckFlexibilityEntry(const RadioGroup& flexibilityType, QLineEdit* flexibilityEdit);
// The fitting entries in the order the dialog checks them: "Standard
// deviation =" (0 to 3), "Minimum N to plot =" (0 to half the points) when
// chosen, then the flexibility.
bool CheckOverlayFitEntries(const OverlayFitControls& fit, float pointCount);

// Defaults ("DefaultsButton", with its hint) and Preferences
// ("PreferencesButton"), then OK, Cancel and Help.
struct OverlayButtonRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* defaults = nullptr;
    QPushButton* preferences = nullptr;
};
OverlayButtonRow MakeOverlayButtonRow(QDialog& dialog, const help::Topic& helpTopic);

} // namespace graphs

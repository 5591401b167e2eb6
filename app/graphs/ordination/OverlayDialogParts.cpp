/*
 * Builds the controls the overlay dialogs have in common, ties them to the graph options and
 * checks what was typed. Each variable's list item carries its matrix and column as item data, so
 * a selection is resolved from the item itself and not from its row number. MakeOverlayFitControls
 * has to run first, because the binding, enabling and checking functions work on the struct of
 * pointers it returns. The widgets belong to their Qt parents; the struct owns nothing.
 */
#include "graphs/ordination/OverlayDialogParts.h"

#include "base/DialogButtons.h"
#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace graphs {

namespace app = tavrel::app;

namespace {
// Item data of the list: the matrix (0 main, 1 second, -1 for the separator) and the column's
// index within that matrix.
constexpr int kSlotRole = Qt::UserRole, kColumnRole = Qt::UserRole + 1;
} // namespace

// The list has to come in empty, because both the separator test and the returned count use
// list.count(). With three Q columns in the main matrix and two in the second, the list ends with
// six rows and the result is 3.
int FillOverlayVariables(app::SlotTable& table, QListWidget& list,
                         const std::function<void(QListWidgetItem&)>& added) {
    int mainCount = 0;
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const auto& r = table.record(slot);
        // A slot with an empty file name adds nothing; without a main matrix the result is
        // therefore 0.
        if (r.fileName.empty())
            continue;
        // The separator counts as already placed for the main matrix, and also for the second one
        // when nothing stands above it, so the list cannot begin with a separator.
        bool separated = slot == app::MainSlot || list.count() == 0;
        // Stops at the shorter of the two vectors, so that neither is read past its end.
        for (std::size_t k = 0; k < r.columnTypes.size() && k < r.columnNames.size(); ++k) {
            if (r.columnTypes[k] != "Q")
                continue;
            // Placed only once a Q column of the second matrix turns up; a second matrix without
            // one leaves no separator at the end of the list.
            if (!separated) {
                auto* sep = new QListWidgetItem(QString(12, QChar(0x2014)), &list);
                // The -1 is what OverlayVariableOf rejects; the separator needs no column.
                sep->setData(kSlotRole, -1);
                separated = true;
            }
            auto* item = new QListWidgetItem(platform::fromFileText(r.columnNames[k]), &list);
            item->setData(kSlotRole, slot == app::MainSlot ? 0 : 1);
            // The index counts the skipped columns too: with types Q, C, Q the second item carries
            // 2, not 1.
            item->setData(kColumnRole, static_cast<int>(k));
            // Called after both roles are set, so the callback can already ask OverlayVariableOf
            // about the item.
            if (added)
                added(*item);
        }
        if (slot == app::MainSlot)
            mainCount = list.count();
    }
    return mainCount;
}

QListWidget* AddOverlayVariableList(QWidget& dialog, QHBoxLayout& top, const QString& first,
                                    const QString& second, const char* name) {
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(first, &dialog));
    left->addWidget(new QLabel(second, &dialog));
    auto* list = NewControl<QListWidget>(&dialog, name);
    left->addWidget(list);
    top.addLayout(left);
    return list;
}

// On false, slot and column keep the values the caller gave them. An item made without these roles
// would read as column 0 of the main matrix, since an unset QVariant converts to 0.
bool OverlayVariableOf(const QListWidgetItem& item, int& slot, int& column) {
    if (item.data(kSlotRole).toInt() < 0)
        return false;
    slot = item.data(kSlotRole).toInt();
    column = item.data(kColumnRole).toInt();
    return true;
}

OverlayFitControls MakeOverlayFitControls(QWidget* parent, int methodRows, bool updateButtons) {
    OverlayFitControls c;
    c.flexibility = new QGroupBox(QStringLiteral("Flexibility"), parent);
    auto* fl = new QGridLayout(c.flexibility);
    c.flexibilityType =
        NewControl<RadioGroup>(c.flexibility, "ContourFlexibilityTypeRadioGroup", QStringLiteral("Method"),
                               QStringList{QStringLiteral("Optimize"), QStringLiteral("Specify")});
    fl->addWidget(c.flexibilityType, 0, 0, methodRows, 1);
    fl->addWidget(new QLabel(QStringLiteral("Flexibility ="), c.flexibility), 0, 1);
    c.flexibilityEdit = NewControl<QLineEdit>(c.flexibility, "ContourFlexibilityEdit");
    app::SetDecimalEntry(c.flexibilityEdit);
    fl->addWidget(c.flexibilityEdit, 0, 2);

    c.fitting = new QGroupBox(QStringLiteral("Contour Fitting"), parent);
    auto* gl = new QGridLayout(c.fitting);
    c.sparseDataType =
        NewControl<RadioGroup>(c.fitting, "ContourSparseDataTypeRadioGroup", QStringLiteral("Missing Values"),
                               QStringList{QStringLiteral("Auto"), QStringLiteral("Specify")});
    gl->addWidget(c.sparseDataType, 0, 0, 3, 1);
    gl->addWidget(new QLabel(QStringLiteral("Minimum N to plot ="), c.fitting), 0, 1);
    c.minToPlotEdit = NewControl<QLineEdit>(c.fitting, "ContourMinToPlotEdit");
    app::SetDecimalEntry(c.minToPlotEdit);
    gl->addWidget(c.minToPlotEdit, 0, 2);
    if (updateButtons) {
        c.minToPlotUpdate =
            NewControl<QPushButton>(c.fitting, "MinToPlotUpdateButton", QStringLiteral("Update"));
        gl->addWidget(c.minToPlotUpdate, 0, 3);
    }
    c.minToPlotLabel = NewControl<QLabel>(c.fitting, "MinToPlotLabel");
    // The hint reaches over the button column too when there is one: columns 1 to 3 instead of 1
    // to 2.
    gl->addWidget(c.minToPlotLabel, 1, 1, 1, updateButtons ? 3 : 2);
    gl->addWidget(new QLabel(QStringLiteral("Standard deviation ="), c.fitting), 2, 1);
    c.stdDevEdit = NewControl<QLineEdit>(c.fitting, "ContourStdDevEdit");
    app::SetDecimalEntry(c.stdDevEdit);
    gl->addWidget(c.stdDevEdit, 2, 2);
    if (updateButtons) {
        c.stdDevUpdate = NewControl<QPushButton>(c.fitting, "StdDevUpdateButton", QStringLiteral("Update"));
        gl->addWidget(c.stdDevUpdate, 2, 3);
    }
    // Made last so that the flexibility's Update button follows the fitting
    // group in the order of the Tab key.
    if (updateButtons) {
        c.flexibilityLabel = NewControl<QLabel>(c.flexibility, "FlexLabel");
        fl->addWidget(c.flexibilityLabel, 1, 1, 1, 2);
        c.flexibilityUpdate =
            NewControl<QPushButton>(c.flexibility, "FlexUpdateButton", QStringLiteral("Update"));
        fl->addWidget(c.flexibilityUpdate, 2, 2);
    } else {
        c.flexibilityLabel = new QLabel(QStringLiteral("for each variable"), c.flexibility);
        fl->addWidget(c.flexibilityLabel, 1, 1, 1, 2);
    }
    return c;
}

void BindOverlayFit(FieldBindings<TGraphOptions>& fields, const OverlayFitControls& fit,
                    std::string TGraphOptions::*flexibility, std::int16_t TGraphOptions::*flexibilityType,
                    std::string TGraphOptions::*stdDev) {
    // The entries hold the settings' own text, numbers as typed.
    auto entry = [&fields](QLineEdit* edit, std::string TGraphOptions::*field) {
        // Both closures copy the pointers, not the text, so the edit must live as long as the
        // bindings are used. Blanks at either end are dropped on the way back; the range is not
        // looked at here but in the Check functions.
        fields.add([=](const TGraphOptions& o) { edit->setText(QString::fromStdString(o.*field)); },
                   [=](TGraphOptions& o) { o.*field = edit->text().trimmed().toStdString(); });
    };
    fields.choice(fit.flexibilityType, flexibilityType);
    entry(fit.flexibilityEdit, flexibility);
    entry(fit.stdDevEdit, stdDev);
    fields.choice(fit.sparseDataType, &TGraphOptions::ContourSparseDataType);
    entry(fit.minToPlotEdit, &TGraphOptions::ContourMinToPlot);
}

void EnableOverlayFitEntries(const OverlayFitControls& fit) {
    // Index 1 is "Specify" in both choices and index 0 the automatic one, following the order of
    // the string lists in MakeOverlayFitControls. The standard deviation has no such choice, so
    // its entry is not touched.
    fit.flexibilityEdit->setEnabled(fit.flexibilityType->index() == 1);
    fit.minToPlotEdit->setEnabled(fit.sparseDataType->index() == 1);
    fit.minToPlotLabel->setEnabled(fit.sparseDataType->index() == 0);
}

void ShowAutomaticMinimumN(const OverlayFitControls& fit, double points) {
    // For example, 100 points show 5.00 and 50 points show 3.54. Only the hint changes, not the
    // text of the entry.
    fit.minToPlotLabel->setText(QStringLiteral("Minimum N to plot =  ") +
                                QString::number(0.5 * std::sqrt(points), 'f', 2));
}

bool CheckRealEntry(QLineEdit* edit, float minimum, float maximum) {
    if (app::CheckRealEdit(edit->text(), false, minimum, maximum))
        return true;
    edit->setFocus();
    return false;
}

bool CheckFlexibilityEntry(const RadioGroup& flexibilityType, QLineEdit* flexibilityEdit) {
    // With "Optimize" the entry is not examined, so text left in the disabled edit cannot make the
    // check fail.
    return flexibilityType.index() != 1 || CheckRealEntry(flexibilityEdit, 0.5f, 10);
}

bool CheckOverlayFitEntries(const OverlayFitControls& fit, float pointCount) {
    // The first failure ends the chain, so the user gets one message and the focus stays on that
    // entry. The limit for the minimum N keeps its fraction: 25 points allow up to 12.5.
    return CheckRealEntry(fit.stdDevEdit, 0, 3) &&
           (fit.sparseDataType->index() != 1 || CheckRealEntry(fit.minToPlotEdit, 0, pointCount / 2)) &&
           CheckFlexibilityEntry(*fit.flexibilityType, fit.flexibilityEdit);
}

OverlayButtonRow MakeOverlayButtonRow(QDialog& dialog, const help::Topic& helpTopic) {
    OverlayButtonRow row;
    row.layout = new QHBoxLayout;
    row.defaults = NewControl<QPushButton>(&dialog, "DefaultsButton", QStringLiteral("&Defaults"));
    row.defaults->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    row.layout->addWidget(row.defaults);
    row.preferences = NewControl<QPushButton>(&dialog, "PreferencesButton", QStringLiteral("Preferences"));
    row.layout->addWidget(row.preferences);
    // Only the layout of the OK, Cancel and Help row is taken over; the returned struct gives no
    // access to those buttons.
    row.layout->addLayout(makeOkCancelHelpRow(dialog, helpTopic).layout);
    return row;
}

} // namespace graphs

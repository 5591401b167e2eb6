#include "graphs/ordination/OverlayDialogParts.h"

#include "base/DialogButtons.h"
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

namespace graphs {

namespace app = tavrel::app;

namespace {
constexpr int kSlotRole = Qt::UserRole, kColumnRole = Qt::UserRole + 1;
} // namespace

int FillOverlayVariables(app::SlotTable& table, QListWidget& list,
                         const std::function<void(QListWidgetItem&)>& added) {
    int mainCount = 0;
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const auto& r = table.record(slot);
        if (r.fileName.empty())
            continue;
        bool separated = slot == app::MainSlot || list.count() == 0;
        for (std::size_t k = 0; k < r.columnTypes.size() && k < r.columnNames.size(); ++k) {
            if (r.columnTypes[k] != "Q")
                continue;
            if (!separated) {
                auto* sep = new QListWidgetItem(QString(12, QChar(0x2014)), &list);
                sep->setData(kSlotRole, -1);
                separated = true;
            }
            auto* item = new QListWidgetItem(platform::fromFileText(r.columnNames[k]), &list);
            item->setData(kSlotRole, slot == app::MainSlot ? 0 : 1);
            item->setData(kColumnRole, static_cast<int>(k));
            if (added)
                added(*item);
        }
        if (slot == app::MainSlot)
            mainCount = list.count();
    }
    return mainCount;
}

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
    auto* fl = c.flexibilityLayout = new QGridLayout(c.flexibility);
    c.flexibilityType = new RadioGroup(
        QStringLiteral("Method"), {QStringLiteral("Optimize"), QStringLiteral("Specify")}, c.flexibility);
    fl->addWidget(c.flexibilityType, 0, 0, methodRows, 1);
    fl->addWidget(new QLabel(QStringLiteral("Flexibility ="), c.flexibility), 0, 1);
    c.flexibilityEdit = new QLineEdit(c.flexibility);
    fl->addWidget(c.flexibilityEdit, 0, 2);

    c.fitting = new QGroupBox(QStringLiteral("Contour Fitting"), parent);
    auto* gl = new QGridLayout(c.fitting);
    c.sparseDataType = new RadioGroup(QStringLiteral("Missing Values"),
                                      {QStringLiteral("Auto"), QStringLiteral("Specify")}, c.fitting);
    gl->addWidget(c.sparseDataType, 0, 0, 3, 1);
    gl->addWidget(new QLabel(QStringLiteral("Minimum N to plot ="), c.fitting), 0, 1);
    c.minToPlotEdit = new QLineEdit(c.fitting);
    gl->addWidget(c.minToPlotEdit, 0, 2);
    if (updateButtons) {
        c.minToPlotUpdate = new QPushButton(QStringLiteral("Update"), c.fitting);
        gl->addWidget(c.minToPlotUpdate, 0, 3);
    }
    c.minToPlotLabel = new QLabel(c.fitting);
    gl->addWidget(c.minToPlotLabel, 1, 1, 1, updateButtons ? 3 : 2);
    gl->addWidget(new QLabel(QStringLiteral("Standard deviation ="), c.fitting), 2, 1);
    c.stdDevEdit = new QLineEdit(c.fitting);
    gl->addWidget(c.stdDevEdit, 2, 2);
    if (updateButtons) {
        c.stdDevUpdate = new QPushButton(QStringLiteral("Update"), c.fitting);
        gl->addWidget(c.stdDevUpdate, 2, 3);
    }
    return c;
}

bool CheckRealEntry(QLineEdit* edit, float minimum, float maximum) {
    if (app::CheckRealEdit(edit->text(), false, minimum, maximum))
        return true;
    edit->setFocus();
    return false;
}

bool CheckFlexibilityEntry(const RadioGroup& flexibilityType, QLineEdit* flexibilityEdit) {
    return flexibilityType.index() != 1 || CheckRealEntry(flexibilityEdit, 0.5f, 10);
}

bool CheckOverlayFitEntries(const OverlayFitControls& fit, float pointCount) {
    return CheckRealEntry(fit.stdDevEdit, 0, 3) &&
           (fit.sparseDataType->index() != 1 || CheckRealEntry(fit.minToPlotEdit, 0, pointCount / 2)) &&
           CheckFlexibilityEntry(*fit.flexibilityType, fit.flexibilityEdit);
}

OverlayButtonRow MakeOverlayButtonRow(QDialog& dialog, const help::Topic& helpTopic) {
    OverlayButtonRow row;
    row.layout = new QHBoxLayout;
    row.defaults = new QPushButton(QStringLiteral("&Defaults"), &dialog);
    row.defaults->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    row.layout->addWidget(row.defaults);
    row.preferences = new QPushButton(QStringLiteral("Preferences"), &dialog);
    row.layout->addWidget(row.preferences);
    row.layout->addLayout(makeOkCancelHelpRow(dialog, helpTopic).layout);
    return row;
}

} // namespace graphs

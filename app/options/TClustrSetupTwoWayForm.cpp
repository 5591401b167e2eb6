// Two-way cluster analysis set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrSetupTwoWayForm.h"

#include "matrix/core/TChildParams.h"
#include "options/ClusterDistances.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {
constexpr help::Topic TwoWayHelpContext = help::TwoWayCluster;
constexpr int FirstGowerIndex = 8;
} // namespace

TClustrSetupTwoWayForm::TClustrSetupTwoWayForm(tavrel::app::OptionValues& options,
                                               tavrel::app::SlotTable& table, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Two-way Cluster Setup"), TwoWayHelpContext, options, table,
                        options.DefaultClusterOptions, parent) {
    const QString columns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), ClusterDistanceNames(), this);
    MethodRadioGroup =
        new RadioGroup(QStringLiteral("Group Linkage Method"), ClusterLinkageMethodNames(), this);
    ClusterRadioGroup =
        new RadioGroup(QStringLiteral("Cluster Information"), ClusterInformationNames(), this);
    PrintCheckBox = new QCheckBox(QStringLiteral("Write distance matrices"), this);
    const QString by = QStringLiteral("Relativize by ") + columns;
    ClusteringColumnsRadioGroup =
        new RadioGroup(QStringLiteral("Clustering of ") + columns,
                       {by + QStringLiteral(" maximum (recommended)"), by + QStringLiteral(" totals"),
                        by + QStringLiteral(" sum of squares"), by + QStringLiteral(" standard deviates"),
                        QStringLiteral("Do not relativize")},
                       this);

    auto* columnsLayout = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(DistanceRadioGroup);
    right->addWidget(MethodRadioGroup);
    right->addWidget(ClusterRadioGroup);
    columnsLayout->addLayout(left);
    columnsLayout->addLayout(right);
    body()->addLayout(columnsLayout);
    body()->addWidget(PrintCheckBox);
    body()->addWidget(ClusteringColumnsRadioGroup);
    body()->addWidget(
        new QLabel(QStringLiteral("(For other relativizations use Modify Data | Relativizations )"), this));

    LoadChoices(options_.ClusterOptions);
    FitToScreen();
}

void TClustrSetupTwoWayForm::LoadChoices(const TClusterOptions& v) {
    DistanceRadioGroup->setIndex(ClusterDistanceIndex(v.ClustrDistance));
    MethodRadioGroup->setIndex(v.ClustrMethod);
    ClusterRadioGroup->setIndex(v.ClustrInfo);
    PrintCheckBox->setChecked(v.PrintDistanceMatrix == 1);
    ClusteringColumnsRadioGroup->setIndex(v.ColumnRel);
}

bool TClustrSetupTwoWayForm::ChecksPass() {
    const int index = DistanceRadioGroup->index();
    if (index < FirstGowerIndex && !DistanceMeasureAccepted(table_, ClusterDistanceHeld(index)))
        return Refuse(DistanceRadioGroup);
    return true;
}

void TClustrSetupTwoWayForm::Store() {
    TClusterOptions& v = options_.ClusterOptions;
    v.ClustrDistance = ClusterDistanceHeld(DistanceRadioGroup->index());
    v.ClustrMethod = static_cast<std::uint16_t>(std::max(MethodRadioGroup->index(), 0));
    v.ClustrInfo = static_cast<std::uint16_t>(std::max(ClusterRadioGroup->index(), 0));
    v.PrintDistanceMatrix = PrintCheckBox->isChecked() ? 1 : 0;
    v.ColumnRel = static_cast<std::uint16_t>(std::max(ClusteringColumnsRadioGroup->index(), 0));
}

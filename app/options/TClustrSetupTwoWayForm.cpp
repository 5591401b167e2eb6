// Two-way cluster analysis set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrSetupTwoWayForm.h"

#include "base/DialogControls.h"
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
// The same boundary as FirstGowerIndex in the one-way set-up. Both dialogs fill their list from
// ClusterDistanceNames, so a change in that list's order has to be followed in both constants.
constexpr int FirstTwoWayGowerIndex = 8;
} // namespace

TClustrSetupTwoWayForm::TClustrSetupTwoWayForm(tavrel::app::OptionValues& options,
                                               tavrel::app::SlotTable& table, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Two-way Cluster Setup"), TwoWayHelpContext, options, table,
                        options.DefaultClusterOptions, parent) {
    // The main matrix's own word for its columns goes into the captions. If it is "species", the
    // group is titled "Clustering of species" and its first choice reads "Relativize by species
    // maximum (recommended)".
    const QString columns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    rowDistance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                          ClusterDistanceNames());
    auto* method = NewControl<RadioGroup>(this, "MethodRadioGroup", QStringLiteral("Group Linkage Method"),
                                          ClusterLinkageMethodNames());
    auto* information = NewControl<RadioGroup>(
        this, "ClusterRadioGroup", QStringLiteral("Cluster Information"), ClusterInformationNames());
    auto* print = NewControl<QCheckBox>(this, "PrintCheckBox", QStringLiteral("Write distance matrices"));
    const QString by = QStringLiteral("Relativize by ") + columns;
    // The group is bound to ColumnRel below without any reference to the captions, so reordering
    // the five entries would change what a stored choice means.
    auto* relativization = NewControl<RadioGroup>(
        this, "ClusteringColumnsRadioGroup", QStringLiteral("Clustering of ") + columns,
        QStringList{by + QStringLiteral(" maximum (recommended)"), by + QStringLiteral(" totals"),
                    by + QStringLiteral(" sum of squares"), by + QStringLiteral(" standard deviates"),
                    QStringLiteral("Do not relativize")});

    auto* columnsLayout = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(rowDistance_);
    right->addWidget(method);
    right->addWidget(information);
    columnsLayout->addLayout(left);
    columnsLayout->addLayout(right);
    body()->addLayout(columnsLayout);
    body()->addWidget(print);
    body()->addWidget(relativization);
    body()->addWidget(
        new QLabel(QStringLiteral("(For other relativizations use Modify Data | Relativizations )"), this));

    // The distance is translated between held value and list position in both directions, as in
    // the one-way set-up, so that either dialog can read what the other has stored.
    fields_.add(
        [this](const TClusterOptions& v) { rowDistance_->setIndex(ClusterDistanceIndex(v.ClustrDistance)); },
        [this](TClusterOptions& v) { v.ClustrDistance = ClusterDistanceHeld(rowDistance_->index()); });
    fields_.choice(method, &TClusterOptions::ClustrMethod);
    fields_.choice(information, &TClusterOptions::ClustrInfo);
    fields_.flag(print, &TClusterOptions::PrintDistanceMatrix);
    // The bindings cover only the fields this dialog shows. The dendrogram layout, the group
    // variable and the main distance matrix flags belong to the same record but have no binding
    // here, so storing leaves them alone.
    fields_.choice(relativization, &TClusterOptions::ColumnRel);
    LoadChoices(options_.ClusterOptions);
    FitToScreen();
}

bool TClustrSetupTwoWayForm::ChecksPass() {
    const int index = rowDistance_->index();
    // No rule in this dialog disables the distance group, so unlike the one-way check this one
    // does not ask whether it is enabled. Position 7 is still tested against the table; position 8
    // is not.
    if (index < FirstTwoWayGowerIndex && !DistanceMeasureAccepted(table_, ClusterDistanceHeld(index)))
        return Refuse(rowDistance_);
    return true;
}

void TClustrSetupTwoWayForm::Store() {
    // Writes through the bindings into the existing record instead of replacing it, which keeps
    // the one-way-only fields.
    fields_.store(options_.ClusterOptions);
}

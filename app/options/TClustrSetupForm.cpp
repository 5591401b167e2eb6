// Cluster analysis set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrSetupForm.h"

#include "matrix/core/TChildParams.h"
#include "options/ClusterDistances.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

constexpr help::Topic ClusterHelpContext = help::ClusterAnalysis;
// The list index from which the two Gower measures start; they handle
// categorical columns.
constexpr int FirstGowerIndex = 8;

std::uint16_t flag(const QCheckBox* c) {
    return c->isChecked() ? 1 : 0;
}

} // namespace

TClustrSetupForm::TClustrSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                   std::function<bool()> secondFitsMain, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Cluster Setup"), ClusterHelpContext, options, table,
                        options.DefaultClusterOptions, parent),
      secondFitsMain_(std::move(secondFitsMain)) {
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), ClusterDistanceNames(), this);
    MethodRadioGroup =
        new RadioGroup(QStringLiteral("Group Linkage Method"), ClusterLinkageMethodNames(), this);
    WidthRadioGroup = new RadioGroup(QStringLiteral("Dendrogram Width"),
                                     {QStringLiteral("Narrow Width"), QStringLiteral("Wide Width")}, this);
    SpacingRadioGroup =
        new RadioGroup(QStringLiteral("Dendrogram Spacing"),
                       {QStringLiteral("Single-spaced"), QStringLiteral("Double-spaced")}, this);
    ClusterRadioGroup =
        new RadioGroup(QStringLiteral("Cluster Information"), ClusterInformationNames(), this);
    LogCheckBox = new QCheckBox(QStringLiteral("Log transform dendrogram scale"), this);
    PrintCheckBox = new QCheckBox(QStringLiteral("Write distance matrix"), this);
    GroupCheckBox = new QCheckBox(QStringLiteral("Add group membership variable to second matrix"), this);
    CrudeDendrogramCheckBox = new QCheckBox(
        QStringLiteral("Write crude dendrogram to output file (high quality dendrogram always available)"),
        this);
    MainDistanceMatrixCheckBox =
        new QCheckBox(QStringLiteral("Main matrix is already a distance matrix"), this);
    MainDistancesSquaredCheckBox =
        new QCheckBox(QStringLiteral("Distances in main matrix are already squared"), this);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(DistanceRadioGroup);
    left->addWidget(MainDistanceMatrixCheckBox);
    left->addWidget(MainDistancesSquaredCheckBox);
    right->addWidget(MethodRadioGroup);
    right->addWidget(ClusterRadioGroup);
    columns->addLayout(left);
    columns->addLayout(right);
    body()->addLayout(columns);
    for (QWidget* w :
         std::initializer_list<QWidget*>{CrudeDendrogramCheckBox, WidthRadioGroup, SpacingRadioGroup,
                                         LogCheckBox, PrintCheckBox, GroupCheckBox})
        body()->addWidget(w);

    LoadChoices(options_.ClusterOptions);
    for (QCheckBox* c : {MainDistanceMatrixCheckBox, CrudeDendrogramCheckBox})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    FitToScreen();
}

void TClustrSetupForm::LoadChoices(const TClusterOptions& v) {
    DistanceRadioGroup->setIndex(ClusterDistanceIndex(v.ClustrDistance));
    MethodRadioGroup->setIndex(v.ClustrMethod);
    WidthRadioGroup->setIndex(v.DendrogramWidth);
    SpacingRadioGroup->setIndex(v.DendrogramSpacing);
    ClusterRadioGroup->setIndex(v.ClustrInfo);
    LogCheckBox->setChecked(v.DendrogramLog == 1);
    PrintCheckBox->setChecked(v.PrintDistanceMatrix == 1);
    GroupCheckBox->setChecked(v.AddGroup == 1);
    CrudeDendrogramCheckBox->setChecked(v.CrudeDen == 1);
    MainDistanceMatrixCheckBox->setChecked(v.MainDistanceMatrix == 1);
    MainDistancesSquaredCheckBox->setChecked(v.MainDistancesSquared == 1);
    ApplyEnableRules();
}

void TClustrSetupForm::ApplyEnableRules() {
    const bool distances = MainDistanceMatrixCheckBox->isChecked();
    DistanceRadioGroup->setEnabled(!distances);
    MainDistancesSquaredCheckBox->setEnabled(distances);
    const bool crude = CrudeDendrogramCheckBox->isChecked();
    WidthRadioGroup->setEnabled(crude);
    SpacingRadioGroup->setEnabled(crude);
}

bool TClustrSetupForm::ChecksPass() {
    if (GroupCheckBox->isChecked() && table_.record(SecondSlot).window &&
        !(secondFitsMain_ && secondFitsMain_())) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Can not add group membership variable to second matrix"));
        return Refuse(GroupCheckBox);
    }
    const int index = DistanceRadioGroup->index();
    if (DistanceRadioGroup->isEnabled() && index < FirstGowerIndex &&
        !DistanceMeasureAccepted(table_, ClusterDistanceHeld(index)))
        return Refuse(DistanceRadioGroup);
    return true;
}

void TClustrSetupForm::Store() {
    TClusterOptions& v = options_.ClusterOptions;
    v.ClustrDistance = ClusterDistanceHeld(DistanceRadioGroup->index());
    v.ClustrMethod = static_cast<std::uint16_t>(std::max(MethodRadioGroup->index(), 0));
    v.DendrogramWidth = static_cast<std::uint16_t>(std::max(WidthRadioGroup->index(), 0));
    v.DendrogramSpacing = static_cast<std::uint16_t>(std::max(SpacingRadioGroup->index(), 0));
    v.ClustrInfo = static_cast<std::uint16_t>(std::max(ClusterRadioGroup->index(), 0));
    v.DendrogramLog = flag(LogCheckBox);
    v.PrintDistanceMatrix = flag(PrintCheckBox);
    v.AddGroup = flag(GroupCheckBox);
    v.CrudeDen = flag(CrudeDendrogramCheckBox);
    v.MainDistanceMatrix = flag(MainDistanceMatrixCheckBox);
    v.MainDistancesSquared = flag(MainDistancesSquaredCheckBox);
}

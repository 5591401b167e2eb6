// Cluster analysis set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrSetupForm.h"

#include "base/DialogControls.h"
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

} // namespace

// The steps depend on their order: the controls come first, then the rules and bindings that hold
// pointers to them, then the load from the options, and last the signals for later clicks.
TClustrSetupForm::TClustrSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                   std::function<bool()> secondFitsMain, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Cluster Setup"), ClusterHelpContext, options, table,
                        options.DefaultClusterOptions, parent),
      secondFitsMain_(std::move(secondFitsMain)) {
    // Both the position in this list and the held value matter: ChecksPass compares the position
    // with FirstGowerIndex, so the Gower measures have to stay at the end of ClusterDistanceNames.
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       ClusterDistanceNames());
    auto* method = NewControl<RadioGroup>(this, "MethodRadioGroup", QStringLiteral("Group Linkage Method"),
                                          ClusterLinkageMethodNames());
    auto* width =
        NewControl<RadioGroup>(this, "WidthRadioGroup", QStringLiteral("Dendrogram Width"),
                               QStringList{QStringLiteral("Narrow Width"), QStringLiteral("Wide Width")});
    auto* spacing =
        NewControl<RadioGroup>(this, "SpacingRadioGroup", QStringLiteral("Dendrogram Spacing"),
                               QStringList{QStringLiteral("Single-spaced"), QStringLiteral("Double-spaced")});
    auto* information = NewControl<RadioGroup>(
        this, "ClusterRadioGroup", QStringLiteral("Cluster Information"), ClusterInformationNames());
    auto* log = NewControl<QCheckBox>(this, "LogCheckBox", QStringLiteral("Log transform dendrogram scale"));
    auto* print = NewControl<QCheckBox>(this, "PrintCheckBox", QStringLiteral("Write distance matrix"));
    addGroup_ = NewControl<QCheckBox>(this, "GroupCheckBox",
                                      QStringLiteral("Add group membership variable to second matrix"));
    auto* crude = NewControl<QCheckBox>(
        this, "CrudeDendrogramCheckBox",
        QStringLiteral("Write crude dendrogram to output file (high quality dendrogram always available)"));
    auto* distanceMatrix = NewControl<QCheckBox>(this, "MainDistanceMatrixCheckBox",
                                                 QStringLiteral("Main matrix is already a distance matrix"));
    auto* squared = NewControl<QCheckBox>(this, "MainDistancesSquaredCheckBox",
                                          QStringLiteral("Distances in main matrix are already squared"));

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(distance_);
    left->addWidget(distanceMatrix);
    left->addWidget(squared);
    right->addWidget(method);
    right->addWidget(information);
    columns->addLayout(left);
    columns->addLayout(right);
    body()->addLayout(columns);
    for (QWidget* w : std::initializer_list<QWidget*>{crude, width, spacing, log, print, addGroup_})
        body()->addWidget(w);

    // Two check boxes decide what can be edited. A main matrix that already holds distances turns
    // the distance measure off and the "already squared" box on, and width and spacing are open
    // only while a crude dendrogram is wanted. The lambda copies the control pointers, so it stays
    // usable after the constructor's local variables are gone.
    const auto applyRules = [=, this] {
        const bool distances = distanceMatrix->isChecked();
        distance_->setEnabled(!distances);
        squared->setEnabled(distances);
        const bool crudeDendrogram = crude->isChecked();
        width->setEnabled(crudeDendrogram);
        spacing->setEnabled(crudeDendrogram);
    };

    using R = TClusterOptions;
    // The record does not hold the list position: ClusterDistanceIndex turns the held value into a
    // position on load, and ClusterDistanceHeld turns it back on store. The other radio groups are
    // bound directly.
    fields_.add([this](const R& v) { distance_->setIndex(ClusterDistanceIndex(v.ClustrDistance)); },
                [this](R& v) { v.ClustrDistance = ClusterDistanceHeld(distance_->index()); });
    fields_.choice(method, &R::ClustrMethod);
    fields_.choice(width, &R::DendrogramWidth);
    fields_.choice(spacing, &R::DendrogramSpacing);
    fields_.choice(information, &R::ClustrInfo);
    fields_.flag(log, &R::DendrogramLog);
    fields_.flag(print, &R::PrintDistanceMatrix);
    fields_.flag(addGroup_, &R::AddGroup);
    fields_.flag(crude, &R::CrudeDen);
    fields_.flag(distanceMatrix, &R::MainDistanceMatrix);
    fields_.flag(squared, &R::MainDistancesSquared);
    // This binding stores nothing; it makes a load set the enabled states too. The toggled signal
    // is sent only when a box changes, so a load that leaves both boxes as they were would
    // otherwise not run the rules. It reads the distanceMatrix and crude boxes and is therefore
    // added after their bindings.
    fields_.add([=](const R&) { applyRules(); }, [](R&) {});

    LoadChoices(options_.ClusterOptions);
    // Connected after the first load, whose last binding has applied the rules already; from here
    // on a change of either box applies them again.
    for (QCheckBox* c : {distanceMatrix, crude})
        connect(c, &QCheckBox::toggled, this, applyRules);
    FitToScreen();
}

bool TClustrSetupForm::ChecksPass() {
    // The row comparison runs only when the group variable is wanted and a second matrix is open,
    // since without one there is nothing to match. An empty callback counts as a misfit, so the
    // box is then refused.
    if (addGroup_->isChecked() && table_.record(SecondSlot).window &&
        !(secondFitsMain_ && secondFitsMain_())) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Can not add group membership variable to second matrix"));
        return Refuse(addGroup_);
    }
    const int index = distance_->index();
    // The measure is tested against the table only if it will be used: a main matrix of distances
    // disables the group and skips the test. Positions 0 to 7 are tested, while 8 and above, the
    // Gower measures, take categorical columns and pass without it.
    if (distance_->isEnabled() && index < FirstGowerIndex &&
        !DistanceMeasureAccepted(table_, ClusterDistanceHeld(index)))
        return Refuse(distance_);
    return true;
}

void TClustrSetupForm::Store() {
    // The record written here is the same ClusterOptions that the two-way set-up loads and stores,
    // so shared fields such as the linkage method carry over between the two dialogs.
    fields_.store(options_.ClusterOptions);
}

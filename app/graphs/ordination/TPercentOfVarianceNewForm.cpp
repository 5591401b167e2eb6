/*
 * Builds the setup dialog and settles which distance measure is used for the original space. The
 * constructor fills a radio group from the list of measure names and lets a check box switch that
 * group off. On OK, accept first tests the column types of the main matrix against the chosen
 * measure, then writes the choice into the shared graph state. The check box is not stored there,
 * so the caller reads it through alreadyDistance.
 */
#include "graphs/ordination/TPercentOfVarianceNewForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/PercentOfVariance.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

TPercentOfVarianceNewForm::TPercentOfVarianceNewForm(GraphState& state, tavrel::app::SlotTable& table,
                                                     int measure, bool square, QWidget* parent)
    : QDialog(parent), state_(state), table_(table) {
    setWindowTitle(QStringLiteral("Percent Of Variance Setup"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select a distance measure for the original space."), this));
    layout->addWidget(
        new QLabel(QStringLiteral("(Recommended: use same distance as in ordination method."), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Distance measure for ordination space is always Euclidean.)"), this));
    QStringList names;
    for (const char* n : varianceMeasureNames())
        names << QString::fromLatin1(n);
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"), names);
    // The measure passed in is forced into the list's range, so -1 preselects the first entry.
    distance_->setIndex(std::clamp(measure, 0, VarMeasureCount - 1));
    layout->addWidget(distance_);
    alreadyDistance_ = NewControl<QCheckBox>(this, "AlreadyDistanceCheckBox",
                                             QStringLiteral("Main matrix is already a distance matrix"));
    // Only a square matrix can hold distances between its own rows, so the box stays disabled
    // otherwise.
    alreadyDistance_->setEnabled(square);
    layout->addWidget(alreadyDistance_);
    connect(alreadyDistance_, &QCheckBox::toggled, this, [this](bool on) { distance_->setEnabled(!on); });
    layout->addWidget(makeOkCancelHelpBox(*this, help::PercentOfVariance));
}

bool TPercentOfVarianceNewForm::alreadyDistance() const {
    return alreadyDistance_->isChecked();
}

// A refused measure leaves the dialog open with the focus on the group and the state unchanged.
// The test is skipped when the matrix already holds distances, because no measure is then computed
// from its columns.
void TPercentOfVarianceNewForm::accept() {
    const int measure = distance_->index();
    // The first nine measures need numbers in every column.
    if (!alreadyDistance_->isChecked() && measure >= 0 && measure <= VarMorisitaHorn &&
        tavrel::app::RejectCategoricalForDistance(table_, tavrel::app::MainSlot)) {
        distance_->setFocus();
        return;
    }
    // A negative index means no button is chosen; the remembered measure then stays.
    if (measure >= 0)
        state_.graphOptionExtras.VarianceDistance = measure;
    QDialog::accept();
}

} // namespace graphs

/*
 * Lets the user say how rows form sequences and whether the vectors are translated, and writes the
 * answers to the shared state on OK. The list of block lengths is rebuilt whenever the grouping
 * changes, while a remembered number carries the choice from one list to the next. The translation
 * controls are a separate helper that is placed into a dialog's layout and read back when that
 * dialog closes. On OK the length and grouping are stored first, then the translation goes through
 * its questions; a refusal there keeps the dialog open.
 */
#include "graphs/ordination/TVectorsForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

// The handlers connected here capture this, so the object must stay at the address where it was
// built; TVectorsForm constructs it in place inside an optional. The controls are created with the
// dialog as parent, and the object keeps plain pointers to them, so it must not be used after the
// dialog is gone.
VectorTranslationChoice::VectorTranslationChoice(const GraphState& state, QWidget& dialog, QBoxLayout& into,
                                                 bool allAxesOptional) {
    box_ = NewControl<QGroupBox>(&dialog, "TranslationRadioGroup", QStringLiteral("Translation"));
    auto* l = new QVBoxLayout(box_);
    const char* texts[3] = {"None", "To origin", "To origin and set to unit length"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(texts[i]), box_);
        b->setObjectName(QStringLiteral("Translation%1").arg(i));
        // The clamp keeps one button checked even for a stored number out of range: 5 checks the
        // third button, -1 the first.
        b->setChecked(i == std::clamp<std::int32_t>(state.graphSharedSettings.VectorTranslation, 0, 2));
        l->addWidget(b);
    }
    into.addWidget(box_);
    allAxes_ = NewControl<QCheckBox>(&dialog, "TranslateAllAxesCheckBox",
                                     QStringLiteral("Translate all three axes"));
    allAxes_->setChecked(state.graphSharedSettings.TranslateAllAxes);
    into.addWidget(allAxes_);
    // Read once at construction, so the check box does not follow a later change of the axis
    // count.
    const bool threeAxes = state.points.axisCount >= 3;
    auto offer = [this, threeAxes, allAxesOptional] {
        allAxes_->setEnabled(allAxesOptional && threeAxes && translation() != TranslationNone);
    };
    // Switching buttons toggles two of them, so the handler runs twice; it only reads the present
    // state, and the result is the same. With the check box as context, the connection ends when
    // that box is destroyed.
    for (QRadioButton* b : box_->findChildren<QRadioButton*>())
        QObject::connect(b, &QRadioButton::toggled, allAxes_, offer);
    // The buttons were checked before the handlers were connected, so the first enabled state has
    // to be set by hand.
    offer();
}

// Finds the buttons by the object names given in the constructor, so the names and the range 0 to
// 2 must stay in step in both places. The index is the value stored as the translation; 0 is also
// the answer when no button is checked.
int VectorTranslationChoice::translation() const {
    for (int i = 0; i < 3; ++i)
        if (auto* b = box_->findChild<QRadioButton*>(QStringLiteral("Translation%1").arg(i));
            b && b->isChecked())
            return i;
    return 0;
}

// Reports the tick even while the box is disabled, so a choice made earlier is kept when the
// translation is switched to none.
bool VectorTranslationChoice::allAxes() const {
    return allAxes_->isChecked();
}

// Changes the three referenced settings only after consent, so a refusal leaves them as they were.
// With scaling 2 and column labels on, one question covers both, and Yes gives scaling 0 with
// column points and labels off. With scaling 2 alone, the shorter question is asked; with scaling
// 0 and both column options off, nothing is asked.
bool ConfirmVectorTranslation(int translation, std::int16_t& axisScaling, bool& plotPointsCol,
                              bool& labelPointsCol) {
    if (translation == TranslationNone)
        return true;
    if (plotPointsCol || labelPointsCol) {
        const QString text =
            QStringLiteral("Vector translation requires ") +
            (axisScaling != 0 ? QStringLiteral("scaling from raw scores,\nand both ") : QString()) +
            QStringLiteral("column points and labels options be disabled.\nDo you wish those settings "
                           "made for you now and continue?");
        if (platform::ui().messageBox(platform::MsgKind::Information, text, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return false;
        plotPointsCol = false;
        labelPointsCol = false;
    } else if (axisScaling != 0 &&
               platform::ui().messageBox(
                   platform::MsgKind::Warning,
                   QStringLiteral("Vector translation requires scaling from raw scores.\nDo you "
                                  "wish that setting made for you now and continue?"),
                   QString(), platform::Yes | platform::No) != platform::Yes) {
        return false;
    }
    // Reached when the scaling was 0 already or the user agreed to the change, whichever question
    // was shown.
    axisScaling = 0;
    return true;
}

// The live options are passed by reference, so the consented changes are in force on return. The
// shared settings are written after the questions, and a refusal leaves them untouched.
bool ApplyVectorTranslation(GraphState& state, int translation, bool allAxes) {
    TGraphOptions& o = state.graphOptions;
    if (!ConfirmVectorTranslation(translation, state.graphOptionExtras.AxisScaling, o.PlotPointsCol,
                                  o.LabelPointsCol))
        return false;
    state.graphSharedSettings.VectorTranslation = translation;
    state.graphSharedSettings.TranslateAllAxes = allAxes;
    return true;
}

TVectorsForm::TVectorsForm(GraphState& state, const std::vector<int>& choices, int rows, QWidget* parent)
    : QDialog(parent), state_(state), choices_(choices), rows_(rows) {
    setWindowTitle(QStringLiteral("Row Pattern Successional Vectors"));
    VectorSeriesState& v = state_.vectorSeries;
    // The size from the last use seeds the list, so reopening the dialog offers the same choice
    // again.
    remembered_ = v.rowGroupSize;
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    observationsLabel_ = NewControl<QLabel>(this, "ObservationsLabel",
                                            QStringLiteral("Number of observations per sample unit:"));
    left->addWidget(observationsLabel_);
    observations_ = NewControl<QListWidget>(this, "ObservationsListBox");
    left->addWidget(observations_);
    auto* groupedBy = NewControl<QGroupBox>(this, "EntitesGroupedByRadioGroup",
                                            QStringLiteral("Rows in main matrix are grouped by:"));
    auto* gl = new QVBoxLayout(groupedBy);
    auto* bySampleUnit =
        NewControl<QRadioButton>(groupedBy, "SampleUnitButton", QStringLiteral("Sample unit"));
    byTime_ = NewControl<QRadioButton>(groupedBy, "TimeButton", QStringLiteral("Time"));
    gl->addWidget(bySampleUnit);
    gl->addWidget(byTime_);
    left->addWidget(groupedBy);
    translation_.emplace(state_, *this, *left, true);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* about = new QGroupBox(this);
    auto* al = new QVBoxLayout(about);
    for (const char* text : {"Sample units are sampled at repeated times, and each",
                             "sample unit must be sampled the same number of times.",
                             "This is most often true with permanent plot data.",
                             "To connect points with vectors, data must be as follows:"})
        al->addWidget(new QLabel(QString::fromLatin1(text), about));
    auto* examples = new QGroupBox(QStringLiteral(" Examples"), this);
    auto* el = new QHBoxLayout(examples);
    for (const auto& column :
         {std::vector<const char*>{"Rows grouped", "by sample unit", "Unit 1 t=1", "Unit 1 t=2", "Unit 1 t=3",
                                   "Unit 2 t=1", "Unit 2 t=2", "etc."},
          std::vector<const char*>{"Rows grouped", "by time", "Unit 1 t=1", "Unit 2 t=1", "Unit 3 t=1",
                                   "Unit 1 t=2", "Unit 2 t=2", "etc."}}) {
        auto* cl = new QVBoxLayout;
        for (const char* text : column)
            cl->addWidget(new QLabel(QString::fromLatin1(text), examples));
        el->addLayout(cl);
    }
    right->addWidget(about);
    right->addWidget(examples);
    right->addWidget(makeOkCancelHelpBox(*this, help::Vectors));
    outer->addLayout(right);

    // A grid does not depend on the grouping, so that box is hidden; its buttons still exist and
    // are still set from the stored grouping.
    const bool grid = state_.coding.vectors.gridShown;
    groupedBy->setVisible(!grid);
    ((state_.graphSharedSettings.RowGrouping != 0) ? byTime_ : bySampleUnit)->setChecked(true);
    // A switch of the grouping describes the same rows another way: the
    // chosen number follows, so that the vectors stay the ones chosen.
    connect(bySampleUnit, &QRadioButton::toggled, this, [this] {
        // The number has to be converted before the list is rebuilt, because the rebuild takes it
        // as the length to keep. One button of the pair is enough to watch, as it toggles once for
        // each switch.
        remembered_ = RowPattern::lengthUnderOtherGrouping(remembered_, rows_);
        UpdateObservationsList();
    });
    // The current row becomes -1 when the list has no current entry; the remembered number must
    // survive that, and item(-1) would be null.
    connect(observations_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            remembered_ = observations_->item(row)->text().toInt();
    });
    UpdateObservationsList();
}

void TVectorsForm::UpdateObservationsList() {
    const bool byTime = byTime_->isChecked();
    observationsLabel_->setText(byTime ? QStringLiteral("Number of sample units per time")
                                       : QStringLiteral("Number of observations per sample unit"));
    // Copied first, because clearing and refilling the list can move the current row, and the
    // handler for that overwrites the remembered number.
    const int keep = remembered_;
    observations_->clear();
    OfferBlockLengths(*observations_, RowPattern::observationItems(choices_, rows_, byTime), keep);
}

// Returns false, which keeps the dialog open, when no length is chosen or the translation
// questions are declined.
bool TVectorsForm::FormCloseQuery() {
    QListWidgetItem* item = ChosenObservationUnit(*this, *observations_);
    if (!item)
        return false;
    VectorSeriesState& v = state_.vectorSeries;
    v.rowGroupSize = item->text().toInt();
    // For a grid the grouping buttons were never shown, so their state is not taken as an answer.
    if (!state_.coding.vectors.gridShown) {
        v.rowGrouping = byTime_->isChecked() ? GroupedByTime : GroupedBySampleUnit;
        state_.graphSharedSettings.RowGrouping = byTime_->isChecked() ? 1 : 0;
    }
    // A grid stores no translation, whatever the buttons say, and so passes the questions without
    // a message.
    const int translation = state_.coding.vectors.gridShown ? TranslationNone : translation_->translation();
    return ApplyVectorTranslation(state_, translation, translation_->allAxes());
}

void TVectorsForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs

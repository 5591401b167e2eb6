// Functional diversity set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TFunctionalDiversityForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

constexpr help::Topic FunctionalDiversityHelpContext = help::FunctionalDiversity;
// Button positions in the distance measure group; they must follow the order of its names,
// "Euclidean" then "Gower".
constexpr int Euclidean = 0;
constexpr int Gower = 1;
// Button positions in the FDis preprocessing group, in the order of its two names.
constexpr int TraitsDirectly = 0;
constexpr int PrincipalCoordinates = 1;

const QString CsvFilter = QStringLiteral("Comma-delimited (*.csv)");

} // namespace

// Whether the traits include categorical columns is found once, here, and kept for the life of the
// dialog. The controls come first, then the update rule that switches them, then the bindings, the
// file names and the load; signals are connected last.
TFunctionalDiversityForm::TFunctionalDiversityForm(tavrel::app::OptionValues& options,
                                                   tavrel::app::SlotTable& table, AnalysisCommandsHost& host,
                                                   QWidget* parent)
    : OptionsDialog(QStringLiteral("Traits Functional Diversity"), FunctionalDiversityHelpContext,
                    DefaultsKind::Single, options, parent),
      categoricalTraits_(HasCategoricalColumns(table, TraitsSlot)) {
    const QString traitRows = platform::fromFileText(table.record(TraitsSlot).rowEntity);
    const QString traitColumns = platform::fromFileText(table.record(TraitsSlot).columnEntity);
    const QString mainRows = platform::fromFileText(table.record(MainSlot).rowEntity);
    // Built from the matrices' own entity names: main rows called "plots" and trait columns called
    // "traits" give "(plots x traits)".
    const QString rowsByTraits =
        QStringLiteral("(") + mainRows + QStringLiteral(" x ") + traitColumns + QStringLiteral(")");

    auto* columnSpace =
        NewControl<QGroupBox>(this, "ColumnSpaceGroupBox",
                              traitRows + QStringLiteral(" in ") + traitColumns + QStringLiteral(" space"));
    auto* measure = NewControl<RadioGroup>(columnSpace, "TraitsDMeasureRadioGroup",
                                           QStringLiteral("Distances Between Taxa In Trait Space"),
                                           QStringList{QStringLiteral("Euclidean"), QStringLiteral("Gower")});
    auto* standardize =
        NewControl<RadioGroup>(columnSpace, "FuncDivStandRadioGroup", QStringLiteral("Standardize Traits"),
                               QStringList{QStringLiteral("By Range"), QStringLiteral("By Standard Deviates"),
                                           QStringLiteral("None")});
    auto* space = new QVBoxLayout(columnSpace);
    space->addWidget(measure);
    space->addWidget(standardize);

    auto* traitDistance = NewControl<QGroupBox>(this, "TraitDistanceGroupBox",
                                                QStringLiteral("Write ") + traitRows + QStringLiteral(" x ") +
                                                    traitRows + QStringLiteral(" Distance Matrix"));
    auto* listTraitDistances =
        NewControl<QCheckBox>(traitDistance, "ListTraitDistCheckBox", QStringLiteral("Result file"));
    traitDistances_ = NewControl<FileChoice>(
        traitDistance, "ListCSVTraitDist", QStringLiteral("Spreadsheet"),
        host.History("List CSV Trait Dist History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("Trait Rows x Trait Rows Distance Matrix File"), CsvFilter,
                           QStringLiteral("SppDistanceTraits.csv"), false});
    auto* distance = new QVBoxLayout(traitDistance);
    distance->addWidget(listTraitDistances);
    distance->addWidget(traitDistances_);

    auto* mainRowsBox =
        NewControl<QGroupBox>(this, "WriteMainRowsGroupBox", QStringLiteral("Write for ") + mainRows);
    auto* raoQ =
        NewControl<QCheckBox>(mainRowsBox, "DoQCheckBox", QStringLiteral("Rao's Q for all traits combined "));
    auto* basicDiversity = NewControl<QCheckBox>(
        mainRowsBox, "DoBasicDivCheckBox", QStringLiteral("Richness, Shannon, and Simpson from CWM matrix"));
    auto* dispersion =
        NewControl<QCheckBox>(mainRowsBox, "DoFDisCheckBox", QStringLiteral("FDis (functional dispersion)"));
    weightedMeans_ = NewControl<FileChoice>(
        mainRowsBox, "ListCWM", QStringLiteral("CWM matrix ") + rowsByTraits,
        host.History("List CWM History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("CWM Matrix File"),
                           QStringLiteral("Qel (*.qel);;") + CsvFilter, QStringLiteral("CWMmatrix"), false});
    raoByTrait_ = NewControl<FileChoice>(
        mainRowsBox, "DoQseparate", QStringLiteral("Rao's Q for each trait separately ") + rowsByTraits,
        host.History("DoQ separate History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("Rao's Q For Each Trait Separately File"), CsvFilter,
                           QStringLiteral("RaoQmatrix.csv"), false});
    auto* rows = new QVBoxLayout(mainRowsBox);
    for (QWidget* w :
         std::initializer_list<QWidget*>{raoQ, basicDiversity, dispersion, weightedMeans_, raoByTrait_})
        rows->addWidget(w);

    auto* fdisBox = NewControl<QGroupBox>(this, "FDisGroupBox", QStringLiteral("FDis Preprocessing "));
    auto* preprocessing =
        NewControl<RadioGroup>(fdisBox, "FDisPCoARadioGroup", QStringLiteral("Options"),
                               QStringList{QStringLiteral("None (use trait variables directly)"),
                                           QStringLiteral("Use Principal Coordinates Of Traits")});
    coordinates_ = NewControl<FileChoice>(
        fdisBox, "ListPCoAMatrix", QStringLiteral("Write principal coordinates matrix"),
        host.History("List PCoA Matrix History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("Principal Coordinates Matrix File"), CsvFilter,
                           QStringLiteral("PrincCoord.csv"), false});
    auto* fdis = new QVBoxLayout(fdisBox);
    fdis->addWidget(preprocessing);
    fdis->addWidget(coordinates_);

    for (QWidget* w : std::initializer_list<QWidget*>{columnSpace, traitDistance, mainRowsBox, fdisBox})
        body()->addWidget(w);

    // Works out the enabled state afresh from the ticks and choices, so it can run after any
    // change and in any order of clicks. It copies the pointers to the local controls, which lets
    // the bindings and connections go on using it after the constructor ends.
    const auto update = [=, this] {
        const bool fdisChecked = dispersion->isChecked();
        // Trait distances are offered when at least one of Rao's Q, Rao's Q by trait and FDis is
        // ticked. With only the richness and Shannon box ticked the whole group is off.
        traitDistance->setEnabled(raoQ->isChecked() || raoByTrait_->checkBox()->isChecked() || fdisChecked);
        // Standardizing is a choice for Euclidean distances only; the group keeps its selection
        // while Gower is chosen.
        standardize->setEnabled(measure->index() == Euclidean);
        traitDistances_->SetChoiceEnabled(traitDistances_->checkBox()->isChecked());
        // The box is asked for its enabled state as well as its tick, because categorical traits
        // switch it off while a tick loaded from the options can remain.
        weightedMeans_->SetChoiceEnabled(weightedMeans_->checkBox()->isEnabled() &&
                                         weightedMeans_->checkBox()->isChecked());
        raoByTrait_->SetChoiceEnabled(raoByTrait_->checkBox()->isChecked());
        preprocessing->setEnabled(fdisChecked);
        coordinates_->checkBox()->setEnabled(fdisChecked);
        // Two conditions have to hold: FDis is ticked and the coordinates box itself is ticked.
        // Clearing FDis therefore switches the file choice off but leaves the tick in place for
        // when FDis comes back.
        coordinates_->SetChoiceEnabled(fdisChecked && coordinates_->checkBox()->isChecked());
        // With categorical traits the direct use of traits is barred and the choice is moved to
        // principal coordinates at every update, so a stored or default value of 0 does not stay
        // selected.
        if (categoricalTraits_) {
            preprocessing->button(TraitsDirectly)->setEnabled(false);
            preprocessing->setIndex(PrincipalCoordinates);
        } else {
            // Uses the state given to the group a few lines above, so the button follows the FDis
            // tick.
            preprocessing->button(TraitsDirectly)->setEnabled(preprocessing->isEnabled());
        }
    };

    using R = TFunctionalDiversityOptions;
    fields_.choice(measure, &R::TraitsDMeas);
    fields_.choice(standardize, &R::FuncDivStand);
    fields_.flag(listTraitDistances, &R::ListTraitDist);
    fields_.flag(traitDistances_->checkBox(), &R::ListCSVTraitDist);
    fields_.flag(raoQ, &R::DoQ);
    fields_.flag(basicDiversity, &R::DoBasicDiv);
    fields_.flag(dispersion, &R::DoFDis);
    fields_.flag(weightedMeans_->checkBox(), &R::ListCWM);
    fields_.flag(raoByTrait_->checkBox(), &R::DoQseparate);
    fields_.choice(preprocessing, &R::FDisPCoA);
    fields_.flag(coordinates_->checkBox(), &R::ListPCoAMatrix);
    // Belongs to no single field: it runs at every load, from the stored options or from the
    // defaults, and puts the limits for categorical traits back over the loaded values. It also
    // runs update, which reads the controls bound above, so it belongs after them.
    fields_.add(
        [=, this](const R&) {
            // Only Gower distances and principal coordinates handle categorical
            // traits, and their weighted means make no sense.
            if (categoricalTraits_) {
                measure->button(Euclidean)->setEnabled(false);
                // Replaces a loaded Euclidean choice. A record with TraitsDMeas 0 therefore opens
                // with button 1, Gower, and Store then takes the choice the group shows.
                measure->setIndex(Gower);
                basicDiversity->setEnabled(false);
                weightedMeans_->checkBox()->setEnabled(false);
            }
            update();
        },
        // The module corrects non-Euclidean trait distances.
        [](R& v) { v.NonEuclidAdj = 1; });

    const TFunctionalDiversityOptions& v = options_.FunctionalDiversityOptions;
    // The file names are filled here and not through fields_, so pressing Defaults resets the
    // ticks and choices but leaves the names alone.
    traitDistances_->Fill(v.TraitDistFile);
    weightedMeans_->Fill(v.CWMOutfile);
    raoByTrait_->Fill(v.DoQseparateOutfile);
    coordinates_->Fill(v.PCoAOutfile);
    // No signal is connected yet, so the first update comes from the last binding and not from
    // single ticks while the controls are half loaded.
    fields_.load(v);

    for (QCheckBox* c : {traitDistances_->checkBox(), weightedMeans_->checkBox(), raoByTrait_->checkBox(),
                         coordinates_->checkBox(), raoQ, basicDiversity, dispersion, listTraitDistances})
        connect(c, &QCheckBox::toggled, this, update);
    // The standardize group is not connected because update reads nothing from it; the measure and
    // preprocessing groups affect or are corrected by the rule.
    for (RadioGroup* g : {measure, preprocessing})
        connect(g, &RadioGroup::indexChanged, this, update);
    FitToScreen();
}

// A file name is asked for only where its matrix is to be written. The checks go in a fixed order
// and stop at the first choice without a selection, whose combo box is then refused.
bool TFunctionalDiversityForm::ChecksPass() {
    // An output that is not needed passes without looking at its file; a needed one passes only
    // with a selection given.
    const auto given = [](FileChoice* choice, bool needed) { return !needed || choice->SelectionGiven(); };
    if (!given(traitDistances_, traitDistances_->checkBox()->isChecked()))
        return Refuse(traitDistances_->comboBox());
    // A tick that categorical traits have switched off must not demand a file, so the enabled
    // state counts here as it does in update.
    if (!given(weightedMeans_,
               weightedMeans_->checkBox()->isEnabled() && weightedMeans_->checkBox()->isChecked()))
        return Refuse(weightedMeans_->comboBox());
    if (!given(raoByTrait_, raoByTrait_->checkBox()->isChecked()))
        return Refuse(raoByTrait_->comboBox());
    // The coordinates box is enabled only while FDis is ticked, so a tick left behind after FDis
    // was cleared asks for no file.
    if (!given(coordinates_, coordinates_->checkBox()->isEnabled() && coordinates_->checkBox()->isChecked()))
        return Refuse(coordinates_->comboBox());
    return true;
}

// Stores the ticks and choices through the bindings and the file names by hand, the counterpart of
// the Fill calls in the constructor.
void TFunctionalDiversityForm::Store() {
    TFunctionalDiversityOptions& v = options_.FunctionalDiversityOptions;
    fields_.store(v);
    const std::pair<FileChoice*, std::string*> files[] = {{traitDistances_, &v.TraitDistFile},
                                                          {weightedMeans_, &v.CWMOutfile},
                                                          {raoByTrait_, &v.DoQseparateOutfile},
                                                          {coordinates_, &v.PCoAOutfile}};
    // A choice without a selection leaves the stored name as it was instead of blanking it. The
    // tick is not asked, so a selected name is remembered even when its matrix is not written this
    // time.
    for (const auto& [choice, file] : files)
        if (choice->HasSelection())
            *file = choice->Selected();
}

void TFunctionalDiversityForm::LoadDefaults() {
    // The last binding runs within this load too, so defaults that do not suit categorical traits
    // are corrected at once.
    fields_.load(options_.DefaultFunctionalDiversityOptions);
}

/*
 * Runs one set-up dialog for two analyses: PerMANOVA as constructed, and Sum F once SetSumF has
 * been called. The constructor lists the second matrix's columns as factors, binds the controls to
 * option fields through fields_, and builds the updateDesign_ closure. Loading values, choosing a
 * design and selecting a factor all pass through that closure, which enables the second factor and
 * rewords the design sentence. ChecksPass makes sure that the factors the design needs are
 * selected, and Store depends on this when it writes column numbers to the grouping selection and
 * names to the options.
 */
#include "options/core/OptionValues.h"

#include "options/TPerMANOVAForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "options/core/GroupingSelection.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

using namespace tavrel::app;

namespace {
constexpr help::Topic PerManovaHelpContext = help::PerManova;
constexpr help::Topic SumFHelpContext = help::SumF;
} // namespace

TPerMANOVAForm::TPerMANOVAForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                               tavrel::app::SlotTable& table, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("PerMANOVA Setup"), PerManovaHelpContext, options, table,
                        options.DefaultPerMANOVAOptions, parent),
      selection_(selection) {
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    auto* design = NewControl<RadioGroup>(
        this, "DesignRadioGroup", QStringLiteral("Design"),
        QStringList{QStringLiteral("One way"), QStringLiteral("Two-way factorial"),
                    QStringLiteral("One fixed factor and one level nested"),
                    QStringLiteral("Two levels nested"), QStringLiteral("Randomized complete blocks")});
    auto* factors = new QHBoxLayout;
    // Builds one captioned list and adds it to the factors row. The list pointer is passed by
    // reference so that the call sets factor1_ or factor2_; the label is returned because
    // updateDesign_ needs it.
    auto factorColumn = [&](const char* labelName, const char* listName, const QString& caption,
                            QListWidget*& list) {
        auto* column = new QVBoxLayout;
        auto* label = NewControl<QLabel>(this, labelName, caption);
        list = NewControl<QListWidget>(this, listName);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // One row for each column, in column order, so a row number is also the column's
        // zero-based index: the third column is row 2. Store relies on this, so sorting or
        // filtering the list would break it.
        for (const std::string& name : table.record(SecondSlot).columnNames)
            list->addItem(platform::fromFileText(name));
        column->addWidget(label);
        column->addWidget(list);
        factors->addLayout(column);
        return label;
    };
    QLabel* const factor1Label =
        factorColumn("Factor1Label", "Factor1VariableListBox", QStringLiteral("Factor One"), factor1_);
    QLabel* const factor2Label =
        factorColumn("Factor2Label", "Factor2VariableListBox", QStringLiteral("Factor Two"), factor2_);
    auto* randomization =
        NewControl<QCheckBox>(this, "RandomizationTestCheckBox", QStringLiteral("Randomization test"));
    pairwise_ = NewControl<QCheckBox>(this, "PairwiseCheckBox", QStringLiteral("Make pairwise comparisons"));
    auto* fStatistics =
        NewControl<QCheckBox>(this, "WriteFStatisticsCheckBox",
                              QStringLiteral("Write F statistics for each permutation (bulky output)"));
    auto* uniqueValues =
        NewControl<QCheckBox>(this, "CountUniqueValuesCheckBox",
                              QStringLiteral("Count unique values of F (recommended for small data sets)"));
    fRatios_ = NewControl<QCheckBox>(this, "WriteFRatiosCheckBox",
                                     QStringLiteral("Write F ratios for individual variables"));
    // Stays hidden for PerMANOVA; SetSumF shows it and hides the pairwise box.
    fRatios_->hide();
    auto* designLabel = NewControl<QLabel>(this, "DesignLabel");
    designLabel->setWordWrap(true);

    body()->addWidget(distance_);
    body()->addWidget(design);
    body()->addLayout(factors);
    body()->addWidget(designLabel);
    // PerMANOVA shows its pairwise comparisons where Sum F shows the F
    // ratios: the last place.
    for (QWidget* w :
         std::initializer_list<QWidget*>{randomization, fStatistics, uniqueValues, pairwise_, fRatios_})
        body()->addWidget(w);

    fields_.choice(distance_, &TPerMANOVAOptions::PerMANOVADistance);
    fields_.choice(design, &TPerMANOVAOptions::PerMANOVADesign);
    // The options keep a factor by name and not by row. On loading, the name is looked up among
    // the present columns, and a name that is not there leaves the list without a selection.
    fields_.add([this](const TPerMANOVAOptions& v) { SelectName(factor1_, v.PerMANOVAFactor1); },
                [this](TPerMANOVAOptions& v) { v.PerMANOVAFactor1 = SelectedText(factor1_); });
    // The second factor's name stays when the design has one factor.
    fields_.add([this](const TPerMANOVAOptions& v) { SelectName(factor2_, v.PerMANOVAFactor2); },
                [this](TPerMANOVAOptions& v) {
                    // This also guards SelectedText, which needs a selected row: ChecksPass asks
                    // for a second factor only while this list is enabled.
                    if (factor2_->isEnabled())
                        v.PerMANOVAFactor2 = SelectedText(factor2_);
                });
    fields_.flag(randomization, &TPerMANOVAOptions::PerMANOVARandomizationTest);
    fields_.flag(pairwise_, &TPerMANOVAOptions::PerMANOVAPairwise);
    fields_.flag(fStatistics, &TPerMANOVAOptions::PerMANOVAWriteFStatistics);
    fields_.flag(uniqueValues, &TPerMANOVAOptions::PerMANOVACountUniqueValues);
    // Bound even though PerMANOVA hides the box, so the loaded Sum F choice is written back as it
    // was.
    fields_.flag(fRatios_, &TPerMANOVAOptions::SumFWriteFRatios);

    // Captures by value, because design and the two labels are local pointers that are gone when
    // the constructor returns, while the widgets live on as the dialog's children.
    updateDesign_ = [=, this] {
        const int chosen = design->index();
        // Index 0, one way, is the only design with a single factor; 1 to 4 all use the second
        // list.
        const bool twoFactors = chosen > 0;
        factor2Label->setEnabled(twoFactors);
        factor2_->setEnabled(twoFactors);
        // Gives the selected column's name, or the label's caption while nothing is selected:
        // "[Plot]" for a selected column Plot, otherwise "[Factor One]".
        auto bracketed = [](const QListWidget* list, const QLabel* label) {
            const int row = Selected(list);
            return QStringLiteral("[") + (row >= 0 ? list->item(row)->text() : label->text()) +
                   QStringLiteral("]");
        };
        designLabel->setText(
            DesignSentence(chosen, bracketed(factor1_, factor1Label), bracketed(factor2_, factor2Label)));
    };

    // Must follow the assignment of updateDesign_, since LoadChoices calls it and an empty
    // std::function throws when called.
    LoadChoices(options_.PerMANOVAOptions);
    connect(design, &RadioGroup::indexChanged, this, [this] { UpdateDesign(); });
    for (QListWidget* list : {factor1_, factor2_})
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateDesign(); });
    FitToScreen();
}

// Selects the first entry whose text equals the name. An empty or unknown name leaves the list
// with neither a selection nor a current row.
void TPerMANOVAForm::SelectName(QListWidget* list, const std::string& name) {
    list->clearSelection();
    // clearSelection leaves the current row in place, so that is reset separately.
    list->setCurrentRow(-1);
    const QString wanted = platform::fromFileText(name);
    for (int i = 0; i < list->count() && !name.empty(); ++i)
        if (list->item(i)->text() == wanted) {
            list->setCurrentRow(i);
            return;
        }
}

// Goes by the selection and not by the current row, as a list can have a current row with nothing
// selected. Gives -1 when nothing is selected.
int TPerMANOVAForm::Selected(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

// Needs a selected row: with none, Selected gives -1 and item(-1) is null.
std::string TPerMANOVAForm::SelectedText(const QListWidget* list) {
    return platform::toFileText(list->item(Selected(list))->text());
}

// The explicit update is needed because the constructor loads before it connects the signals, and
// because a load that changes no control need not emit one.
void TPerMANOVAForm::LoadChoices(const TPerMANOVAOptions& v) {
    fields_.load(v);
    UpdateDesign();
}

void TPerMANOVAForm::SetSumF() {
    // Besides the look of the dialog, this flag makes ChecksPass skip the distance check. The
    // hidden distance group and pairwise box stay bound, so their loaded values are still stored.
    sumF_ = true;
    setWindowTitle(QStringLiteral("SumF Setup"));
    setHelpContext(SumFHelpContext);
    distance_->hide();
    pairwise_->hide();
    fRatios_->show();
}

void TPerMANOVAForm::UpdateDesign() {
    updateDesign_();
}

// The index follows the order of the design buttons. Design 2 with "[Plot]" and "[Site]" gives
// "Replicates within [Plot] nested within [Site] as grouping variable."; an index outside 0 to 4
// gives an empty sentence.
QString TPerMANOVAForm::DesignSentence(int design, const QString& f1, const QString& f2) {
    QString sentence;
    switch (design) {
    case 0:
        sentence = QStringLiteral("Replicates within ") + f1 + QStringLiteral(" as grouping variable.");
        break;
    case 1:
        sentence = QStringLiteral("Replicates within ") + f1 + QStringLiteral(" and ") + f2 +
                   QStringLiteral(" as grouping variables.");
        break;
    case 2:
        sentence = QStringLiteral("Replicates within ") + f1 + QStringLiteral(" nested within ") + f2 +
                   QStringLiteral(" as grouping variable.");
        break;
    case 3:
        sentence = QStringLiteral("Replicates nested within ") + f1 + QStringLiteral(", nested within ") +
                   f2 + QStringLiteral(".");
        break;
    // In the block design the first list holds the blocks and the second the fixed factor.
    case 4:
        sentence = QStringLiteral("Blocks are ") + f1 + QStringLiteral(", fixed factor ") + f2 +
                   QStringLiteral(" is grouping variable.");
        break;
    default:
        break;
    }
    return sentence;
}

bool TPerMANOVAForm::ChecksPass() {
    if (!sumF_ && !DistanceMeasureAccepted(table_, distance_->index()))
        return Refuse(distance_);
    // Either answer fails the check. OK leaves the dialog open at the control to correct, while
    // Cancel also closes the dialog through reject().
    auto ask = [this](const QString& text, QWidget* focus) {
        if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(),
                                      platform::Ok | platform::Cancel, platform::Ok) == platform::Cancel)
            reject();
        return Refuse(focus);
    };
    const QString nothing = QStringLiteral("Nothing selected.  Select one item in list.");
    if (Selected(factor1_) < 0)
        return ask(nothing, factor1_);
    // The enabled state stands for "the design has two factors", as set by updateDesign_. A
    // one-way design therefore passes with no second factor, or with the same row selected in both
    // lists.
    if (factor2_->isEnabled()) {
        if (Selected(factor2_) < 0)
            return ask(nothing, factor2_);
        if (Selected(factor1_) == Selected(factor2_))
            return ask(QStringLiteral("Variables can't be the same."), factor1_);
    }
    return true;
}

// The choice goes to two places: column indexes to the grouping selection and names to the
// options. In a one-way design SecondFactorColumn is still written and may be -1 or a row that the
// design does not use.
void TPerMANOVAForm::Store() {
    GroupingSelection& s = selection_;
    s.GroupingVarColumn = Selected(factor1_);
    s.SecondFactorColumn = Selected(factor2_);
    fields_.store(options_.PerMANOVAOptions);
}

/*
 * Lets the user choose what a box plot shows and writes the choice into the box plot options on
 * OK. The constructor builds the controls and joins them with local functions that share the
 * widget pointers: one reads the measure of spread, one greys controls out, and one refills the
 * grouping lists when the grouping matrix changes. accept() runs checkAndStore_, which tests the
 * controls first and writes the options afterwards. Signals are connected after the stored values
 * are in place, so the first fill is called by hand.
 */
#include "graphs/data/TBoxplotSetupForm.h"

#include "base/DialogButtons.h"
#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace app = tavrel::app;

namespace graphs {

namespace {

// A slot outside 0 to 2 falls back to "Main", so the index stays inside the table: slot 2 gives
// "Traits", slot 5 gives "Main".
QString slotName(int slot) {
    static const char* const names[3] = {"Main", "Second", "Traits"};
    return QString::fromLatin1(names[slot < 0 || slot > 2 ? 0 : slot]);
}

// Lists the columns of one type and keeps each one's matrix index as item data, because list
// positions shift when other types are skipped. Types Q, C, Q filtered by "Q" give items 0 and 1
// with data 0 and 2.
void fillColumns(app::SlotTable& table, QComboBox* box, int slot, const char* type) {
    box->clear();
    const app::TChildParams& r = table.record(slot);
    // Stops at the shorter of the two lists, so a record with more names than types, or the
    // reverse, is not read past an end.
    for (std::size_t c = 0; c < r.columnNames.size() && c < r.columnTypes.size(); ++c)
        if (r.columnTypes[c] == type)
            box->addItem(platform::fromFileText(r.columnNames[c]), static_cast<int>(c));
}

// Selects the stored name if the list has it. Failing that, a single entry is taken as the obvious
// choice, and with none or several nothing is selected, which leaves it to the checks on OK to ask
// for one.
void selectName(QComboBox* box, const std::string& name) {
    const int i = box->findText(platform::fromFileText(name));
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (box->count() == 1)
        box->setCurrentIndex(0);
    else
        box->setCurrentIndex(-1);
}

} // namespace

bool TBoxplotSetupForm::GroupingChoiceOffered(int slot) const {
    if (slot != app::MainSlot && slot != app::SecondSlot)
        return false;
    // An empty file name stands for a slot with no open matrix. Without these tests two empty
    // records would compare as having equal rows.
    const app::TChildParams& a = table_.record(app::MainSlot);
    const app::TChildParams& b = table_.record(app::SecondSlot);
    return !a.fileName.empty() && !b.fileName.empty() && a.rowNames == b.rowNames;
}

// The options and the table are held by reference and used until the dialog closes, so both must
// outlive it.
TBoxplotSetupForm::TBoxplotSetupForm(TBoxplotOptions& options, app::SlotTable& table, int slot,
                                     QWidget* parent)
    : QDialog(parent), options_(options), table_(table), slot_(slot) {
    setObjectName(QStringLiteral("BoxplotSetupForm"));
    setWindowTitle(slotName(slot) + QStringLiteral(" Matrix Boxplot Setup"));
    const TBoxplotOptions& o = options_;
    auto* outer = new QVBoxLayout(this);

    auto* variableBox = NewControl<QGroupBox>(this, "BoxMatrixVarGroupBox",
                                              slotName(slot) + QStringLiteral(" Matrix Variable"));
    auto* vl = new QVBoxLayout(variableBox);
    auto* variable = NewControl<QComboBox>(variableBox, "BoxMatrixVarComboBox");
    vl->addWidget(variable);
    outer->addWidget(variableBox);

    auto* matrixGroup =
        NewControl<QGroupBox>(this, "GroupingMatrixRadioGroup", QStringLiteral("Grouping Matrix"));
    auto* gl = new QHBoxLayout(matrixGroup);
    auto* mainMatrix =
        NewControl<QRadioButton>(matrixGroup, "GroupingMatrixButtons[0]", QStringLiteral("Main Matrix"));
    auto* secondMatrix =
        NewControl<QRadioButton>(matrixGroup, "GroupingMatrixButtons[1]", QStringLiteral("Second Matrix"));
    gl->addWidget(mainMatrix);
    gl->addWidget(secondMatrix);
    outer->addWidget(matrixGroup);

    auto* groupingBox = NewControl<QGroupBox>(this, "GroupingGroupBox");
    auto* grid = new QGridLayout(groupingBox);
    QComboBox* groupingVars[2];
    QCheckBox* useGroupingVars[2];
    for (int i = 0; i < 2; ++i) {
        groupingVars[i] =
            NewControl<QComboBox>(groupingBox, i == 0 ? "GroupingVar0ComboBox" : "GroupingVar1ComboBox");
        useGroupingVars[i] =
            NewControl<QCheckBox>(groupingBox, i == 0 ? "UseGroupingVar0CheckBox" : "UseGroupingVar1CheckBox",
                                  QStringLiteral("Use variable"));
    }
    grid->addWidget(new QLabel(QStringLiteral("Grouping Variable"), groupingBox), 0, 0);
    grid->addWidget(groupingVars[0], 1, 0);
    grid->addWidget(useGroupingVars[0], 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("2nd Grouping Variable"), groupingBox), 2, 0);
    grid->addWidget(groupingVars[1], 3, 0);
    grid->addWidget(useGroupingVars[1], 3, 1);
    outer->addWidget(groupingBox);

    auto* spread = new QGroupBox(QStringLiteral("Measure Of Spread"), this);
    auto* sl = new QVBoxLayout(spread);
    const char* const measures[3] = {"Percentiles", "Standard deviations", "Standard errors"};
    const char* const measureNames[3] = {"MeasureButtons[0]", "MeasureButtons[1]", "MeasureButtons[2]"};
    std::array<QRadioButton*, 3> measureButtons{};
    for (int i = 0; i < 3; ++i) {
        measureButtons[i] =
            NewControl<QRadioButton>(spread, measureNames[i], QString::fromLatin1(measures[i]));
        sl->addWidget(measureButtons[i]);
    }
    outer->addWidget(spread);
    auto* showOutliers = NewControl<QCheckBox>(this, "ShowOutliersCheckBox", QStringLiteral("Show outliers"));
    outer->addWidget(showOutliers);
    auto* cut = new QGridLayout;
    auto* interquartileLabel =
        NewControl<QLabel>(this, "InterquartileCutoffLabel", QStringLiteral("Cutoff (interquartile ranges)"));
    auto* interquartile = NewControl<QLineEdit>(this, "InterquartileCutoffEdit");
    auto* sdLabel = NewControl<QLabel>(this, "SDCutoffLabel", QStringLiteral("Cutoff (standard deviates)"));
    auto* sd = NewControl<QLineEdit>(this, "SDCutoffEdit");
    // The limits here act during typing. The bounds 0 and 999.9 are applied later, when OK runs
    // checkAndStore_.
    for (QLineEdit* e : {interquartile, sd}) {
        e->setMaxLength(8);
        tavrel::app::SetDecimalEntry(e, tavrel::app::DecimalEntryValidator::Keys::Unsigned);
    }
    cut->addWidget(interquartileLabel, 0, 0);
    cut->addWidget(interquartile, 0, 1);
    cut->addWidget(sdLabel, 1, 0);
    cut->addWidget(sd, 1, 1);
    outer->addLayout(cut);
    outer->addWidget(makeOkCancelHelpBox(*this, help::BoxplotSetup));

    // Gives the index of the checked button, which is also the value stored as MeasureOfSpread.
    // With none checked it answers 0, percentiles.
    auto measure = [measureButtons] {
        for (int i = 0; i < 3; ++i)
            if (measureButtons[i]->isChecked())
                return i;
        return 0;
    };
    // The second grouping variable depends on the first: it needs the first one's box ticked and
    // at least two categorical columns. With a single column, n is 1 and its check box stays grey.
    // Percentiles enable the interquartile cutoff, the other two measures the standard deviate
    // cutoff, and both stay grey while outliers are hidden.
    auto updateEnabling = [=] {
        const int n = groupingVars[0]->count();
        const bool use0 = useGroupingVars[0]->isChecked();
        groupingVars[0]->setEnabled(n > 0 && use0);
        useGroupingVars[0]->setEnabled(n > 0);
        groupingVars[1]->setEnabled(n > 1 && use0 && useGroupingVars[1]->isChecked());
        useGroupingVars[1]->setEnabled(n > 1 && use0);
        const bool outliers = showOutliers->isChecked();
        const int m = measure();
        interquartile->setEnabled(m == 0 && outliers);
        interquartileLabel->setEnabled(m == 0 && outliers);
        sd->setEnabled(m != 0 && outliers);
        sdLabel->setEnabled(m != 0 && outliers);
    };
    // The radio buttons are read only while their group is enabled. For the traits matrix the
    // disabled group shows "Second Matrix", and reading it would replace slot 2 with the wrong
    // slot. Refilling selects the names from the options again, so picks not yet stored are lost
    // on a switch.
    auto groupingMatrixClick = [=, this] {
        if (matrixGroup->isEnabled())
            groupingMatrix_ = mainMatrix->isChecked() ? app::MainSlot : app::SecondSlot;
        groupingBox->setTitle(slotName(groupingMatrix_) + QStringLiteral(" Matrix"));
        fillColumns(table_, groupingVars[0], groupingMatrix_, "C");
        fillColumns(table_, groupingVars[1], groupingMatrix_, "C");
        selectName(groupingVars[0], options_.GroupingVar);
        selectName(groupingVars[1], options_.NestingVar);
        updateEnabling();
    };

    fillColumns(table_, variable, slot, "Q");
    const bool offered = GroupingChoiceOffered(slot);
    matrixGroup->setEnabled(offered);
    // When both matrices qualify, grouping starts from the second one, even if the main matrix is
    // plotted; otherwise the plotted matrix supplies its own groups.
    groupingMatrix_ = offered ? app::SecondSlot : slot;
    (groupingMatrix_ == app::MainSlot ? mainMatrix : secondMatrix)->setChecked(true);
    // The stored number becomes an array index, so it is forced into 0 to 2: a value of 7 checks
    // the last button.
    measureButtons[std::clamp<int>(o.MeasureOfSpread, 0, 2)]->setChecked(true);
    interquartile->setText(QString::fromStdString(o.InterquartileCutoff));
    sd->setText(QString::fromStdString(o.SDCutoff));
    showOutliers->setChecked(o.ShowOutliers);
    useGroupingVars[0]->setChecked(o.UseGroupingVar);
    useGroupingVars[1]->setChecked(o.UseNestingVar);
    selectName(variable, o.BoxMatrixVar);
    groupingMatrixClick();

    // A switch toggles both buttons, one off and one on. Acting on the one turned on refills the
    // lists once.
    for (QRadioButton* b : {mainMatrix, secondMatrix})
        connect(b, &QRadioButton::toggled, this, [groupingMatrixClick](bool on) {
            if (on)
                groupingMatrixClick();
        });
    for (QCheckBox* c : {useGroupingVars[0], useGroupingVars[1], showOutliers})
        connect(c, &QCheckBox::toggled, this, updateEnabling);
    for (QRadioButton* b : measureButtons)
        connect(b, &QRadioButton::toggled, this, updateEnabling);

    // Every check comes before the first assignment, so a failed check leaves the options as they
    // were.
    checkAndStore_ = [=, this] {
        // Returns false so that a check can end with it directly. An empty text moves the focus
        // without a message box from here.
        auto fail = [](QWidget* focus, const QString& text) {
            if (!text.isEmpty())
                platform::ui().messageBox(platform::MsgKind::Error, text);
            focus->setFocus();
            return false;
        };
        // A greyed cutoff is not checked, so text left in the unused box cannot block OK.
        if (interquartile->isEnabled() &&
            !tavrel::app::CheckRealEdit(interquartile->text(), false, 0, 999.9f))
            return fail(interquartile, QString());
        if (sd->isEnabled() && !tavrel::app::CheckRealEdit(sd->text(), false, 0, 999.9f))
            return fail(sd, QString());
        if (variable->currentIndex() < 0)
            return fail(variable, QStringLiteral("No ") + slotName(slot_) + QStringLiteral(" Variable"));
        const bool use0 = useGroupingVars[0]->isChecked() && useGroupingVars[0]->isEnabled();
        if (use0 && groupingVars[0]->count() > 0 && groupingVars[0]->currentIndex() < 0)
            return fail(groupingVars[0], QStringLiteral("No Grouping Variable"));
        // Builds on use0, so a second variable never counts without a first.
        const bool use1 = use0 && useGroupingVars[1]->isEnabled() && useGroupingVars[1]->isChecked();
        if (use1 && groupingVars[1]->count() > 0 && groupingVars[1]->currentIndex() < 0)
            return fail(groupingVars[1], QStringLiteral("No 2nd Grouping Variable"));
        // Both lists are filled from the same matrix in the same order, so equal positions mean
        // the same column.
        if (use1 && groupingVars[0]->currentIndex() == groupingVars[1]->currentIndex())
            return fail(groupingVars[1], QStringLiteral("Grouping Variables can not be the same"));

        TBoxplotOptions& stored = options_;
        stored.MeasureOfSpread = static_cast<std::int16_t>(measure());
        stored.InterquartileCutoff = interquartile->text().toStdString();
        stored.SDCutoff = sd->text().toStdString();
        stored.ShowOutliers = showOutliers->isChecked();
        // The ticks are stored as they stand, even on a greyed box, while groupingVariableCount_
        // counts what applies. With both ticked but one categorical column, UseNestingVar is true
        // and the count is 1.
        stored.UseGroupingVar = useGroupingVars[0]->isChecked();
        stored.UseNestingVar = useGroupingVars[1]->isChecked();
        stored.BoxMatrixVar = platform::toFileText(variable->currentText());
        // The item data holds the matrix column; the position in the list would count quantitative
        // columns alone.
        stored.BoxMatrixVarColumn = variable->currentData().toInt();
        // Without a selection the earlier name is kept, so a matrix with no categorical columns
        // does not erase it.
        if (groupingVars[0]->currentIndex() >= 0)
            stored.GroupingVar = platform::toFileText(groupingVars[0]->currentText());
        if (groupingVars[1]->currentIndex() >= 0)
            stored.NestingVar = platform::toFileText(groupingVars[1]->currentText());
        groupingVariableCount_ = use1 ? 2 : use0 ? 1 : 0;
        return true;
    };
}

// The dialog stays open when a check fails, since the base class's accept() is what closes it.
void TBoxplotSetupForm::accept() {
    if (checkAndStore_())
        QDialog::accept();
}

} // namespace graphs

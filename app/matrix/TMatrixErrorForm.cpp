/*
 * Shows a finished error listing with its error rows and columns and collects how the matrix is to
 * be repaired, without changing the matrix. A change of the radio button runs
 * RepairRadioGroupClick, which enables the replacement edits and the two paired removal boxes
 * according to the method and the open slots. The getters combine a box's tick with its enabled
 * state, so the caller gets choices that fit the method. accept refuses a removal that would leave
 * nothing and a bad quantitative replacement; a listing without errors closes the window by
 * itself.
 */
#include "matrix/TMatrixErrorForm.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "base/StdText.h"
#include "matrix/ErrorListCopy.h"

#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/TextLinesModel.h"
#include "matrix/core/RepairReport.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

// The index is the method number used throughout the window: it is also the button's id and the
// value that Method returns, so a change of order here changes what the other methods test.
const char* const MethodCaptions[5] = {"None", "Change Q type to C",
                                       "Insert replacement value into data error cells", "Remove error rows",
                                       "Remove error columns"};

QListView* listMemo(QWidget* parent, const char* name, const std::vector<std::string>& lines) {
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The error list is laid out in fixed-width columns.
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setModel(new TextLinesModel(lines, list));
    return list;
}

// A slot counts as open while it has a window, whatever names its record holds.
bool matrixSlotOpen(app::SlotTable& slotTable, int slot) {
    return slotTable.record(slot).window != nullptr;
}

} // namespace

// The listing and the slot table are kept by reference and read again on later clicks and in
// accept, so both must outlive the window.
TMatrixErrorForm::TMatrixErrorForm(app::SlotTable& slotTable, int slot,
                                   const app::MatrixErrorListing& listing, ResultServices services,
                                   QWidget* parent)
    : QDialog(parent), slotTable_(slotTable), slot_(slot), listing_(listing) {
    setObjectName(QStringLiteral("MatrixErrorForm"));
    const app::TChildParams& record = slotTable_.record(slot);
    setWindowTitle(platform::fromFileText(record.name) + QStringLiteral(" Matrix Errors"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewControl<QLabel>(
        this, "ResolvedLabel", QStringLiteral("These errors must be resolved before running any analysis.")));
    layout->addWidget(NewControl<QLabel>(this, "TheFile", stdtext::q(app::ShownFileName(record))));

    layout->addWidget(listMemo(this, "MatrixErrorMemo", listing.lines()), 3);

    auto* lists = new QHBoxLayout;
    auto* rowsBox = new QGroupBox(QStringLiteral("Error Rows"), this);
    auto* rowsLayout = new QVBoxLayout(rowsBox);
    rowsLayout->addWidget(listMemo(rowsBox, "ErrorRowsMemo", listing.errorRows()));
    auto* colsBox = new QGroupBox(QStringLiteral("Error Columns"), this);
    auto* colsLayout = new QVBoxLayout(colsBox);
    colsLayout->addWidget(listMemo(colsBox, "ErrorColsMemo", listing.errorColumns()));
    lists->addWidget(rowsBox);
    lists->addWidget(colsBox);

    auto* repair = NewControl<QGroupBox>(this, "RepairRadioGroup", QStringLiteral("Repair Method"));
    auto* methodsLayout = new QVBoxLayout(repair);
    methods_ = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(MethodCaptions[i]), repair);
        item->setObjectName(QStringLiteral("RepairItem%1").arg(i));
        methods_->addButton(item, i);
        methodsLayout->addWidget(item);
        // A change of method toggles two buttons, the old one off and the new one on; acting on
        // the second alone runs the rules once, with the new choice in place.
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RepairRadioGroupClick();
        });
    }
    lists->addWidget(repair);
    layout->addLayout(lists, 2);

    auto* replacement = new QGroupBox(QStringLiteral("Replacement Value"), this);
    auto* grid = new QGridLayout(replacement);
    quantitative_ = NewControl<QLineEdit>(replacement, "QReplacementValueEdit", QStringLiteral("0"));
    app::SetDecimalEntry(quantitative_);
    categorical_ = NewControl<QLineEdit>(replacement, "CReplacementValueEdit", QStringLiteral("Missing"));
    categorical_->setMaxLength(20);
    grid->addWidget(new QLabel(QStringLiteral("Quantitative"), replacement), 0, 0);
    grid->addWidget(quantitative_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Categorical"), replacement), 1, 0);
    grid->addWidget(categorical_, 1, 1);
    layout->addWidget(replacement);

    mainAndSecond_ = NewControl<QCheckBox>(this, "MainAndSecondMatricesCheckBox",
                                           QStringLiteral("Remove rows from both main and second matrices"));
    mainAndTraits_ =
        NewControl<QCheckBox>(this, "MainAndTraitsMatricesCheckBox",
                              QStringLiteral("Remove columns from main matrix and rows from traits matrix"));
    layout->addWidget(mainAndSecond_);
    layout->addWidget(mainAndTraits_);

    const ErrorListButtons buttons = NewErrorListButtons(
        *this, "OKButton", QStringLiteral("OK"), [this] { return listing_.lines(); }, std::move(services),
        HelpContext);
    buttons.results->setToolTip(QStringLiteral("Save error list to text file"));
    layout->addLayout(buttons.layout);
    connect(buttons.ok, &QPushButton::clicked, this, &TMatrixErrorForm::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Checked last, because the toggled handler uses the edits and check boxes created above.
    methods_->button(0)->setChecked(true);
    RepairRadioGroupClick();
}

int TMatrixErrorForm::Method() const {
    // checkedId gives -1 when no button is checked; that counts as method 0, None, and keeps
    // MethodCaption's index in range.
    return std::max(methods_->checkedId(), 0);
}

void TMatrixErrorForm::SetMethod(int method) {
    // A number outside 0 to 4 is ignored, as there would be no button for it. Checking a button
    // also applies the enable rules through its toggled signal.
    if (method >= 0 && method < 5)
        methods_->button(method)->setChecked(true);
}

QString TMatrixErrorForm::MethodCaption() const {
    return QString::fromLatin1(MethodCaptions[Method()]);
}

QString TMatrixErrorForm::QuantitativeReplacement() const {
    return quantitative_->text();
}

QString TMatrixErrorForm::CategoricalReplacement() const {
    return categorical_->text();
}

bool TMatrixErrorForm::RemoveFromMainAndSecond() const {
    // The tick stays when the box is disabled by another method, so the enabled state has to be
    // asked too; otherwise a choice made for one method would take effect under another.
    return mainAndSecond_->isEnabled() && mainAndSecond_->isChecked();
}

bool TMatrixErrorForm::RemoveFromMainAndTraits() const {
    return mainAndTraits_->isEnabled() && mainAndTraits_->isChecked();
}

QStringList TMatrixErrorForm::ErrorLines() const {
    QStringList lines;
    for (const std::string& l : listing_.lines())
        lines << platform::fromFileText(l);
    return lines;
}

void TMatrixErrorForm::RepairRadioGroupClick() {
    const int method = Method();
    // Changing Q columns to C has a purpose only when the listing holds an error in a quantitative
    // column.
    methods_->button(1)->setEnabled(listing_.quantitativeError());
    quantitative_->setEnabled(method == 2);
    categorical_->setEnabled(method == 2);

    const app::TChildParams& main = slotTable_.record(app::MainSlot);
    const app::TChildParams& second = slotTable_.record(app::SecondSlot);
    const app::TChildParams& traits = slotTable_.record(app::TraitsSlot);
    // Rows can go from both matrices only when these match row for row, which is judged by the
    // number of row names: 30 in the main and 30 in the second matrix pass, 30 and 29 do not.
    mainAndSecond_->setEnabled(method == 3 && (slot_ == app::MainSlot || slot_ == app::SecondSlot) &&
                               matrixSlotOpen(slotTable_, app::MainSlot) &&
                               matrixSlotOpen(slotTable_, app::SecondSlot) &&
                               main.rowNames.size() == second.rowNames.size());
    // The main matrix's columns correspond to the rows of the traits matrix, so the pair is
    // offered from either side: removing columns from Main or rows from Traits. A main matrix of
    // 12 columns needs a traits matrix of 12 rows.
    mainAndTraits_->setEnabled(
        ((method == 4 && slot_ == app::MainSlot) || (method == 3 && slot_ == app::TraitsSlot)) &&
        matrixSlotOpen(slotTable_, app::MainSlot) && matrixSlotOpen(slotTable_, app::TraitsSlot) &&
        main.columnNames.size() == traits.rowNames.size());
}

void TMatrixErrorForm::accept() {
    const int method = Method();
    // Removing the rows would leave no data at all, so the window stays open for another method.
    if (method == 3 && listing_.allRowsHaveErrors()) {
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("All rows have errors.\r\rCan not remove all rows"));
        return;
    }
    if (method == 4 && listing_.allColumnsHaveErrors()) {
        platform::ui().messageBox(MsgKind::Error,
                                  QStringLiteral("All columns have errors.\r\rCan not remove all columns"));
        return;
    }
    // The quantitative value is checked only when it will be needed: with method 2 and an error in
    // a quantitative column. It must be a number from -9999999 to 9999999.
    if (method == 2 && listing_.quantitativeError() &&
        !app::CheckRealEdit(quantitative_->text(), false, -9999999.0f, 9999999.0f)) {
        quantitative_->setFocus();
        return;
    }
    QDialog::accept();
}

void TMatrixErrorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first line of the listing is its heading, so errors begin with the second line. The flag
    // keeps the message from coming again when the window is shown another time.
    if (listing_.lines().size() > 1 || noErrorsShown_)
        return;
    noErrorsShown_ = true;
    // Once the window is up: there is nothing to repair.
    QTimer::singleShot(0, this, [this] {
        platform::ui().messageBox(MsgKind::Information, QStringLiteral("No errors detected."));
        reject();
    });
}

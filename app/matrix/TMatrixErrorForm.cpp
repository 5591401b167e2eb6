#include "matrix/TMatrixErrorForm.h"
#include "matrix/ErrorListCopy.h"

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
#include "help/HelpService.h"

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

#include <chrono>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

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

bool slotOpen(app::SlotTable& slotTable, int slot) {
    return slotTable.record(slot).window != nullptr;
}

} // namespace

TMatrixErrorForm::TMatrixErrorForm(app::SlotTable& slotTable, int slot,
                                   const app::MatrixErrorListing& listing, ResultServices services,
                                   QWidget* parent)
    : QDialog(parent), slotTable_(slotTable), slot_(slot), listing_(listing), services_(std::move(services)) {
    setObjectName(QStringLiteral("MatrixErrorForm"));
    const app::TChildParams& record = slotTable_.record(slot);
    setWindowTitle(platform::fromFileText(record.name) + QStringLiteral(" Matrix Errors"));

    auto* layout = new QVBoxLayout(this);
    ResolvedLabel =
        new QLabel(QStringLiteral("These errors must be resolved before running any analysis."), this);
    ResolvedLabel->setObjectName(QStringLiteral("ResolvedLabel"));
    TheFile = new QLabel(platform::fromFileText(record.fileName), this);
    TheFile->setObjectName(QStringLiteral("TheFile"));
    layout->addWidget(ResolvedLabel);
    layout->addWidget(TheFile);

    MatrixErrorMemo = listMemo(this, "MatrixErrorMemo", listing.lines());
    layout->addWidget(MatrixErrorMemo, 3);

    auto* lists = new QHBoxLayout;
    auto* rowsBox = new QGroupBox(QStringLiteral("Error Rows"), this);
    auto* rowsLayout = new QVBoxLayout(rowsBox);
    ErrorRowsMemo = listMemo(rowsBox, "ErrorRowsMemo", listing.errorRows());
    rowsLayout->addWidget(ErrorRowsMemo);
    auto* colsBox = new QGroupBox(QStringLiteral("Error Columns"), this);
    auto* colsLayout = new QVBoxLayout(colsBox);
    ErrorColsMemo = listMemo(colsBox, "ErrorColsMemo", listing.errorColumns());
    colsLayout->addWidget(ErrorColsMemo);
    lists->addWidget(rowsBox);
    lists->addWidget(colsBox);

    RepairRadioGroup = new QGroupBox(QStringLiteral("Repair Method"), this);
    RepairRadioGroup->setObjectName(QStringLiteral("RepairRadioGroup"));
    auto* methods = new QVBoxLayout(RepairRadioGroup);
    for (int i = 0; i < 5; ++i) {
        RepairItems[i] = new QRadioButton(QString::fromLatin1(MethodCaptions[i]), RepairRadioGroup);
        RepairItems[i]->setObjectName(QStringLiteral("RepairItem%1").arg(i));
        methods->addWidget(RepairItems[i]);
        connect(RepairItems[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RepairRadioGroupClick();
        });
    }
    lists->addWidget(RepairRadioGroup);
    layout->addLayout(lists, 2);

    auto* replacement = new QGroupBox(QStringLiteral("Replacement Value"), this);
    auto* grid = new QGridLayout(replacement);
    QReplacementValueEdit = new QLineEdit(QStringLiteral("0"), replacement);
    QReplacementValueEdit->setObjectName(QStringLiteral("QReplacementValueEdit"));
    QReplacementValueEdit->installEventFilter(this);
    CReplacementValueEdit = new QLineEdit(QStringLiteral("Missing"), replacement);
    CReplacementValueEdit->setObjectName(QStringLiteral("CReplacementValueEdit"));
    CReplacementValueEdit->setMaxLength(20);
    grid->addWidget(new QLabel(QStringLiteral("Quantitative"), replacement), 0, 0);
    grid->addWidget(QReplacementValueEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Categorical"), replacement), 1, 0);
    grid->addWidget(CReplacementValueEdit, 1, 1);
    layout->addWidget(replacement);

    MainAndSecondMatricesCheckBox =
        new QCheckBox(QStringLiteral("Remove rows from both main and second matrices"), this);
    MainAndSecondMatricesCheckBox->setObjectName(QStringLiteral("MainAndSecondMatricesCheckBox"));
    MainAndTraitsMatricesCheckBox =
        new QCheckBox(QStringLiteral("Remove columns from main matrix and rows from traits matrix"), this);
    MainAndTraitsMatricesCheckBox->setObjectName(QStringLiteral("MainAndTraitsMatricesCheckBox"));
    layout->addWidget(MainAndSecondMatricesCheckBox);
    layout->addWidget(MainAndTraitsMatricesCheckBox);

    auto* buttons = new QHBoxLayout;
    ResultsButton = new QPushButton(QStringLiteral("Copy to Results"), this);
    ResultsButton->setObjectName(QStringLiteral("ResultsButton"));
    ResultsButton->setToolTip(QStringLiteral("Save error list to text file"));
    ResultsButton->setAutoDefault(false);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    HelpButton = new QPushButton(QStringLiteral("Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    HelpButton->setAutoDefault(false);
    buttons->addWidget(ResultsButton);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    layout->addLayout(buttons);

    connect(ResultsButton, &QPushButton::clicked, this, &TMatrixErrorForm::ResultsButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TMatrixErrorForm::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, HelpButton, HelpContext);

    RepairItems[0]->setChecked(true);
    RepairRadioGroupClick();
}

int TMatrixErrorForm::Method() const {
    for (int i = 0; i < 5; ++i)
        if (RepairItems[i]->isChecked())
            return i;
    return 0;
}

void TMatrixErrorForm::SetMethod(int method) {
    if (method >= 0 && method < 5)
        RepairItems[method]->setChecked(true);
}

QString TMatrixErrorForm::MethodCaption() const {
    return QString::fromLatin1(MethodCaptions[Method()]);
}

QStringList TMatrixErrorForm::ErrorLines() const {
    QStringList lines;
    for (const std::string& l : listing_.lines())
        lines << platform::fromFileText(l);
    return lines;
}

void TMatrixErrorForm::RepairRadioGroupClick() {
    const int method = Method();
    RepairItems[1]->setEnabled(listing_.quantitativeError());
    QReplacementValueEdit->setEnabled(method == 2);
    CReplacementValueEdit->setEnabled(method == 2);

    const app::TChildParams& main = slotTable_.record(app::MainSlot);
    const app::TChildParams& second = slotTable_.record(app::SecondSlot);
    const app::TChildParams& traits = slotTable_.record(app::TraitsSlot);
    MainAndSecondMatricesCheckBox->setEnabled(
        method == 3 && (slot_ == app::MainSlot || slot_ == app::SecondSlot) &&
        slotOpen(slotTable_, app::MainSlot) && slotOpen(slotTable_, app::SecondSlot) &&
        main.rowNames.size() == second.rowNames.size());
    MainAndTraitsMatricesCheckBox->setEnabled(
        ((method == 4 && slot_ == app::MainSlot) || (method == 3 && slot_ == app::TraitsSlot)) &&
        slotOpen(slotTable_, app::MainSlot) && slotOpen(slotTable_, app::TraitsSlot) &&
        main.columnNames.size() == traits.rowNames.size());
}

void TMatrixErrorForm::accept() {
    const int method = Method();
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
    if (method == 2 && listing_.quantitativeError() &&
        !app::CheckRealEdit(QReplacementValueEdit->text(), false, -9999999.0f, 9999999.0f)) {
        QReplacementValueEdit->setFocus();
        return;
    }
    QDialog::accept();
}

void TMatrixErrorForm::ResultsButtonClick() {
    if (CopyErrorListToResults(*this, listing_.lines(), services_))
        ResultsButton->setEnabled(false);
}

void TMatrixErrorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (listing_.lines().size() > 1 || noErrorsShown_)
        return;
    noErrorsShown_ = true;
    // Once the window is up: there is nothing to repair.
    QTimer::singleShot(0, this, [this] {
        platform::ui().messageBox(MsgKind::Information, QStringLiteral("No errors detected."));
        reject();
    });
}

bool TMatrixErrorForm::eventFilter(QObject* watched, QEvent* event) {
    // The quantitative replacement takes only the characters of a number.
    if (watched == QReplacementValueEdit && event->type() == QEvent::KeyPress) {
        // Any other printable character is dropped, accented letters and
        // symbols beyond ASCII included; editing keys pass.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127 &&
            (t.size() != 1 || t[0].unicode() > 127 ||
             !app::IsNumericKey(static_cast<char>(t[0].unicode()), app::LocaleDecimalSeparator())))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

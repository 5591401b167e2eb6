/*
 * Lets the user change the declared row and column counts and the entity names of one slot record.
 * The constructor copies the four values into line edits, the event filter holds back unwanted
 * keys, and accept() checks the entries, asks before a count shrinks and only then writes the
 * record. Until that last step the record is untouched, so Cancel or a refused entry changes
 * nothing.
 */
#include "matrix/TMatrixParamsForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

// Upper bound for both counts. It fits in an int, which the toInt calls in accept() rely on.
constexpr long long MaxCount = 2000000;

// The 12-character limit is the same 12 that accept() passes to toFileText for the names.
// setMaxLength also cuts a text already in the edit.
QLineEdit* edit(QWidget* parent, const QString& text, const char* name) {
    auto* e = NewControl<QLineEdit>(parent, name, text);
    e->setMaxLength(12);
    return e;
}

} // namespace

TMatrixParamsForm::TMatrixParamsForm(app::SlotTable& slotTable, int slot, QWidget* parent)
    : QDialog(parent), slotTable_(slotTable), slot_(slot) {
    setObjectName(QStringLiteral("MatrixParamsForm"));
    const app::TChildParams& record = slotTable_.record(slot);
    setWindowTitle(platform::fromFileText(record.name) + QStringLiteral(" Matrix Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* rows = new QGroupBox(QStringLiteral("Rows"), this);
    auto* rowsForm = new QFormLayout(rows);
    rows_ = edit(rows, QString::number(record.dataRows), "StandsRowsEdit");
    rowName_ = edit(rows, platform::fromFileText(record.rowEntity), "StandsNameEdit");
    rowsForm->addRow(QStringLiteral("Number ="), rows_);
    rowsForm->addRow(QStringLiteral("Name ="), rowName_);
    auto* columns = new QGroupBox(QStringLiteral("Columns"), this);
    auto* columnsForm = new QFormLayout(columns);
    columns_ = edit(columns, QString::number(record.dataColumns), "SpeciesColumnsEdit");
    columnName_ = edit(columns, platform::fromFileText(record.columnEntity), "SpeciesNameEdit");
    columnsForm->addRow(QStringLiteral("Number ="), columns_);
    columnsForm->addRow(QStringLiteral("Name ="), columnName_);
    layout->addWidget(rows);
    layout->addWidget(columns);
    // The filter tells the edits apart by these member pointers, so all four must be set before it
    // is installed.
    for (QLineEdit* e : {rows_, columns_, rowName_, columnName_})
        e->installEventFilter(this);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TMatrixParamsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), HelpContext);
}

// Checks run from top to bottom. The first entry that fails gets the focus and the dialog stays
// open, because QDialog::accept() is not reached.
void TMatrixParamsForm::accept() {
    if (!app::CheckIntegerEdit(rows_->text(), 1, MaxCount, false)) {
        rows_->setFocus();
        return;
    }
    QString rowEntity = rowName_->text();
    if (!app::CheckNotBlank(rowEntity)) {
        rowName_->setFocus();
        return;
    }
    if (!app::CheckIntegerEdit(columns_->text(), 1, MaxCount, false)) {
        columns_->setFocus();
        return;
    }
    QString columnEntity = columnName_->text();
    if (!app::CheckNotBlank(columnEntity)) {
        columnName_->setFocus();
        return;
    }
    // Both questions come before the first assignment, so refusing the column question also leaves
    // the row count and row name as they were.
    app::TChildParams& record = slotTable_.record(slot_);
    const int rows = rows_->text().trimmed().toInt();
    const int columns = columns_->text().trimmed().toInt();
    // With 50 declared rows, entering 40 asks first, while 50 or 60 goes through without a
    // question.
    if (rows < record.dataRows &&
        platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Rows will be reduced. Data maybe lost"), QString(),
                                  platform::Ok | platform::Cancel) != platform::Ok)
        return;
    if (columns < record.dataColumns &&
        platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Columns will be reduced. Data maybe lost"), QString(),
                                  platform::Ok | platform::Cancel) != platform::Ok)
        return;
    record.dataRows = rows;
    record.rowEntity = platform::toFileText(rowEntity, 12);
    record.dataColumns = columns;
    record.columnEntity = platform::toFileText(columnEntity, 12);
    QDialog::accept();
}

// Returning true swallows the key. For the name edits this keeps Enter from reaching the dialog,
// where it would press the default button.
bool TMatrixParamsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The name edits ignore Enter.
        if ((watched == rowName_ || watched == columnName_) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        // The number edits take digits only.
        if (watched == rows_ || watched == columns_) {
            // Keys without text (arrows) and control characters such as Backspace (8) or Delete
            // (127) pass, so editing still works; "7" passes and "-" is dropped. Pasted text is
            // not seen here, so accept() checks the number again.
            const QString t = key->text();
            if (!t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127 &&
                !(t[0].unicode() >= u'0' && t[0].unicode() <= u'9'))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

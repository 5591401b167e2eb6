/*
 * Collects new names for the category values of a matrix and writes a recoded copy of it. The
 * constructor reads the distinct values of each categorical column into a two-column model, old
 * value beside an empty new one, and choosing a variable puts its model into the single grid. On
 * OK, accept() commits the open editor, insists on at least one new value and calls SaveRecoded(),
 * which turns the filled-in cells into a recoding map and runs the writer. The variable list,
 * columns_ and models_ share one index, so they must be filled in the same order.
 */
#include "matrix/TRecodeCVarsForm.h"

#include "base/DialogControls.h"
#include "matrix/MatrixFileSaver.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/MatrixCellInput.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <chrono>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

// The new-value editor reports its keys to the form, which keeps a value
// within the length a category name may have here.
class NewValueDelegate final : public QStyledItemDelegate {
  public:
    // The form is both the parent, which deletes the delegate, and the filter that receives the
    // editor's keys.
    explicit NewValueDelegate(QObject* filter) : QStyledItemDelegate(filter), filter_(filter) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->installEventFilter(filter_);
        return editor;
    }

  private:
    QObject* filter_;
};

// Reading the values and writing the copy both go through here, so texts typed in an editing
// window count in both.
std::unique_ptr<app::MatrixCellInput> inputOf(app::TMatrixForm& window) {
    return window.CellInput(window.Editing());
}

} // namespace

// A window without a slot gives a dialog with an empty list; the layout and buttons are already in
// place by then.
TRecodeCVarsForm::TRecodeCVarsForm(app::TMatrixForm& window, QString recodedPath, app::ProgressSink& progress,
                                   QWidget* parent)
    : QDialog(parent), window_(window), recodedPath_(std::move(recodedPath)), progress_(progress) {
    setObjectName(QStringLiteral("RecodeCVarsForm"));
    setWindowTitle(QStringLiteral("Recode Categorical Values"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("1 Select categorical variable."), this));
    layout->addWidget(
        new QLabel(QStringLiteral("2 Enter new values.  Only entered new values will be recoded."), this));
    layout->addWidget(
        new QLabel(QStringLiteral("3 Repeat for each categorical variable that is to be recoded."), this));
    auto* row = new QHBoxLayout;
    auto* variables = NewControl<QListWidget>(this, "CVarListBox");
    grid_ = NewControl<QTableView>(this, "RecodeGrid");
    grid_->setMinimumWidth(402);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->horizontalHeader()->setDefaultSectionSize(190);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only the new-value column gets the delegate; the old values in column 0 are made read-only
    // item by item below.
    grid_->setItemDelegateForColumn(1, new NewValueDelegate(this));
    grid_->installEventFilter(this);
    grid_->hide();
    row->addWidget(variables);
    row->addSpacing(18);
    row->addWidget(grid_, 1);
    layout->addLayout(row, 1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRecodeCVarsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::RecodeCategories);
    connect(variables, &QListWidget::currentRowChanged, this, [this](int index) { CVarListBoxClick(index); });

    // The categorical data columns and their values, in one pass.
    const app::TChildParams* slot = window_.Slot();
    if (!slot)
        return;
    const bool app = QApplication::instance() != nullptr;
    if (app)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Column numbers are 1-based: a "C" at index 0 of columnTypes becomes column 1, and the loop
    // below subtracts 1 again to find the name.
    for (std::size_t c = 0; c < slot->columnTypes.size(); ++c)
        if (slot->columnTypes[c] == "C")
            columns_.push_back(static_cast<std::int64_t>(c) + 1);
    auto cells = inputOf(window_);
    // One call covers all categorical columns, so the cells need not be read again for each
    // variable. The at() below throws if a requested column has no entry in the result.
    const auto values = app::RecodedMatrixWriter::DistinctValues(*slot, *cells, columns_);
    for (std::int64_t column : columns_) {
        const std::size_t c = static_cast<std::size_t>(column - 1);
        const QString name =
            platform::fromFileText(c < slot->columnNames.size() ? slot->columnNames[c] : std::string());
        auto* item = new QListWidgetItem(name, variables);
        item->setData(Qt::UserRole, static_cast<qlonglong>(column));
        const std::vector<std::string>& list = values.at(column);
        auto* model = new QStandardItemModel(static_cast<int>(list.size()), 2, this);
        model->setHorizontalHeaderLabels({name, QStringLiteral("New Value (text or number)")});
        for (std::size_t r = 0; r < list.size(); ++r) {
            // The old text must stay as it is, since SaveRecoded() uses it as the key of the
            // recoding.
            auto* old = new QStandardItem(platform::fromFileText(list[r]));
            old->setEditable(false);
            model->setItem(static_cast<int>(r), 0, old);
            model->setItem(static_cast<int>(r), 1, new QStandardItem(QString()));
        }
        models_.push_back(model);
    }
    // Override cursors stack in Qt, so this restore has to pair with the one set above under the
    // same condition.
    if (app)
        QApplication::restoreOverrideCursor();
}

TRecodeCVarsForm::~TRecodeCVarsForm() = default;

QStringList TRecodeCVarsForm::OldValues(int index) const {
    QStringList out;
    if (index < 0 || static_cast<std::size_t>(index) >= models_.size())
        return out;
    const QStandardItemModel* model = models_[static_cast<std::size_t>(index)];
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->item(r, 0)->text();
    return out;
}

// Fills in a value without the grid. Longer text is cut to MaxValueLength, an index or row out of
// range is ignored, and blank text means the value is not recoded.
void TRecodeCVarsForm::SetNewValue(int index, int valueRow, const QString& text) {
    if (index < 0 || static_cast<std::size_t>(index) >= models_.size())
        return;
    QStandardItemModel* model = models_[static_cast<std::size_t>(index)];
    if (valueRow >= 0 && valueRow < model->rowCount())
        model->item(valueRow, 1)->setText(text.left(MaxValueLength));
}

// The list reports row -1 when nothing is current, which hides the grid. Otherwise the cursor goes
// to the first new value, and since the grid has all edit triggers on, making that cell current
// opens its editor.
void TRecodeCVarsForm::CVarListBoxClick(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= models_.size()) {
        grid_->hide();
        return;
    }
    grid_->setModel(models_[static_cast<std::size_t>(index)]);
    grid_->setColumnWidth(0, 190);
    grid_->setColumnWidth(1, 190);
    grid_->show();
    grid_->setFocus();
    grid_->setCurrentIndex(grid_->model()->index(0, 1));
}

// Builds the map column number -> old value -> new value, writes the file and keeps the report
// lines only if that succeeded. If the first variable is column 3 and "Oak" has " Quercus " beside
// it, the entry is recoding[3]["Oak"] = "Quercus".
bool TRecodeCVarsForm::SaveRecoded() {
    const app::TChildParams* slot = window_.Slot();
    if (!slot)
        return false;
    app::RecodedMatrixWriter::Recoding recoding;
    for (std::size_t v = 0; v < models_.size(); ++v) {
        const QStandardItemModel* model = models_[v];
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString now = model->item(r, 1)->text().trimmed();
            // A blank or all-space new value adds no entry; even the column is missing from the
            // map when none of its values was filled in.
            if (!now.isEmpty())
                recoding[columns_[v]][platform::toFileText(model->item(r, 0)->text())] =
                    platform::toFileText(now, MaxValueLength);
        }
    }
    auto cells = inputOf(window_);
    app::RecodedMatrixWriter writer(*slot, *cells, std::move(recoding));
    const app::QelWriteResult result =
        writer.write(std::filesystem::path(QFile::encodeName(recodedPath_).toStdString()), progress_,
                     app::MatrixFileSaver::writer());
    // The user sees the reason here, so accept() can close without a message of its own.
    if (!result.ok()) {
        app::MatrixFileSaver::report(result);
        return false;
    }
    lines_ = writer.RecodedLines();
    return true;
}

void TRecodeCVarsForm::accept() {
    // Without this, a value still being typed would be missing from the models that the check
    // below and SaveRecoded() read.
    if (grid_->isVisible() && grid_->model())
        grid_->setCurrentIndex(QModelIndex()); // commits an open editor
    // Applies the same trimmed test as SaveRecoded(), so the recoding is not empty when the writer
    // runs.
    bool any = false;
    for (const QStandardItemModel* model : models_)
        for (int r = 0; r < model->rowCount() && !any; ++r)
            any = !model->item(r, 1)->text().trimmed().isEmpty();
    if (!any) {
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("No new text values entered."));
        return;
    }
    // A failed write closes the dialog as rejected instead of letting the user try again, and
    // leaves the report empty.
    if (!SaveRecoded()) {
        report_.clear();
        QDialog::reject();
        return;
    }
    report_ = app::RecodedMatrixWriter::Report(lines_, std::chrono::system_clock::now());
    QDialog::accept();
}

// Sees key presses of two kinds of object: the grid itself, and the line edits that the delegate
// opens in it.
bool TRecodeCVarsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == grid_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // Enter moves to the next value.
        const QModelIndex current = grid_->currentIndex();
        // With three values, Enter goes from row 0 to 1 to 2 and then stays. The key is consumed
        // even there, so it does not press the dialog's OK button. The model is touched only after
        // current proves valid, as the grid has none until a variable is chosen.
        if (current.isValid() && current.row() + 1 < grid_->model()->rowCount())
            grid_->setCurrentIndex(grid_->model()->index(current.row() + 1, 1));
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        const QString t = key->text();
        const bool printable = !t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127;
        // A twentieth character is accepted at length 19 and the next one refused at 20. With text
        // selected the key replaces it, so it is let through; Backspace and other control keys are
        // not printable and still work in a full field.
        if (printable && edit->text().size() >= MaxValueLength && !edit->hasSelectedText()) {
            platform::ui().messageBox(MsgKind::Information,
                                      QStringLiteral("Maximum variable length is 20 characters."));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

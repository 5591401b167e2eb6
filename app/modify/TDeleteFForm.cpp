/*
 * Finds lines to delete by filtering the rows of one matrix on a single column, and marks the
 * matching entries of the caller's list. evaluate reads the column's cells, runs the numeric or
 * the text filter and fills the result list, from which the user can take rows out; Store marks
 * what is left. Each item carries its column or row index, and a row index is used as an index
 * into the caller's list, so the two must be in the same order. The last filter is loaded on
 * construction, rerun on show and saved by Store.
 */
#include "modify/TDeleteFForm.h"

#include "base/DialogControls.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "matrix/core/TDeleteFilterOptions.h"
#include "modify/DeleteCorresponding.h"
#include "modify/ModifyDialogParts.h"
#include "modify/core/DeleteFilterRows.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace tavrel::app;

namespace {

QString typeOf(const TChildParams& r, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < r.columnTypes.size()
               ? QString::fromStdString(r.columnTypes[static_cast<std::size_t>(column)])
               : QString();
}

} // namespace

TDeleteFForm::TDeleteFForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           tavrel::app::TDeleteFilterOptions& lastFilter, int filterSlot, const QString& word,
                           int target, int rowCol, std::vector<ChoiceItem>& list,
                           std::function<bool()> mainAndTraitsMatch, QWidget* parent)
    : SetupDialog(QStringLiteral("Delete "), help::DeleteFiltered, DefaultsKind::None, parent),
      filterSlot_(filterSlot), table_(table), lastFilter_(lastFilter), word_(word), rowCol_(rowCol),
      target_(target), list_(list), mainAndTraitsMatch_(std::move(mainAndTraitsMatch)) {
    const TChildParams& f = table_.record(filterSlot_);
    // The filter matrix: its name and the number of its columns.
    auto* rowColLabel = NewControl<QLabel>(this, "RowColLabel",
                                           QString::number(f.columnNames.size()) + QStringLiteral(" ") +
                                               modify::TrimmedText(f.columnEntity));
    auto* markLabel =
        NewControl<QLabel>(this, "MarkLabel", platform::fromFileText(f.name) + QStringLiteral(" Matrix"));
    auto* grid = new QGridLayout;
    columns_[Numeric] = NewControl<QListWidget>(this, "NumericListBox");
    columns_[Text] = NewControl<QListWidget>(this, "TextListBox");
    auto* numericLogic = NewControl<QComboBox>(this, "NumericLogicComboBox");
    // The filters receive the index chosen in these boxes, so the order of the operator arrays
    // must match what NumericFilterRows and TextFilterRows expect.
    for (const char* op : NumericOperators)
        numericLogic->addItem(QString::fromLatin1(op));
    auto* textLogic = NewControl<QComboBox>(this, "TextLogicComboBox");
    for (const char* op : TextOperators)
        textLogic->addItem(QString::fromLatin1(op));
    compares_[Numeric] = modify::RealEdit(QString(), 20, this);
    compares_[Numeric]->setObjectName(QStringLiteral("NumericCompareEdit"));
    compares_[Text] = NewControl<QLineEdit>(this, "TextCompareEdit");
    compares_[Text]->setMaxLength(20);
    auto* caseSensitive =
        NewControl<QCheckBox>(this, "CaseSensitiveCheckBox", QStringLiteral("Case Sensitive"));
    const std::array<QPushButton*, 2> evaluates = {
        NewControl<QPushButton>(this, "NumericEvaluateButton", QStringLiteral("Evaluate")),
        NewControl<QPushButton>(this, "TextEvaluateButton", QStringLiteral("Evaluate"))};
    grid->addWidget(new QLabel(QStringLiteral("Numeric Columns"), this), 0, 0);
    grid->addWidget(columns_[Numeric], 1, 0);
    grid->addWidget(numericLogic, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Numeric Compare Value"), this), 3, 0);
    grid->addWidget(compares_[Numeric], 4, 0);
    grid->addWidget(evaluates[Numeric], 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Text Columns"), this), 0, 1);
    grid->addWidget(columns_[Text], 1, 1);
    grid->addWidget(textLogic, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text Compare Value"), this), 3, 1);
    grid->addWidget(compares_[Text], 4, 1);
    grid->addWidget(caseSensitive, 5, 1);
    grid->addWidget(evaluates[Text], 6, 1);
    result_ = NewControl<QListWidget>(this, "ResultListBox");
    result_->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* removeSelected =
        NewControl<QPushButton>(this, "RemoveSelectedButton", QStringLiteral("Remove Selected"));
    auto* rowsToDelete = NewControl<QLabel>(this, "RowsToDeleteLabel");
    selectedName_ = NewControl<QLabel>(this, "SelectedColNameLabel");
    grid->addWidget(selectedName_, 0, 2);
    grid->addWidget(result_, 1, 2);
    grid->addWidget(rowsToDelete, 2, 2);
    grid->addWidget(removeSelected, 3, 2);
    body()->addWidget(rowColLabel);
    body()->addWidget(markLabel);
    body()->addLayout(grid);
    for (QPushButton* b : {evaluates[Numeric], evaluates[Text], removeSelected})
        b->setAutoDefault(false);
    QStringList steps = {QStringLiteral("Select:"),
                         QString(),
                         QStringLiteral("1. Filter column name"),
                         QStringLiteral("2. Filter logic"),
                         QStringLiteral("3. Compare value"),
                         QStringLiteral("4. Click Evaluate"),
                         QString(),
                         QStringLiteral("You can then select any "),
                         QStringLiteral("you do not want deleted and click "),
                         QStringLiteral("Remove Selected."),
                         QString(),
                         QStringLiteral("5. Click OK to start row deletion process.")};
    // Index 7 is the line "You can then select any "; with the word "Rows" it becomes "You can
    // then select any rows that". A line added above it would shift the index.
    steps[7] += word_.toLower() + QStringLiteral(" that");
    body()->addWidget(NewControl<QLabel>(this, "StepsLabel", steps.join(QLatin1Char('\n'))));
    body()->addWidget(
        new QLabel(QStringLiteral("Categorical variables that contain only numerical values appear in "
                                  "the numeric column, while those with text appear in the text column."),
                   this));
    corresponding_ = NewControl<DeleteCorresponding>(this, "DeleteCoorespoindingCheckBox", options, table,
                                                     target, rowCol, true);
    body()->addWidget(corresponding_);

    // The columns of F into the two lists, each item carrying its column.
    auto* window = dynamic_cast<TMatrixForm*>(f.window);
    const char decimal = LocaleDecimalSeparator();
    // CategoriesOf counts columns from 1, hence j + 1. A column goes to the text list only when
    // its categories are known and IsTextFilterColumn accepts them; with no matrix window open,
    // every column lands in the numeric list.
    for (std::size_t j = 0; j < f.columnNames.size(); ++j) {
        std::vector<std::string> categories;
        if (window)
            if (const auto* list = window->CategoriesOf(static_cast<std::int64_t>(j) + 1))
                for (const QelCategory& c : *list)
                    categories.push_back(c.name);
        const bool text = !categories.empty() && IsTextFilterColumn(categories, decimal);
        auto* item = new QListWidgetItem(platform::fromFileText(f.columnNames[j]).trimmed(),
                                         columns_[text ? Text : Numeric]);
        // The item's position can't serve as the column number, as the columns are split over two
        // lists: if only column 1 is text, column 2 sits at row 1 of the numeric list.
        item->setData(Qt::UserRole, static_cast<int>(j));
        modify::ColourByType(item, j < f.columnTypes.size() ? f.columnTypes[j] : std::string());
    }

    // The last filter: its columns (kept only when chosen), logic, values and
    // the name of the column it ran on.
    for (const auto& named : {std::pair{columns_[Numeric], &TDeleteFilterOptions::NumericColName},
                              std::pair{columns_[Text], &TDeleteFilterOptions::TextColName}}) {
        QListWidget* box = named.first;
        std::string TDeleteFilterOptions::*field = named.second;
        fields_.add(
            [=](const TDeleteFilterOptions& r) {
                // The saved name is matched against the trimmed item texts. The loop doesn't stop
                // at a match, so the last of several equal names becomes current; a name no longer
                // in the matrix chooses nothing.
                for (int i = 0; i < box->count(); ++i)
                    if (box->item(i)->text() == platform::fromFileText(r.*field).trimmed())
                        box->setCurrentRow(i);
            },
            [=](TDeleteFilterOptions& r) {
                // With no column chosen in this list the old name stays, so the numeric and the
                // text column of earlier filters are both remembered.
                if (QListWidgetItem* chosen = box->currentItem(); chosen && chosen->isSelected())
                    r.*field = platform::toFileText(chosen->text());
            });
    }
    for (const auto& logic : {std::tuple{numericLogic, &TDeleteFilterOptions::NumericLogic, 5},
                              std::tuple{textLogic, &TDeleteFilterOptions::TextLogic, 1}}) {
        QComboBox* box = std::get<0>(logic);
        std::int32_t TDeleteFilterOptions::*field = std::get<1>(logic);
        const int last = std::get<2>(logic);
        // The last values bound the saved index, so that a numeric logic of 9 is shown as 5 and a
        // negative one as 0; they have to follow the length of the operator arrays.
        fields_.add(
            [=](const TDeleteFilterOptions& r) { box->setCurrentIndex(std::clamp(r.*field, 0, last)); },
            [=](TDeleteFilterOptions& r) { r.*field = box->currentIndex(); });
    }
    for (const auto& compare : {std::pair{compares_[Numeric], &TDeleteFilterOptions::NumericCompare},
                                std::pair{compares_[Text], &TDeleteFilterOptions::TextCompare}}) {
        QLineEdit* edit = compare.first;
        std::string TDeleteFilterOptions::*field = compare.second;
        fields_.add([=](const TDeleteFilterOptions& r) { edit->setText(platform::fromFileText(r.*field)); },
                    [=](TDeleteFilterOptions& r) { r.*field = platform::toFileText(edit->text()); });
    }
    fields_.add([=](const TDeleteFilterOptions& r) { caseSensitive->setChecked(r.TextCase); },
                [=](TDeleteFilterOptions& r) { r.TextCase = caseSensitive->isChecked(); });
    fields_.add(
        [this](const TDeleteFilterOptions& r) {
            selectedName_->setText(platform::fromFileText(r.SelectedColName));
        },
        [this](TDeleteFilterOptions& r) { r.SelectedColName = platform::toFileText(selectedName_->text()); });
    fields_.load(lastFilter_);
    lastKind_ = lastFilter_.EvaluateList == 1 ? Text : Numeric;
    updateCount();

    // Choosing a column of one kind leaves none of the other chosen.
    for (int kind : {Numeric, Text}) {
        // 1 - kind names the other list, which needs Numeric and Text to be 0 and 1.
        QListWidget* other = columns_[1 - kind];
        connect(columns_[kind], &QListWidget::itemClicked, this, [this, other] {
            // Clearing the selection alone would leave the item current, and evaluate and
            // showEvent go by the current item.
            other->clearSelection();
            other->setCurrentRow(-1);
            updateEnabling();
        });
        connect(compares_[kind], &QLineEdit::textChanged, this, [this] { updateEnabling(); });
        connect(evaluates[kind], &QPushButton::clicked, this, [this, kind] { evaluate(kind); });
    }
    connect(result_, &QListWidget::itemSelectionChanged, this, [this] { updateEnabling(); });
    connect(removeSelected, &QPushButton::clicked, this, [this] {
        // Deleting a list item also takes it out of the widget; selectedItems returns its own
        // list, so it isn't disturbed while the items go.
        qDeleteAll(result_->selectedItems());
        updateCount();
        updateEnabling();
    });
    updateEnabling();
}

// Gives one text per row of the filter matrix. A cell that can't be read, or a missing window,
// yields an empty string and not a gap, so position i in the result stays row i and the row
// numbers from the filters stay right.
std::vector<std::string> TDeleteFForm::columnCells(int column) const {
    std::vector<std::string> cells;
    auto* window = dynamic_cast<TMatrixForm*>(table_.record(filterSlot_).window);
    const auto rows = static_cast<std::int64_t>(table_.record(filterSlot_).rowNames.size());
    // GetCell gets both indexes shifted: column 2, row 0 is asked for as (3, 4). CellBuffer is
    // read right after a successful call, before the next one.
    for (std::int64_t i = 0; i < rows; ++i)
        cells.push_back(window && window->GetCell(column + 1, i + 4) ? window->CellBuffer() : std::string());
    return cells;
}

// Appends one item per row without clearing, so evaluate empties the list first. The row numbers
// must be valid indexes of the filter matrix's rowNames.
void TDeleteFForm::fillResult(const std::vector<int>& rows) {
    const TChildParams& f = table_.record(filterSlot_);
    for (int i : rows) {
        auto* item = new QListWidgetItem(
            platform::fromFileText(f.rowNames[static_cast<std::size_t>(i)]).trimmed(), result_);
        item->setData(Qt::UserRole, i);
        // With rowCol_ 1 the filter's rows stand for columns of the target, so row i takes the
        // colour of column i there; target 3, main and second, goes by the main matrix.
        if (rowCol_ == 1) {
            const TChildParams& t = table_.record(target_ == 3 ? MainSlot : target_);
            modify::ColourByType(item, static_cast<std::size_t>(i) < t.columnTypes.size()
                                           ? t.columnTypes[static_cast<std::size_t>(i)]
                                           : std::string());
        }
    }
    updateCount();
    updateEnabling();
}

void TDeleteFForm::evaluate(int kind) {
    QListWidgetItem* column = columns_[kind]->currentItem();
    if (!column)
        return;
    // Set before the compare value is checked, so even a refused value makes this the kind that
    // Store saves.
    lastKind_ = kind;
    result_->clear();
    const int j = column->data(Qt::UserRole).toInt();
    selectedName_->setText(column->text());
    // The numeric filter's label is coloured by the column's type, the text
    // filter's with the other colour of the pair.
    const bool categorical = typeOf(table_.record(filterSlot_), j) == QLatin1String("C");
    // For a "C" column the numeric filter compares true with true and gives blue, the text filter
    // true with false and gives green.
    selectedName_->setStyleSheet(
        QStringLiteral("color: %1")
            .arg((categorical == (kind == Numeric) ? modify::CategoricalColor() : modify::QuantitativeColor())
                     .name()));
    QLineEdit* compare = compares_[kind];
    if (kind == Text) {
        fillResult(TextFilterRows(columnCells(j),
                                  ControlOf<QComboBox>(*this, "TextLogicComboBox")->currentIndex(),
                                  platform::toFileText(compare->text()),
                                  ControlOf<QCheckBox>(*this, "CaseSensitiveCheckBox")->isChecked()));
        return;
    }
    // The result list is already empty here, so a refused value leaves no rows from an earlier
    // filter; the count label is brought in line before returning.
    if (!CheckRealEdit(compare->text(), false, -2147483648.0f, 2147483648.0f)) {
        compare->setFocus();
        updateCount();
        return;
    }
    QString typed = compare->text().trimmed();
    typed.replace(QChar::fromLatin1(LocaleDecimalSeparator()), QLatin1Char('.'));
    fillResult(NumericFilterRows(columnCells(j),
                                 ControlOf<QComboBox>(*this, "NumericLogicComboBox")->currentIndex(),
                                 typed.toDouble(), LocaleDecimalSeparator()));
}

// Has to be called after each change of the result list, since nothing connects the label to it.
void TDeleteFForm::updateCount() {
    ControlOf<QLabel>(*this, "RowsToDeleteLabel")
        ->setText(QString::fromStdString(RowsToDeleteText(result_->count(), word_.toStdString())));
}

void TDeleteFForm::updateEnabling() {
    // A filter runs on a chosen column with a value to compare.
    for (auto [kind, button] :
         {std::pair{Numeric, "NumericEvaluateButton"}, std::pair{Text, "TextEvaluateButton"}}) {
        QListWidgetItem* column = columns_[kind]->currentItem();
        const QString value = kind == Text ? compares_[kind]->text().trimmed() : compares_[kind]->text();
        ControlOf<QPushButton>(*this, button)->setEnabled(column && column->isSelected() && !value.isEmpty());
    }
    ControlOf<QPushButton>(*this, "RemoveSelectedButton")->setEnabled(!result_->selectedItems().isEmpty());
}

// Runs once the lists and values are loaded, so the dialog opens with the rows of the last filter
// already listed.
void TDeleteFForm::showEvent(QShowEvent* event) {
    SetupDialog::showEvent(event);
    // The filter of the last kind runs again when it can.
    if (columns_[lastKind_]->currentItem() && !compares_[lastKind_]->text().isEmpty())
        evaluate(lastKind_);
}

bool TDeleteFForm::ChecksPass() {
    const int rows = static_cast<int>(table_.record(filterSlot_).rowNames.size());
    const std::string refusal = FilterResultRefusal(result_->count(), rows, word_.toStdString());
    if (!refusal.empty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QString::fromStdString(refusal));
        // When the refused result holds all rows, as 10 of 10, it is emptied so that the user can
        // filter anew; rows > 0 keeps an empty matrix out of this.
        if (result_->count() == rows && rows > 0) {
            result_->clear();
            updateCount();
        }
        return false;
    }
    // Asked last, because Passes changes MatrixOption and must not do so while the result is still
    // refused.
    return corresponding_->Passes(mainAndTraitsMatch_);
}

void TDeleteFForm::Store() {
    // Marks from before are dropped, then each remaining row sets its own entry: rows 2 and 5 left
    // in the result mark list_[2] and list_[5]. An index beyond the list is skipped.
    for (ChoiceItem& entry : list_)
        entry.chosen = false;
    for (int r = 0; r < result_->count(); ++r) {
        const auto i = static_cast<std::size_t>(result_->item(r)->data(Qt::UserRole).toInt());
        if (i < list_.size())
            list_[i].chosen = true;
    }
    fields_.store(lastFilter_);
    // Read back by the constructor, where 1 selects Text and any other value Numeric.
    lastFilter_.EvaluateList = lastKind_;
}

/*
 * Lets the user choose the variables of a scatterplot matrix from one or two slots of the table
 * and writes the choice into the record. The constructor fills a list for each offered slot and
 * selects the variables the record already names. Each selection change refreshes a coloured
 * count, and accept checks that count before it replaces the record's variables. Only descriptions
 * are stored here (slot, column, name and number of rows), not the values themselves.
 */
#include "graphs/data/TScatterMatrixSetupForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace app = tavrel::app;

namespace graphs {

namespace {

// Returns the group box and hands the list back through the reference parameter. In MultiSelection
// mode a plain click toggles one item and leaves the others selected.
QGroupBox* listBox(QWidget* parent, const char* name, const char* listName, const QString& caption,
                   QListWidget*& list) {
    auto* box = NewControl<QGroupBox>(parent, name, caption);
    auto* l = new QVBoxLayout(box);
    list = NewControl<QListWidget>(box, listName);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    l->addWidget(list);
    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Select All"), box);
    auto* none = new QPushButton(QStringLiteral("Select None"), box);
    auto* invert = new QPushButton(QStringLiteral("Invert Selection"), box);
    for (QPushButton* b : {all, none, invert}) {
        // Push buttons in a dialog are auto-default unless told otherwise, so without this the
        // Enter key could press one of them instead of OK.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    l->addLayout(row);
    QListWidget* target = list;
    QObject::connect(all, &QPushButton::clicked, box, [target] { target->selectAll(); });
    QObject::connect(none, &QPushButton::clicked, box, [target] { target->clearSelection(); });
    QObject::connect(invert, &QPushButton::clicked, box, [target] {
        for (int i = 0; i < target->count(); ++i)
            target->item(i)->setSelected(!target->item(i)->isSelected());
    });
    return box;
}

// Offers only columns of type "Q"; a slot without a file name leaves the list empty. The loop
// stops at the shorter of the name and type lists, so neither is read past its end.
void fill(app::SlotTable& table, QListWidget* list, int slot) {
    const app::TChildParams& r = table.record(slot);
    if (r.fileName.empty())
        return;
    for (std::size_t c = 0; c < r.columnNames.size() && c < r.columnTypes.size(); ++c)
        if (r.columnTypes[c] == "Q") {
            auto* item = new QListWidgetItem(platform::fromFileText(r.columnNames[c]), list);
            // Skipped columns make list rows differ from matrix columns, so the column index
            // travels with the item. With types N, Q, Q, list rows 0 and 1 carry columns 1 and 2,
            // and accept reads these back.
            item->setData(Qt::UserRole, static_cast<int>(c));
        }
}

// Matches by exact name and takes the first hit if several columns share it. A name that is no
// longer in the list is passed over silently.
void preselect(QListWidget* list, const std::string& name) {
    const auto found = list->findItems(platform::fromFileText(name), Qt::MatchExactly);
    if (!found.isEmpty())
        found.front()->setSelected(true);
}

} // namespace

// A source of 3 offers the main and second matrices together, 1 only the second, and other values
// the slot of that number. The source must lie in 0 to 3, because slot_ indexes the three names.
// Both boxes are built in every case and the one not offered is hidden; only offered lists are
// assigned to mainList_ and secondList_, which the other methods test for null.
TScatterMatrixSetupForm::TScatterMatrixSetupForm(TScatterMatrixRecord& record, app::SlotTable& table,
                                                 int source, QWidget* parent)
    : QDialog(parent), record_(record), table_(table), slot_(source == 3 ? app::MainSlot : source) {
    setObjectName(QStringLiteral("ScatterMatrixSetupForm"));
    setWindowTitle(QStringLiteral("Scatterplot Matrix"));
    auto* outer = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    static const char* const names[3] = {"Main", "Second", "Traits"};
    QListWidget* mainList = nullptr;
    QListWidget* secondList = nullptr;
    auto* mainBox = listBox(this, "MainMatrixGroupBox", "MainMatrixListBox",
                            QString::fromLatin1(names[slot_]) + QStringLiteral(" Matrix"), mainList);
    auto* secondBox = listBox(this, "SecondMatrixGroupBox", "SecondMatrixListBox",
                              QStringLiteral("Second Matrix"), secondList);
    boxes->addWidget(mainBox);
    boxes->addWidget(secondBox);
    outer->addLayout(boxes);
    mainBox->setVisible(source != 1);
    secondBox->setVisible(source == 1 || source == 3);
    if (source != 1) {
        mainList_ = mainList;
        fill(table_, mainList_, slot_);
    }
    if (source == 1 || source == 3) {
        secondList_ = secondList;
        fill(table_, secondList_, app::SecondSlot);
    }
    for (const TScatterMatrixVariable& v : record_.Variables) {
        if (v.Slot == app::SecondSlot && secondList_)
            preselect(secondList_, v.Name);
        else if (v.Slot != app::SecondSlot && mainList_)
            preselect(mainList_, v.Name);
    }
    auto* note = new QLabel(
        QStringLiteral("Select between 3 and %1 variables to plot.").arg(kScatterMatrixMaximum), this);
    outer->addWidget(note);
    selected_ = NewControl<QLabel>(this, "SelectedLabel");
    outer->addWidget(selected_);
    outer->addWidget(makeOkCancelHelpBox(*this, help::ScatterMatrixSetup));
    // Connected after the preselection, so the label is not rewritten for each restored variable;
    // the call below then shows the starting count once.
    for (QListWidget* l : {mainList, secondList})
        connect(l, &QListWidget::itemSelectionChanged, this, [this] { UpdateSelectedLabel(); });
    UpdateSelectedLabel();
}

int TScatterMatrixSetupForm::SelectedCount() const {
    int n = 0;
    for (const QListWidget* list : {mainList_, secondList_})
        if (list)
            n += static_cast<int>(list->selectedItems().size());
    return n;
}

// The colour is only a hint and both limits count as valid. OK stays enabled, so accept has to
// test the count again.
void TScatterMatrixSetupForm::UpdateSelectedLabel() {
    const int n = SelectedCount();
    selected_->setText(QStringLiteral("%1 selected").arg(n));
    const bool ok = n >= kScatterMatrixMinimum && n <= kScatterMatrixMaximum;
    selected_->setStyleSheet(ok ? QStringLiteral("color: green") : QStringLiteral("color: red"));
}

// An empty message means the count is acceptable. Otherwise the error is shown and the dialog
// stays open with the record untouched.
void TScatterMatrixSetupForm::accept() {
    const int n = SelectedCount();
    const std::string message = TScatterMatrixRecord::SelectionMessage(n);
    if (!message.empty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QString::fromStdString(message));
        return;
    }
    // The old variables go only once the new choice is accepted, and before take appends to the
    // same vector.
    FreeScatterMatrixVariables(record_);
    TScatterMatrixRecord& r = record_;
    // Walks the list from top to bottom, so variables come out in column order, not in the order
    // they were clicked: clicking column 4 and then column 1 stores 1, 4. Every variable of a slot
    // gets that slot's row count, and names are turned back into the file's encoding.
    auto take = [this, &r](QListWidget* list, int slot) {
        const auto rows = static_cast<std::int32_t>(table_.record(slot).rowNames.size());
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->isSelected())
                continue;
            TScatterMatrixVariable v;
            v.Slot = static_cast<std::uint8_t>(slot);
            v.ValueCount = rows;
            v.Name = platform::toFileText(list->item(i)->text());
            v.Column = list->item(i)->data(Qt::UserRole).toInt();
            r.Variables.push_back(std::move(v));
        }
    };
    // The first list is taken before the second, which puts its variables first in the record.
    // VariableCount is derived from the finished vector, so it has to follow both calls.
    if (mainList_)
        take(mainList_, slot_);
    if (secondList_)
        take(secondList_, app::SecondSlot);
    r.VariableCount = static_cast<std::int32_t>(r.Variables.size());
    QDialog::accept();
}

} // namespace graphs

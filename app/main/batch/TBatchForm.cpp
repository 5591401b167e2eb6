/*
 * Edits a batch set: the user picks commands from a folder's list, arranges them in a grid with
 * run and loop marks, and saves, records or runs. The two drag-aware widgets only report drops
 * through callbacks; the dialog does the changes to the rows itself. Edits by the user set
 * `modified_` and refresh the buttons, while `loading_` keeps the code's own cell changes from
 * counting as edits. Leaving goes through `done`, which checks and saves first and may refuse to
 * close. `batchFolder_` is joined to file names directly, so it has to end with a separator.
 */
#include "main/batch/TBatchForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "base/FileChecks.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/BatchCommandWriter.h"
#include "base/core/IniFile.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

// A cell that was never given an item reads as empty text, so callers need no null check of their
// own.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

const QString SetFilter = QStringLiteral("Tavrel batch set (*.7set)");

// What a drag carries: command names from the list (one a line, in list
// order), or the number of a grid row being moved or dragged out.
const QString CommandsMime = QStringLiteral("application/x-tavrel-batch-commands");
// The number travels as decimal text and is the row's index at the start of the drag, so it holds
// only while the rows stay as they were.
const QString RowMime = QStringLiteral("application/x-tavrel-batch-row");

// The available commands: a drag source of command names, and a drop
// target for rows dragged out of the set.
class CommandList : public QListWidget {
  public:
    using QListWidget::QListWidget;
    // Called with the grid row that was dropped here. The list takes nothing from the drop itself;
    // the dialog decides whether the row goes.
    std::function<void(int row)> rowDropped;

  protected:
    QStringList mimeTypes() const override { return {CommandsMime}; }
    // Walks the whole list instead of `items`, because a selection comes in no promised order.
    // With A, B and C listed and C clicked before A, the text is still "A", newline, "C".
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QStringList names;
        for (int i = 0; i < count(); ++i)
            if (items.contains(item(i)))
                names << item(i)->text();
        auto* data = new QMimeData;
        data->setData(CommandsMime, names.join(QLatin1Char('\n')).toUtf8());
        return data;
    }
    // The commands stay in the list whatever the drop does with them.
    void startDrag(Qt::DropActions) override {
        QMimeData* data = mimeData(selectedItems());
        if (!data)
            return;
        // The drag takes over the mime data. Only a copy is offered, so no target can ask for the
        // commands to be moved away.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { acceptRow(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { acceptRow(event); }
    // The base class is not called: it would try to insert the dropped data as list items. Drops
    // that carry no grid row are refused, the list's own commands among them.
    void dropEvent(QDropEvent* event) override {
        if (!event->mimeData()->hasFormat(RowMime)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        if (rowDropped)
            rowDropped(event->mimeData()->data(RowMime).toInt());
    }

  private:
    // Shared by the enter and move events, since Qt asks at both whether a drop is welcome.
    // Setting the action to move matches the only action that the grid's drag offers.
    static void acceptRow(QDropEvent* event) {
        if (event->mimeData()->hasFormat(RowMime)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
};

// The set's grid: its command cells are dragged to move a row or to take it
// out; it takes command names from the list and rows of its own.
class SetGrid : public QTableWidget {
  public:
    using QTableWidget::QTableWidget;
    // `at` is the row under the drop, -1 below the last row.
    std::function<void(const QStringList& commands, int at)> commandsDropped;
    // `from` is the dragged row and `at` the row under the drop, again -1 below the last row.
    std::function<void(int from, int at)> rowDropped;
    // Set by a double click: the press that follows starts no drag.
    bool suppressDrag = false;
    // Told when the grid's viewport changes size.
    std::function<void()> resized;

  protected:
    // The viewport changes size with the grid and when its scroll bar
    // comes or goes.
    bool viewportEvent(QEvent* event) override {
        // The base class goes first, so that the viewport's new size is in force when the callback
        // measures it.
        const bool handled = QTableWidget::viewportEvent(event);
        if (event->type() == QEvent::Resize && resized)
            resized();
        return handled;
    }
    QStringList mimeTypes() const override { return {RowMime}; }
    // The first command cell among the items gives the row number. Without one the result is null,
    // which `startDrag` takes as nothing to drag.
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override {
        for (const QTableWidgetItem* item : items)
            if (item->column() == TBatchForm::CommandColumn) {
                auto* data = new QMimeData;
                data->setData(RowMime, QByteArray::number(item->row()));
                return data;
            }
        return nullptr;
    }
    // Only a command cell starts a drag, and the drop itself moves or
    // removes the row: the view must not remove the dragged cells again.
    void startDrag(Qt::DropActions) override {
        QTableWidgetItem* item = currentItem();
        if (!dragAllowed_ || !item || item->column() != TBatchForm::CommandColumn)
            return;
        QMimeData* data = mimeData({item});
        if (!data)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }
    // The flag is set before the base class runs, because that call reports the double click and
    // may open the properties before it returns.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        suppressDrag = true;
        QTableWidget::mouseDoubleClickEvent(event);
    }
    // Turns the flag into a permission for this one press and clears it. After a double click the
    // next press can't start a drag, and the press after that can again.
    void mousePressEvent(QMouseEvent* event) override {
        dragAllowed_ = !suppressDrag;
        suppressDrag = false;
        QTableWidget::mousePressEvent(event);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { accept(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { accept(event); }
    // Only reports the drop: calling the base class would let the table write cells on its own
    // beside the dialog's change. The position is in viewport coordinates, as `rowAt` expects.
    void dropEvent(QDropEvent* event) override {
        const QMimeData* data = event->mimeData();
        const int at = rowAt(event->position().toPoint().y());
        if (data->hasFormat(CommandsMime)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            const QString names = QString::fromUtf8(data->data(CommandsMime));
            // Splitting an empty text would give one empty name, and with it a row without a
            // command.
            if (commandsDropped && !names.isEmpty())
                commandsDropped(names.split(QLatin1Char('\n')), at);
        } else if (data->hasFormat(RowMime)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
            if (rowDropped)
                rowDropped(data->data(RowMime).toInt(), at);
        } else {
            event->ignore();
        }
    }

  private:
    // Whether the latest mouse press may grow into a drag; `startDrag` reads it.
    bool dragAllowed_ = true;
    // Takes both kinds of drag and answers each with the action its source offers: move for a row
    // of the grid, copy for commands from the list. A different action would not match what the
    // source allows.
    static void accept(QDropEvent* event) {
        const QMimeData* data = event->mimeData();
        if (data->hasFormat(CommandsMime) || data->hasFormat(RowMime)) {
            event->setDropAction(data->hasFormat(RowMime) ? Qt::MoveAction : Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
};

} // namespace

// Builds the controls, connects them, then fills them. The order at the end matters: the commands
// must be listed before the saved layout can sort them, and the set is loaded before the columns
// are fitted to its cells.
TBatchForm::TBatchForm(const QString& batchFolder, const QString& setFile, QWidget* parent)
    : QDialog(parent), batchFolder_(batchFolder), setFile_(setFile) {
    setObjectName(QStringLiteral("BatchForm"));
    setWindowTitle(QStringLiteral("Batch"));
    resize(714, 398);
    auto* layout = new QVBoxLayout(this);
    auto* splitter = splitter_ = new QSplitter(this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(new QLabel(QStringLiteral("Available Commands"), left));
    auto* commands = NewControl<CommandList>(left, "CommandListBox");
    commandList_ = commands;
    commandList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    commandList_->setDragEnabled(true);
    commandList_->setAcceptDrops(true);
    commandList_->viewport()->setAcceptDrops(true);
    commandList_->setDragDropMode(QAbstractItemView::DragDrop);
    commandList_->setDefaultDropAction(Qt::CopyAction);
    commandList_->setToolTip(QStringLiteral("Drag command to batch set"));
    leftLayout->addWidget(commandList_);
    auto* leftButtons = new QHBoxLayout;
    auto* remove = NewControl<QPushButton>(left, "RemoveButton", QStringLiteral("Delete"));
    remove->setToolTip(QStringLiteral("Remove selected commands"));
    sort_ = NewControl<QPushButton>(left, "SortButton", QStringLiteral("Sort"));
    auto* add = NewControl<QPushButton>(left, "AddButton", QStringLiteral("Add >"));
    add->setToolTip(QStringLiteral("Add selected commands to batch set"));
    for (QPushButton* b : {remove, sort_, add})
        leftButtons->addWidget(b);
    leftLayout->addLayout(leftButtons);
    auto* record =
        NewControl<QPushButton>(left, "RecordBatchCommand", QStringLiteral("Record Batch Command"));
    leftLayout->addWidget(record);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    setLabel_ = NewControl<QLabel>(right, "BatchSetLabel");
    rightLayout->addWidget(setLabel_);
    auto* rightButtons = new QHBoxLayout;
    auto* save = NewControl<QPushButton>(right, "SaveButton", QStringLiteral("Save"));
    auto* saveAs = NewControl<QPushButton>(right, "SaveAsButton", QStringLiteral("Save As"));
    auto* run = NewControl<QPushButton>(right, "RunButton", QStringLiteral("Run"));
    auto* newSet = NewControl<QPushButton>(right, "NewBatchButton", QStringLiteral("New"));
    auto* open = NewControl<QPushButton>(right, "OpenBatchButton", QStringLiteral("Open"));
    for (QPushButton* b : {save, saveAs, run, newSet, open})
        rightButtons->addWidget(b);
    rightLayout->addLayout(rightButtons);
    deleteResults_ = NewControl<QCheckBox>(right, "DeleteResultsCheckBox",
                                           QStringLiteral("Delete old results file before first append"));
    deleteResults_->setChecked(true);
    rightLayout->addWidget(deleteResults_);
    auto* grid = NewControl<SetGrid>(right, "Grid", 0, 6);
    grid_ = grid;
    grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("Run"), QStringLiteral("Loop >"),
                                      QStringLiteral("Iterations"), QStringLiteral("Command"),
                                      QStringLiteral("< Loop")});
    const int widths[6] = {35, 28, 50, 60, 286, 48};
    for (int c = 0; c < 6; ++c)
        grid_->setColumnWidth(c, widths[c]);
    // One header row and no header column: every column is the set's own.
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->resized = [this] { fitColumns(); };
    // No click or key opens an editor by itself. `cellClicked` opens one for the iterations, and
    // only in a row that begins a loop.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setToolTip(
        QStringLiteral("Double click command for properties\nDrag command column to reorder\n"
                       "Drag command to available commands to remove\nRight click for command operations"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setDragEnabled(true);
    grid_->setAcceptDrops(true);
    grid_->viewport()->setAcceptDrops(true);
    grid_->setDragDropMode(QAbstractItemView::DragDrop);
    grid_->setDropIndicatorShown(true);
    grid->commandsDropped = [this](const QStringList& names, int at) { insertCommands(names, at); };
    // A drop below the last row means the last place, so -1 becomes the last index: with four
    // rows, row 1 dropped there goes to row 3.
    grid->rowDropped = [this](int from, int at) { MoveRow(from, at < 0 ? grid_->rowCount() - 1 : at); };
    commands->rowDropped = [this](int row) { RemoveRow(row); };
    rightLayout->addWidget(grid_);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setSizes({186, 528});
    layout->addWidget(splitter);
    layout->addWidget(graphs::makeOkCancelHelpBox(*this, help::Batch));

    connect(commandList_, &QListWidget::itemSelectionChanged, this, &TBatchForm::UpdateButtons);
    connect(add, &QPushButton::clicked, this, &TBatchForm::AddButtonClick);
    connect(remove, &QPushButton::clicked, this, &TBatchForm::DeleteButtonClick);
    // The button's text is also the state: "Unsort" means that the list is sorted now. Sorting
    // loses the earlier order, so undoing it lists the commands afresh, which also clears the
    // selection.
    connect(sort_, &QPushButton::clicked, this, [this] {
        const bool sorted = sort_->text() == QLatin1String("Unsort");
        if (sorted)
            LoadCommands();
        else
            commandList_->sortItems();
        sort_->setText(sorted ? QStringLiteral("Sort") : QStringLiteral("Unsort"));
    });
    // Record and Run close the dialog with result codes of their own, so they pass the same checks
    // in `done` as OK does.
    connect(record, &QPushButton::clicked, this, [this] { done(RecordResult); });
    connect(run, &QPushButton::clicked, this, [this] { done(RunResult); });
    connect(save, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { SaveAsButtonClick(); });
    connect(newSet, &QPushButton::clicked, this, &TBatchForm::NewBatchButtonClick);
    connect(open, &QPushButton::clicked, this, &TBatchForm::OpenBatchButtonClick);
    // Loading a set also changes the box; without the `loading_` test a freshly read set could
    // show as modified while it loads.
    connect(deleteResults_, &QCheckBox::toggled, this, [this] {
        if (!loading_) {
            modified_ = true;
            UpdateButtons();
        }
    });
    connect(grid_, &QTableWidget::cellClicked, this, &TBatchForm::cellClicked);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == CommandColumn)
            PropertiesClick(row);
    });
    // Fires for changes made by code as well as by the user. Marks set by `toggle` are passed over
    // here because of their column, and texts written under `loading_` because of the flag.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_ && item->column() == IterationsColumn)
            iterationsEdited(item->row());
    });
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("BatchPopupMenu"));
    const struct {
        const char* name;
        const char* text;
        std::function<void(int)> run;
    } popupItems[] = {
        {"Remove", "Remove", [this](int row) { RemoveRow(row); }},
        {"Properties", "Properties", [this](int row) { PropertiesClick(row); }},
        {"MoveUp", "Move Up", [this](int row) { MoveRow(row, row - 1); }},
        {"MoveDown", "Move Down", [this](int row) { MoveRow(row, row + 1); }},
    };
    // Each handler gets the row from `popupRow_` at the time it runs, as one menu serves all rows.
    // Move Up on the first row asks for row -1 and Move Down on the last for one past the end;
    // `MoveRow` ignores both.
    for (const auto& item : popupItems) {
        tavrel::app::Command c;
        c.name = item.name;
        c.text = item.text;
        c.handler = [this, run = item.run] {
            if (popupRow_ >= 0)
                run(popupRow_);
        };
        commands_.add(popup_, std::move(c), this);
    }
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = grid_->rowAt(at.y());
        if (row < 0)
            return;
        // Set only while the menu is open. Putting it back to -1 keeps a command triggered in some
        // other way from acting on the row of an earlier click.
        popupRow_ = row;
        popup_->exec(grid_->viewport()->mapToGlobal(at));
        popupRow_ = -1;
    });

    LoadCommands();
    restoreLayout();
    LoadBatch();
    fitColumns();
    UpdateButtons();
}

// Runs after every added row and whenever the viewport changes size. Columns other than the
// command column are only ever widened here, so a width the user enlarged stays.
void TBatchForm::fitColumns() {
    // Each column at least as wide as its header and its cells (the Edit
    // buttons of column 0 included); the command column takes the room the
    // others leave, so that no column is out of view.
    const QHeaderView* header = grid_->horizontalHeader();
    const QAbstractItemView* view = grid_;
    int others = 0, command = 0;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        const int needed = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
        if (c == CommandColumn) {
            command = needed;
            continue;
        }
        if (grid_->columnWidth(c) < needed)
            grid_->setColumnWidth(c, needed);
        others += grid_->columnWidth(c);
    }
    // The minimum width counts a scroll bar even when none shows, so that its appearance can't
    // push the last column out of view.
    const int scrollBar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    grid_->setMinimumWidth(others + command + 2 * grid_->frameWidth() + scrollBar);
    // With the other columns at 35, 28, 50, 60 and 48, together 221, a viewport of 500 leaves 279
    // for the command column, unless its contents need more.
    grid_->setColumnWidth(CommandColumn, std::max(command, grid_->viewport()->width() - others));
}

// Applies the layout that `saveLayout` wrote. If the file can't be loaded, the sizes set in the
// constructor stay.
void TBatchForm::restoreLayout() {
    app::IniFile ini;
    if (!ini.load((batchFolder_ + QStringLiteral("Batches.ini")).toStdString()))
        return;
    const char* s = "Window";
    // A value outside its range is replaced by the default, not moved to the nearest limit: a
    // stored width of 150 gives 714, not 200. Damaged entries thus can't make the window unusably
    // small or put it far away.
    auto bounded = [&ini, s](const std::string& key, int def, int lo, int hi) {
        const std::int64_t v = ini.readInteger(s, key, def);
        return v < lo || v > hi ? def : static_cast<int>(v);
    };
    resize(bounded("Width", 714, 200, 10000), bounded("Height", 398, 150, 10000));
    // The position is applied only when both coordinates are stored; otherwise the window system
    // is left to place the dialog.
    if (ini.hasKey(s, "Left") && ini.hasKey(s, "Top"))
        move(bounded("Left", 0, -10000, 10000), bounded("Top", 0, -10000, 10000));
    if (bounded("WindowState", 0, 0, 2) == 2)
        setWindowState(Qt::WindowMaximized);
    const int left = bounded("Splitter", 186, 50, 5000);
    // The right side gets the rest of the width: 714 less 186 is 528. The floor of 100 keeps the
    // set visible when the stored left part is wider than the window.
    splitter_->setSizes({left, std::max(100, width() - left)});
    const int defaults[6] = {35, 28, 50, 60, 286, 48};
    for (int c = 0; c < 6; ++c)
        grid_->setColumnWidth(c, bounded("Col" + std::to_string(c), defaults[c], 5, 2000));
    // Sorts the items listed at this moment, and sets the button text along with it because that
    // text is the record of the sorted state.
    if (ini.readBool(s, "Sort", false)) {
        commandList_->sortItems();
        sort_->setText(QStringLiteral("Unsort"));
    }
}

void TBatchForm::saveLayout() {
    const std::string path = (batchFolder_ + QStringLiteral("Batches.ini")).toStdString();
    app::IniFile ini;
    // Reads the existing file first so that its other sections survive the save; a failed load
    // just means starting from nothing.
    ini.load(path);
    const char* s = "Window";
    // Clearing the section drops old keys that are not written again below, such as the size and
    // position when the window is maximized.
    ini.eraseSection(s);
    // A maximized or minimized window's measures are not its normal ones, so they are left out.
    // After closing maximized, the next dialog starts from 714 by 398 and is then maximized.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        ini.writeInteger(s, "Width", width());
        ini.writeInteger(s, "Height", height());
        ini.writeInteger(s, "Top", y());
        ini.writeInteger(s, "Left", x());
    }
    if (!(windowState() & Qt::WindowMinimized))
        ini.writeInteger(s, "WindowState", (windowState() & Qt::WindowMaximized) ? 2 : 0);
    ini.writeInteger(s, "Splitter", splitter_->sizes().value(0));
    for (int c = 0; c < 6; ++c)
        ini.writeInteger(s, "Col" + std::to_string(c), grid_->columnWidth(c));
    ini.writeBool(s, "Sort", sort_->text() == QLatin1String("Unsort"));
    // The layout is a convenience: a folder that cannot take it costs
    // nothing but the layout.
    (void)ini.save(path);
}

// Replaces the list with what the folder holds now. Any sorting and selection are lost.
void TBatchForm::LoadCommands() {
    commandList_->clear();
    for (const std::string& name : app::ListBatchCommands(batchFolder_.toStdString()))
        commandList_->addItem(QString::fromStdString(name));
}

// Inserts a complete row with default cells: marked to run, one iteration, no loop marks. Other
// methods use `grid_->item()` on these columns without a null check, so no row may be added
// without its items.
void TBatchForm::addRow(int at, const QString& command) {
    // The former value is put back at the end because `LoadBatch` calls this with the flag already
    // set; clearing it here would make the rest of the loading count as editing.
    const bool wasLoading = loading_;
    loading_ = true;
    grid_->insertRow(at);
    auto* edit = new QPushButton(QStringLiteral("Edit"), grid_);
    // Rows shift when others are inserted or removed, so a row number captured here would go
    // stale. The button looks for itself in the grid when clicked.
    connect(edit, &QPushButton::clicked, this, [this, edit] {
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (grid_->cellWidget(r, EditColumn) == edit)
                PropertiesClick(r);
    });
    grid_->setCellWidget(at, EditColumn, edit);
    grid_->setItem(at, RunColumn, new QTableWidgetItem(QString::fromLatin1(app::BatchRunMark)));
    grid_->setItem(at, LoopBeginColumn, new QTableWidgetItem);
    grid_->setItem(at, IterationsColumn, new QTableWidgetItem(QStringLiteral("1")));
    grid_->setItem(at, CommandColumn, new QTableWidgetItem(command));
    grid_->setItem(at, LoopEndColumn, new QTableWidgetItem);
    loading_ = wasLoading;
    fitColumns();
}

// Empties the grid and fills it from `setFile_`. Without a file name it leaves an empty set and
// succeeds; when the file can't be read as a set it tells the user and returns false. In each case
// the set counts as unmodified afterwards.
bool TBatchForm::LoadBatch() {
    loading_ = true;
    grid_->setRowCount(0);
    bool ok = true;
    if (!setFile_.isEmpty()) {
        app::BatchSet set;
        const app::BatchSetReadResult read = app::ReadBatchSetFile(setFile_.toStdString(), set);
        const QString name = QFileInfo(setFile_).fileName();
        switch (read.status) {
        case app::BatchSetReadStatus::Read:
            deleteResults_->setChecked(set.deleteResults);
            for (std::size_t i = 0; i < set.rows.size(); ++i) {
                const app::BatchSetRow& r = set.rows[i];
                const int row = static_cast<int>(i);
                addRow(row, platform::fromFileText(r.command));
                // Overwrites the defaults that `addRow` has just put in, the run mark included,
                // with the row's stored values.
                grid_->item(row, RunColumn)->setText(QString::fromStdString(r.run));
                grid_->item(row, LoopBeginColumn)->setText(QString::fromStdString(r.loopBegin));
                grid_->item(row, IterationsColumn)->setText(QString::number(r.iterations));
                grid_->item(row, LoopEndColumn)->setText(QString::fromStdString(r.loopEnd));
            }
            break;
        case app::BatchSetReadStatus::OtherVersion: {
            // Only the part before the first point is shown: "6.2" gives "6". Without a point
            // `find` returns `npos` and the whole text is used.
            const std::string v = read.detail.substr(0, read.detail.find('.'));
            platform::ui().messageBox(MsgKind::Information,
                                      name + QStringLiteral(" is a version ") + QString::fromStdString(v) +
                                          QStringLiteral(" batch set and can not be opened in version 7"));
            ok = false;
            break;
        }
        case app::BatchSetReadStatus::Unreadable:
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + setFile_);
            ok = false;
            break;
        case app::BatchSetReadStatus::BadRow:
            platform::ui().messageBox(MsgKind::Error,
                                      QStringLiteral("'") + QString::fromStdString(read.detail) +
                                          QStringLiteral("' is not a valid entry in ") + name);
            ok = false;
            break;
        }
    }
    loading_ = false;
    modified_ = false;
    UpdateButtons();
    return ok;
}

// Finds the buttons by their object names, so the names here must match those given in the
// constructor, and all of them must exist before the first call. Anything that changes the rows,
// the selection or `modified_` has to end with this call.
void TBatchForm::UpdateButtons() {
    const auto button = [this](const char* name) { return ControlOf<QPushButton>(*this, name); };
    button("SaveButton")->setEnabled(modified_);
    button("SaveAsButton")->setEnabled(modified_);
    button("RunButton")->setEnabled(grid_->rowCount() > 0);
    const bool selected = !commandList_->selectedItems().isEmpty();
    button("RemoveButton")->setEnabled(selected);
    button("AddButton")->setEnabled(selected);
    UpdateSetName();
}

void TBatchForm::UpdateSetName() {
    // The name loses only its last extension: "Night.first.7set" shows as "Night.first Batch Set".
    QString text = setFile_.isEmpty() ? QStringLiteral("New Batch Set")
                                      : QFileInfo(setFile_).completeBaseName() + QStringLiteral(" Batch Set");
    if (modified_)
        text += QStringLiteral(" (Modified)");
    setLabel_->setText(text);
}

// Appends the selected commands in list order, whatever order they were selected in. A command may
// be added more than once; each gets its own row.
void TBatchForm::AddButtonClick() {
    const int first = grid_->rowCount();
    for (int i = 0; i < commandList_->count(); ++i)
        if (commandList_->item(i)->isSelected())
            addRow(grid_->rowCount(), commandList_->item(i)->text());
    if (grid_->rowCount() > first)
        grid_->scrollToItem(grid_->item(grid_->rowCount() - 1, CommandColumn));
    modified_ = true;
    UpdateButtons();
}

// Puts the names in front of row `at` and keeps their order: X and Y dropped on row 1 of A, B give
// A, X, Y, B. A position of -1 or past the end appends.
void TBatchForm::insertCommands(const QStringList& names, int at) {
    if (names.isEmpty())
        return;
    if (at < 0 || at > grid_->rowCount())
        at = grid_->rowCount();
    for (int i = 0; i < names.size(); ++i)
        addRow(at + i, names[i]);
    grid_->scrollToItem(grid_->item(at + static_cast<int>(names.size()) - 1, CommandColumn));
    modified_ = true;
    UpdateButtons();
}

// Used by both the menu and a drop on the command list. The row is checked before the question,
// and anything but Yes leaves the set as it was.
void TBatchForm::RemoveRow(int row) {
    if (row < 0 || row >= grid_->rowCount())
        return;
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Remove from batch set: ") +
                                      cellText(grid_, row, CommandColumn),
                                  QString(), platform::Yes | platform::No) != platform::Yes)
        return;
    grid_->removeRow(row);
    modified_ = true;
    UpdateButtons();
}

// Shifts the rows between the two places by one and puts the moved row in the gap. In A, B, C, D,
// moving row 1 to row 3 copies C and then D upwards and writes B last: A, C, D, B. `loading_` is
// set meanwhile, as each iterations text written would otherwise be handled as a user's edit.
void TBatchForm::MoveRow(int from, int to) {
    if (from < 0 || to < 0 || from >= grid_->rowCount() || to >= grid_->rowCount() || from == to)
        return;
    // The Edit buttons find their row when clicked, so only the texts move.
    loading_ = true;
    for (int c = RunColumn; c <= LoopEndColumn; ++c) {
        const QString moved = cellText(grid_, from, c);
        const int step = to > from ? 1 : -1;
        for (int r = from; r != to; r += step)
            grid_->item(r, c)->setText(cellText(grid_, r + step, c));
        grid_->item(to, c)->setText(moved);
    }
    loading_ = false;
    modified_ = true;
    UpdateButtons();
}

// Any text counts as set, so a click clears it; only an empty cell receives the mark.
void TBatchForm::toggle(int row, int column, const char* mark) {
    QTableWidgetItem* item = grid_->item(row, column);
    item->setText(item->text().isEmpty() ? QString::fromLatin1(mark) : QString());
    modified_ = true;
    UpdateButtons();
}

void TBatchForm::cellClicked(int row, int column) {
    switch (column) {
    case RunColumn:
        toggle(row, column, app::BatchRunMark);
        break;
    case LoopBeginColumn:
        toggle(row, column, app::BatchLoopBeginMark);
        break;
    case LoopEndColumn:
        toggle(row, column, app::BatchLoopEndMark);
        break;
    case IterationsColumn:
        // Iterations belong to the row that begins a loop; in other rows a click on the number
        // does nothing.
        if (cellText(grid_, row, LoopBeginColumn) == QLatin1String(app::BatchLoopBeginMark))
            grid_->editItem(grid_->item(row, IterationsColumn));
        break;
    default:
        break;
    }
}

// Cleans up what the user typed: characters other than digits are dropped, so "12a3" becomes 123,
// and a text without digits counts as 0 before the limits are applied.
void TBatchForm::iterationsEdited(int row) {
    QTableWidgetItem* item = grid_->item(row, IterationsColumn);
    QString digits;
    for (QChar c : item->text())
        if (c.isDigit())
            digits += c;
    // Long digit runs would overflow: anything past five digits is above
    // the limit anyway.
    const long long value = digits.size() > 6 ? 100000000 : digits.toLongLong();
    const QString clamped = QString::number(app::ClampBatchIterations(value));
    // Writing the text raises `itemChanged` again; without the flag this method would be entered a
    // second time from within itself.
    loading_ = true;
    item->setText(clamped);
    loading_ = false;
    modified_ = true;
    UpdateButtons();
}

// Hands over the commands of all rows in grid order, so that `row` is also the index into `names`.
// The set becomes modified only if the callback returns true.
void TBatchForm::PropertiesClick(int row) {
    if (!openProperties_ || row < 0 || row >= grid_->rowCount())
        return;
    QStringList names;
    for (int r = 0; r < grid_->rowCount(); ++r)
        names << cellText(grid_, r, CommandColumn);
    if (openProperties_(names, row)) {
        modified_ = true;
        UpdateButtons();
    }
}

void TBatchForm::DeleteButtonClick() {
    // Runs from the end so that taking an item out doesn't shift the ones still to be visited.
    for (int i = commandList_->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = commandList_->item(i);
        if (!item->isSelected())
            continue;
        const QString name = item->text();
        QString user;
        // The open grid is searched before the files, because it may hold rows that are not saved
        // yet. A set without a file is reported as "New".
        for (int r = 0; r < grid_->rowCount() && user.isEmpty(); ++r)
            if (cellText(grid_, r, CommandColumn) == name)
                user = setFile_.isEmpty() ? QStringLiteral("New") : QFileInfo(setFile_).completeBaseName();
        const QStringList sets = QDir(batchFolder_).entryList({QStringLiteral("*.7set")}, QDir::Files);
        for (const QString& set : sets) {
            if (!user.isEmpty())
                break;
            app::BatchSet s;
            if (app::ReadBatchSetFile((batchFolder_ + set).toStdString(), s).status !=
                app::BatchSetReadStatus::Read)
                continue;
            // The stored name is converted from the file's text form first, since the list and the
            // grid hold converted names.
            for (const app::BatchSetRow& r : s.rows)
                if (platform::fromFileText(r.command) == name)
                    user = QFileInfo(set).completeBaseName();
        }
        if (!user.isEmpty()) {
            platform::ui().messageBox(MsgKind::Information,
                                      QStringLiteral("Command in use in ") + user +
                                          QStringLiteral(" Batch Set\nCan not delete command: ") + name);
            // One command in use ends the whole run, as Cancel does; commands already deleted stay
            // deleted. Answering No skips just the one.
            break;
        }
        const auto answer =
            platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Delete command: ") + name,
                                      QString(), platform::Yes | platform::No | platform::Cancel);
        if (answer == platform::Cancel)
            break;
        if (answer != platform::Yes)
            continue;
        const QString path = batchFolder_ + name + QLatin1String(app::BatchCommandExtension);
        QFile::remove(path);
        // The companion files carry the command's full file name plus a suffix and would be left
        // behind without their command.
        for (const char* companion : {"CHOICES.TMP", "GROUPS.TMP", "GROUPS2.TMP"})
            QFile::remove(path + QLatin1Char('.') + QLatin1String(companion));
        // `takeItem` gives the item up to the caller, so it has to be deleted here.
        delete commandList_->takeItem(i);
    }
    UpdateButtons();
}

// Builds the set from what the grid shows, saved or not; both saving and the check before a run
// use it. Command names go back to the file's text form, the counterpart of the conversion in
// `LoadBatch`.
app::BatchSet TBatchForm::currentSet() const {
    app::BatchSet set;
    set.deleteResults = deleteResults_->isChecked();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        app::BatchSetRow row;
        row.command = platform::toFileText(cellText(grid_, r, CommandColumn));
        row.run = cellText(grid_, r, RunColumn).toStdString();
        row.loopBegin = cellText(grid_, r, LoopBeginColumn).toStdString();
        row.iterations = app::ClampBatchIterations(cellText(grid_, r, IterationsColumn).toLongLong());
        row.loopEnd = cellText(grid_, r, LoopEndColumn).toStdString();
        set.rows.push_back(std::move(row));
    }
    return set;
}

// Writes the set to `setFile_`, which must be named by now. On failure `modified_` stays set, so
// the changes still count as unsaved and callers that wait for the save don't go on.
bool TBatchForm::UpdateBatches() {
    std::string reason;
    if (!app::WriteBatchSetFile(setFile_.toStdString(), currentSet(), &reason)) {
        platform::ui().messageBox(MsgKind::Error,
                                  app::WithReason(QStringLiteral("File access error ") + setFile_, reason));
        return false;
    }
    if (onSaved_)
        onSaved_();
    modified_ = false;
    UpdateButtons();
    return true;
}

bool TBatchForm::SaveButtonClick() {
    return setFile_.isEmpty() ? SaveAsButtonClick() : UpdateBatches();
}

// Returns false if the user picks no file, and the set then keeps its former name. The extension
// is compared without regard to case, so a name typed in capitals doesn't get a second one.
bool TBatchForm::SaveAsButtonClick() {
    QString chosen =
        platform::ui().saveFileName(QStringLiteral("Save Batch Set As"), batchFolder_, SetFilter, nullptr);
    if (chosen.isEmpty())
        return false;
    if (!chosen.endsWith(QLatin1String(app::BatchSetExtension), Qt::CaseInsensitive))
        chosen += QLatin1String(app::BatchSetExtension);
    setFile_ = chosen;
    return UpdateBatches();
}

// True means that the caller may go on: nothing was changed, the user gave the changes up with No,
// or they were saved. False means that a wanted save was cancelled or failed, and the caller must
// leave the set alone.
bool TBatchForm::askSaveChanges(const QString& question) {
    if (!modified_)
        return true;
    if (platform::ui().messageBox(MsgKind::Confirmation, question, QString(), platform::Yes | platform::No) !=
        platform::Yes)
        return true;
    return SaveButtonClick() && !setFile_.isEmpty();
}

void TBatchForm::NewBatchButtonClick() {
    if (!askSaveChanges(QStringLiteral("Save batch set changes?")))
        return;
    setFile_.clear();
    grid_->setRowCount(0);
    modified_ = false;
    UpdateButtons();
}

void TBatchForm::OpenBatchButtonClick() {
    if (!askSaveChanges(QStringLiteral("Save batch set changes?")))
        return;
    // Starts at the open set's own file if there is one, else in the batch folder. Cancelling
    // leaves the current set in place.
    const QString chosen = platform::ui().openFileName(
        QStringLiteral("Open A Batch Set"), setFile_.isEmpty() ? batchFolder_ : setFile_, SetFilter, nullptr);
    if (chosen.isEmpty())
        return;
    setFile_ = chosen;
    LoadBatch();
}

// Every way of closing ends here, and returning before the base call keeps the dialog open. Run
// needs valid run marks and a saved set, OK and Record ask about changes, and Cancel closes
// without asking.
void TBatchForm::done(int result) {
    if (result == RunResult) {
        // The marks are checked before saving, so a set that can't run is neither written nor
        // asked a file name for.
        const std::string problem = app::CheckBatchRunMarks(currentSet().rows);
        if (!problem.empty()) {
            platform::ui().messageBox(MsgKind::Error, QString::fromStdString(problem));
            return;
        }
        // Playing reads the set from its file: it is saved without asking.
        if (modified_ && (!SaveButtonClick() || setFile_.isEmpty()))
            return;
    } else if (result == QDialog::Accepted || result == RecordResult) {
        if (modified_ && !askSaveChanges(QStringLiteral("Save set changes?")))
            return;
    }
    // The layout is kept after OK and Run only; Record and Cancel leave the stored one as it was.
    if (result == QDialog::Accepted || result == RunResult)
        saveLayout();
    QDialog::done(result);
}

// Reads the box itself, so the answer includes a change that has not been saved to the set.
bool TBatchForm::deleteOldResults() const {
    return deleteResults_->isChecked();
}

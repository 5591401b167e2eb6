/*
 * Shows one slot's matrix file in a grid and lets its cells be edited without touching the file.
 * Set-up scans the file, passes its shape and errors to the slot, indexes the rows and sizes the
 * grid; cells are then read on demand through GetCell, which leaves the text in a shared buffer.
 * Typed texts are kept apart by row and column and take precedence over the file while the slot is
 * being edited. Stamps and digests tell whether the file has changed since it was read, and a
 * private copy can stand in for it. Closing asks the host first and then clears the slot's record.
 */
#include "matrix/TMatrixForm.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "matrix/MatrixWindowHost.h"

#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "matrix/MatrixGridView.h"
#include "matrix/MatrixTableModel.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/QelCategoryLookup.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/QelWriter.h"
#include "matrix/core/SlotShapeFromScan.h"

#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include "tavrel/Cp1252.h"
#include "tavrel/HeldValues.h"
#include "tavrel/QelFormat.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace tavrel::app {
namespace {

// Every reading of a matrix file by any window gets its own number.
std::uint64_t nextMatrixReading() {
    // Counting starts at 1, so 0 is never the number of a reading.
    static std::uint64_t last = 0;
    return ++last;
}

// The row fills the upper 32 bits and the column the lower 32, so two cells cannot share a key:
// row 4, column 1 gives 4 * 4294967296 + 1 = 17179869185. Casting the column to 32 bits first
// keeps its sign from spreading into the row's half.
quint64 cellKey(std::int64_t row, std::int64_t column) {
    return (static_cast<quint64>(row) << 32) | static_cast<quint32>(column);
}

// Line edits of the grid report their keys to the window, which refuses
// letters in quantitative columns.
class MatrixCellDelegate : public QStyledItemDelegate {
  public:
    explicit MatrixCellDelegate(TMatrixForm* form) : QStyledItemDelegate(form), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // The form's event filter reads these two properties back to learn which cell is being
        // typed into, and it recognises a cell editor by the first of them.
        edit->setProperty("matrixRow", index.row());
        edit->setProperty("matrixColumn", index.column());
        edit->installEventFilter(form_);
        return edit;
    }

    // The text comes through the form, which also remembers it as the one Ctrl+Z brings back.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(form_->StringGrid1GetEditText(index.row(), index.column()));
    }

  private:
    TMatrixForm* form_;
};

// Whole number of a count cell as the file holds it (truncated).
QString countText(std::int32_t n) {
    return QString::number(n);
}

} // namespace

// Null until a host has been set, so the callers here test it before each use; without one, files
// are copied directly and the questions before closing are left out.
MatrixWindowHost*& MatrixHost() {
    static MatrixWindowHost* host = nullptr;
    return host;
}

bool& ShowCellHeadings() {
    static bool show = false;
    return show;
}

QFont& MatrixScreenFont() {
    static QFont font;
    return font;
}

// Filled by SetupTempIndex in its header-only mode. It is one value for the whole program, so it
// must be read before the next such call.
long& HeaderOnlyRowCount() {
    static long rows = 0;
    return rows;
}

TMatrixForm::TMatrixForm(SlotTable& slotTable, CellNumberFormatting& numberFormat, QWidget* parent)
    : QWidget(parent), slotTable_(slotTable), numberFormat_(numberFormat) {
    setWindowTitle(QStringLiteral("Matrix"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new MatrixGridView(this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->verticalHeader()->setHighlightSections(false);
    layout->addWidget(grid_);
    model_ = new MatrixTableModel(this);
    grid_->setModel(model_);
    grid_->setItemDelegate(new MatrixCellDelegate(this));
    grid_->installEventFilter(this);

    connect(
        grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int logical, int oldSize, int newSize) { onSectionResized(logical, oldSize, newSize, true); });
    connect(grid_->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int oldSize, int newSize) {
                onSectionResized(logical, oldSize, newSize, false);
            });
    // Setting a model gives the view a new selection model, so this connection has to come after
    // setModel above; made earlier, it would belong to the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Moving the current cell from inside this handler raises the same signal again;
                // the flag stops that second round. The set-up methods raise it too when they
                // place the current cell themselves.
                if (movingBack_)
                    return;
                // The four cells at the top left are not typed into: the host asks for their
                // values, and the grid then goes back to the cell it came from.
                if (current.isValid() && EnterParameterCell(current.row(), current.column())) {
                    movingBack_ = true;
                    grid_->setCurrentIndex(previous);
                    movingBack_ = false;
                    return;
                }
                previousCurrent_ = current;
            });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("FormatPopupMenu"));
    const struct {
        const char* name;
        const char* caption;
    } items[] = {
        {"SaveAs", "Sa&ve As"},
        {"Font1", "&Font"},
        {"NumberFormat", "&Number Format"},
        {"DefaultFormat", "Default N&umber Format"},
        {"Rows", "Default Cell &Height"},
        {"Cols", "Default Cell &Width"},
        {"Both", "Default Cell &Size"},
        {"GoToCell", "&Go To Cell"},
        {"CellHeadings", "Show &Cell Headings"},
        {"RepairEmptyDataCells", "Re&pair Empty Data Cells"},
    };
    // The tag is both the position in the table above and the case in FormatPopupMenuClick, so the
    // two must keep the same order. Tags 8 and 9 have a state of their own: the check mark, and
    // being enabled only while the slot has listed errors.
    for (int tag = 0; tag < 10; ++tag) {
        tavrel::app::Command c;
        c.name = items[tag].name;
        c.text = items[tag].caption;
        c.handler = [this, tag] { FormatPopupMenuClick(tag); };
        if (tag == 8) {
            c.checkable = true;
            c.checked = [this] { return ShowCellHeadings(); };
        } else if (tag == 9) {
            c.enabled = [this] { return slot_ && !slotTable_.errors[slot_->slotNumber].empty(); };
        }
        popupCommands_.add(popup_, std::move(c), this);
        popupCommands_.action(items[tag].name)->setData(tag);
    }
}

// The slot may already belong to another window, so its pointer is cleared only when it still
// names this one.
TMatrixForm::~TMatrixForm() {
    if (slot_ && slot_->window == this)
        slot_->window = nullptr;
    DeleteLocal();
}

QTableView* TMatrixForm::StringGrid1() const {
    return grid_;
}

bool TMatrixForm::Editing() const {
    return slot_ && slot_->editing;
}

// Null means that the column has no category list; column 0, the row names, never has one. The
// pointer leads into categories_ and is valid only until the next scan replaces it.
const std::vector<QelCategory>* TMatrixForm::CategoriesOf(std::int64_t column) const {
    if (column <= 0)
        return nullptr;
    const auto it = categories_.find(static_cast<std::uint32_t>(column));
    return it == categories_.end() ? nullptr : &it->second;
}

// ---- Set-up ---------------------------------------------------------------

void TMatrixForm::PositionWindow() {
    // The slot is taken from the table's current entry, so the caller must have set that before;
    // it is used here without a test.
    slot_ = slotTable_.current;
    slot_->window = this;
    // A window already shown in the main window keeps its place: moving
    // this widget within its frame would push the grid into a corner.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // A width or height of 0 means that no size has been stored yet, and a place of 0, 0 that
        // no position has; the window then keeps what it has. FormCloseQuery stores these values.
        if (slot_->width > 0 && slot_->height > 0)
            resize(slot_->width, slot_->height);
        if (slot_->left != 0 || slot_->top != 0)
            move(slot_->left, slot_->top);
    }
    SetCaption();
}

void TMatrixForm::SetCaption() {
    if (!slot_)
        return;
    const QString fileName = slot_->fileName.empty() ? QFileInfo(filePath_).fileName()
                                                     : QString::fromStdString(ShownFileName(*slot_));
    setWindowTitle(platform::fromFileText(slot_->name) + QStringLiteral(" - ") + fileName);
}

void TMatrixForm::SetFont() {
    const QFont& font = MatrixScreenFont();
    grid_->setFont(font);
    model_->setBaseFont(font);
    const QFontMetrics fm(font);
    // The row height is raised to fit the font but not lowered: with a font 20 pixels high, a
    // height of 20 becomes 24, while 40 stays.
    if (slot_ && slot_->defaultRowHeight < fm.height() + 4)
        slot_->defaultRowHeight = fm.height() + 4;
    SetWidths();
}

void TMatrixForm::SetWidths() {
    if (!slot_)
        return;
    // The flag keeps the sectionResized signals caused here from being taken for the user's
    // dragging and stored back into the slot. Sizes are at least 1, so a slot without sizes cannot
    // give sections of 0.
    resizing_ = true;
    grid_->horizontalHeader()->setDefaultSectionSize(std::max(slot_->defaultColWidth, 1));
    grid_->verticalHeader()->setDefaultSectionSize(std::max(slot_->defaultRowHeight, 1));
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->syncFrozen();
    resizing_ = false;
}

// Only network and removable drives count as not local; a drive of another kind is read in place.
bool TMatrixForm::IsLocalPath(const QString& path) const {
    const auto kind = platform::systemSeams().driveKind(QFileInfo(path).absoluteFilePath().toStdString());
    return kind != platform::DriveKind::Network && kind != platform::DriveKind::Removable;
}

// The reader may have the copy open, so it is closed before the file is removed. Without a copy
// nothing happens, and the user's own file is not touched.
void TMatrixForm::DeleteLocal() {
    if (!localCopy_)
        return;
    reader_.close();
    QFile::remove(localCopyPath_);
    localCopy_ = false;
}

// Takes over what the window needs of a scan and then fills the slot. An empty scan gives a size
// of 0 by 0. A temporary window stops before the slot, so looking into another file does not
// replace the slot's names and errors.
void TMatrixForm::applyScan(QelScanResult& scan) {
    corrupt_ = scan.corrupt;
    fileRows_ = scan.empty ? 0 : scan.rowCount;
    fileColumns_ = scan.empty ? 0 : scan.columnCount;
    categories_ = std::move(scan.categories);
    if (!slot_ || temporaryWindow_)
        return;
    const int slot = slot_->slotNumber;
    // Takes the entities and names only; the error list stays for below.
    SetSlotShapeFromScan(*slot_, std::move(scan));
    slotTable_.setErrors(slot, scan.errors, scan.unlistedErrors);
}

// Can be called again to reread the file: the old copy, index and categories go first. The same
// bytes that are scanned are then indexed and digested, so row offsets, categories and digest
// belong together. A damaged file is reported but still goes on to the index.
bool TMatrixForm::SetupIndex() {
    reading_ = nextMatrixReading();
    // Taken before the scan: a change made while it reads is noticed later.
    readStamp_ = FileStamp::of(filePath_.toStdString());
    DeleteLocal();
    reader_.close();
    categories_.clear();
    corrupt_ = false;
    decimal_ = LocaleDecimalSeparator();
    QString readPath = filePath_;
    // A file on a network or removable drive is read from a copy in the
    // private temporary folder, so that a slow or vanishing drive does not
    // stall or break painting. An edited matrix is read from such a copy
    // too: a save writes the cells nobody typed into from it, whatever
    // another program does to the file meanwhile.
    if (!IsLocalPath(filePath_) || Editing()) {
        // Without a temporary folder the target is empty, and when the copying fails readPath is
        // left alone; in both cases the original file is read.
        const QString target = localCopyTarget();
        localCopyPath_ = target;
        if (!target.isEmpty()) {
            // QFile::copy does not overwrite, and the copy's name is the same at each reading, so
            // a leftover would make the copying fail.
            QFile::remove(target);
            const bool copied =
                MatrixHost() ? MatrixHost()->copyFile(filePath_, target) : QFile::copy(filePath_, target);
            if (copied) {
                localCopy_ = true;
                readPath = target;
            }
        }
    }
    bool openFailed = false;
    QelScanResult scan = QelScanner::scanFile(readPath.toStdString(), &openFailed);
    if (openFailed)
        return false;
    if (scan.outOfMemory) {
        reportOutOfMemory();
        return false;
    }
    if (scan.corrupt)
        reportDamaged();
    applyScan(scan);
    if (!reader_.open(readPath.toStdString()))
        return false;
    reader_.buildIndex(scan.rowOffsets, scan.dataEnd);
    // Taken from the file that was indexed, the copy if there is one, so that FileChangedOnDisk
    // can compare the original with the bytes the window really shows.
    readDigest_ = FileDigest::of(readPath.toStdString());
    return true;
}

// Empty when there is no temporary folder. The name depends on the slot's name alone: a slot named
// Main uses LocalMain.qel each time.
QString TMatrixForm::localCopyTarget() const {
    const QString temp = platform::specialFolders().temporary();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return QString();
    return temp + QStringLiteral("Local") + (slot_ ? platform::fromFileText(slot_->name) : QString()) +
           QStringLiteral(".qel");
}

// Gives the window a new path without rereading; the index stays as it is. While a copy is in use
// the digest stays too, because it describes that copy.
void TMatrixForm::SetFilePath(const QString& path) {
    filePath_ = path;
    readStamp_ = FileStamp::of(filePath_.toStdString());
    if (!localCopy_)
        readDigest_ = FileDigest::of(filePath_.toStdString());
}

// The stamp is the quick test and the digest the thorough one. A file that is now absent, or had
// no stamp when read, counts as unchanged.
bool TMatrixForm::FileChangedOnDisk() {
    const FileStamp now = FileStamp::of(filePath_.toStdString());
    if (!now.present || !readStamp_.present || now == readStamp_)
        return false;
    // Its time stamp or its identity changed: the bytes decide.
    if (!readDigest_.present || !(FileDigest::of(filePath_.toStdString()) == readDigest_))
        return true;
    // The bytes are the same, so the new stamp is adopted and the next call need not compute the
    // digest again.
    readStamp_ = now;
    return false;
}

// Makes sure that reading goes on from a private copy, so that later changes to the original
// cannot reach the window. True when such a copy is in use at the end.
bool TMatrixForm::HoldFileAsRead() {
    if (localCopy_)
        return true;
    const QString target = localCopyTarget();
    if (target.isEmpty())
        return false;
    QFile::remove(target);
    if (!(MatrixHost() ? MatrixHost()->copyFile(filePath_, target) : QFile::copy(filePath_, target)))
        return false;
    // The row index fits only the bytes it was made from, so the reader is moved to the copy only
    // when its digest matches the one taken at reading.
    if (FileDigest::of(target.toStdString()) == readDigest_ && reader_.switchFile(target.toStdString())) {
        // The copy holds the bytes indexed: reading goes on from it.
        localCopy_ = true;
        localCopyPath_ = target;
        return true;
    }
    QFile::remove(target);
    // Typed texts are kept by row and column of the file as it was read; after rereading a changed
    // file they could land on other cells, so the call fails instead.
    if (HasEdits())
        return false;
    // The file changed since it was read: the window takes it as it is now,
    // from a copy of its own.
    const bool editing = slot_ && slot_->editing;
    // SetupIndex makes a copy of a local file only while the slot is marked as edited, so the mark
    // is set for the call and then put back.
    if (slot_)
        slot_->editing = true;
    const bool read = SetupIndex();
    if (slot_)
        slot_->editing = editing;
    SetupRowCol();
    // SetupIndex also succeeds when it has to read the original in place, so the copy is asked for
    // as well.
    return read && localCopy_;
}

bool TMatrixForm::SetupTempIndex(bool headerOnly) {
    headerOnly_ = headerOnly;
    decimal_ = LocaleDecimalSeparator();
    if (headerOnly) {
        // Only the declared row count: read records until row 0 column 0.
        HeaderOnlyRowCount() = 0;
        const int fd = ::open(filePath_.toStdString().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        MatrixBlockFile block(16384);
        block.attach(fd);
        std::uint64_t offset = 0;
        MatrixBlockFile::Record rec;
        while (block.recordAt(offset, rec) == MatrixBlockFile::Status::Ok && rec.opcode != qel::OpEof) {
            // The payload begins with the row and the column, four bytes each, followed by the
            // value as a double at byte 8. The record wanted has 0 for both; a value of 30 there
            // means 30 data rows. When none is found the count stays 0 and the call still
            // succeeds.
            if (rec.opcode == qel::OpNumber && rec.length >= qel::NumberPayloadBytes &&
                qel::getU32(rec.payload) == 0 && qel::getU32(rec.payload + 4) == 0) {
                const double v = qel::getF64(rec.payload + 8);
                // Converting an infinity or a NaN to an integer is undefined, so such a value
                // counts as 0.
                HeaderOnlyRowCount() = std::isfinite(v) ? static_cast<long>(std::trunc(v)) : 0;
                break;
            }
            offset += qel::HeadBytes + rec.length;
        }
        ::close(fd);
        return true;
    }
    reader_.close();
    bool openFailed = false;
    QelScanResult scan = QelScanner::scanFile(filePath_.toStdString(), &openFailed);
    if (openFailed)
        return false;
    if (scan.outOfMemory) {
        reportOutOfMemory();
        return false;
    }
    const bool wasTemporary = temporaryWindow_;
    // Marks the window as temporary for the one call, so that applyScan leaves the slot alone, and
    // then restores the earlier state.
    temporaryWindow_ = true;
    applyScan(scan);
    temporaryWindow_ = wasTemporary;
    if (!reader_.open(filePath_.toStdString()))
        return false;
    reader_.buildIndex(scan.rowOffsets, scan.dataEnd);
    model_->setSize(static_cast<int>(fileRows_), static_cast<int>(fileColumns_));
    grid_->setFrozen(fileRows_ > 4 ? 4 : 0, fileColumns_ > 1 ? 1 : 0);
    if (fileColumns_ > 1 || fileRows_ > 4)
        grid_->setCurrentIndex(model_->index(fileRows_ > 4 ? 4 : 0, fileColumns_ > 1 ? 1 : 0));
    return true;
}

void TMatrixForm::SetupRowCol() {
    decimal_ = LocaleDecimalSeparator();
    std::int64_t columns = fileColumns_;
    std::int64_t rows = fileRows_;
    // The slot may declare more data than the file holds. 30 data rows and 12 data columns need a
    // grid of 34 by 13: four header rows and the name column are added. The larger size wins, so
    // no cell of the file is hidden.
    if (slot_ && !temporaryWindow_) {
        columns = std::max<std::int64_t>(columns, std::int64_t{slot_->dataColumns} + 1);
        rows = std::max<std::int64_t>(rows, std::int64_t{slot_->dataRows} + 4);
    }
    // QTableView counts rows and columns as int; the program's limits stay
    // well below.
    model_->setSize(static_cast<int>(std::min<std::int64_t>(rows, INT32_MAX)),
                    static_cast<int>(std::min<std::int64_t>(columns, INT32_MAX)));
    const bool headings = ShowCellHeadings() && !Editing();
    grid_->horizontalHeader()->setVisible(true);
    grid_->verticalHeader()->setVisible(true);
    // Without headings the headers shrink to strips of 4 pixels rather than vanish, so their
    // section borders can still be dragged.
    grid_->horizontalHeader()->setMinimumHeight(headings ? 0 : 4);
    grid_->horizontalHeader()->setMaximumHeight(headings ? QWIDGETSIZE_MAX : 4);
    grid_->verticalHeader()->setMinimumWidth(4);
    grid_->verticalHeader()->setMaximumWidth(headings ? QWIDGETSIZE_MAX : 4);
    grid_->setFrozen(rows > 4 ? 4 : 0, columns > 1 ? 1 : 0);
    SetWidths();
    const int row = rows > 4 ? 4 : 0;
    const int column = columns > 1 ? 1 : 0;
    if (rows > 0 && columns > 0) {
        // With no data rows the cell placed here is 0, 0, and in an edited matrix going there
        // would bring up the host's parameter window; the flag prevents that.
        movingBack_ = true;
        grid_->setCurrentIndex(model_->index(row, column));
        movingBack_ = false;
    }
    model_->refresh();
}

bool TMatrixForm::SetupWindow() {
    const bool ok = SetupIndex();
    // The grid is sized even when reading failed, so the window still shows the slot's declared
    // shape; the result tells the caller about the failure.
    SetupRowCol();
    return ok;
}

// ---- Cell access ----------------------------------------------------------

bool TMatrixForm::GetCell(std::int64_t column, std::int64_t row) {
    // The column comes first here, while the methods for typed texts take the row first. The text
    // is left in cellBuffer_, which the next call overwrites, so a caller that needs two cells
    // must use the first before reading the second. False means that the reader failed; an empty
    // cell gives true and an empty text.
    if (Editing()) {
        // A typed text, an emptied cell included, replaces the file's.
        if (const QString* edited = EditedText(row, column)) {
            // record_ is not filled on this path and still describes an earlier cell, so it must
            // not be consulted for a typed text.
            cellBuffer_ = platform::toFileText(edited->trimmed(), qel::MaxReaderTextBytes);
            return true;
        }
    }
    cellBuffer_.clear();
    if (!reader_.readCell(row, static_cast<std::uint32_t>(column), record_))
        return false;
    // Rows 0 to 3 are headers, whose numbers are counts or names and not category codes, so the
    // list is used from row 4 on.
    const auto* list = row > 3 ? CategoriesOf(column) : nullptr;
    // The user's number format is used for data cells of columns without categories. A header
    // number, or a category code without a name, is written with up to 15 digits so that
    // formatting cannot alter it.
    switch (record_.kind) {
    case MatrixCellRecord::Kind::Number:
        // A category code is looked up by its value, never by its text.
        if (const std::string* name = qelCategoryName(list, record_.number))
            cellBuffer_ = *name;
        else if (row <= 3 || list)
            cellBuffer_ = FormatGeneral(record_.number, 15, decimal_);
        else
            cellBuffer_ = FormatCellValue(record_.number, numberFormat_, decimal_);
        break;
    case MatrixCellRecord::Kind::Label:
        cellBuffer_ = list ? qelCategoryText(list, record_.text) : record_.text;
        break;
    case MatrixCellRecord::Kind::None:
        break;
    }
    if (cellBuffer_.size() > qel::MaxReaderTextBytes)
        cellBuffer_.resize(qel::MaxReaderTextBytes);
    return true;
}

// Like GetCell, but a number in a data cell of a column without categories is written as the value
// held instead of in the display format. Typed texts, headers, row names and categories keep the
// text that GetCell gave.
bool TMatrixForm::GetCellInFull(std::int64_t column, std::int64_t row) {
    if (!GetCell(column, row))
        return false;
    if ((Editing() && EditedText(row, column)) || row <= 3 || column <= 0 ||
        record_.kind != MatrixCellRecord::Kind::Number || CategoriesOf(column))
        return true;
    cellBuffer_ = tavrel::heldValueText(record_.number);
    for (char& c : cellBuffer_)
        if (c == '.')
            c = decimal_;
    return true;
}

bool TMatrixForm::IsText(std::int64_t column, std::int64_t row) {
    if (!GetCell(column, row))
        return false;
    std::string t = Trim(cellBuffer_);
    // An empty cell is a missing value, not a text.
    if (t.empty())
        return false;
    // A number may end in the decimal mark: with a comma as the mark, "12," becomes "12,0" and is
    // read as a number, not as a text.
    if (t.back() == decimal_)
        t += '0';
    double value = 0;
    return !ParseWholeReal(tavrel::app::LocalDecimalToDot(t, decimal_), value);
}

// Builds fixed-width columns: the row name in 12 places, then 12 for each field. The tab in front
// counts as one of them, which leaves 11 for the text, so 123456789012 appears as 12345678901. The
// result refers to lineBuffer_ and lasts until the next line is asked for.
const std::string& TMatrixForm::GetLine(std::int64_t row, std::int64_t first, std::int64_t last) {
    lineBuffer_.clear();
    GetCell(0, row);
    lineBuffer_ = PadName12(cp1252::cut(cellBuffer_, 12));
    for (std::int64_t c = first; c <= last; ++c) {
        GetCell(c, row);
        std::string field = "\t" + cellBuffer_;
        lineBuffer_ += PadRight(cp1252::cut(field, 12), 12);
    }
    return lineBuffer_;
}

// Unlike GetLine it neither cuts nor pads the texts, but it uses the same buffer, so it replaces a
// line returned before.
const std::string& TMatrixForm::GetTabDelimitedLine(std::int64_t row, std::int64_t first, std::int64_t last) {
    GetCell(0, row);
    lineBuffer_ = cellBuffer_;
    for (std::int64_t c = first; c <= last; ++c) {
        GetCell(c, row);
        lineBuffer_ += '\t';
        lineBuffer_ += cellBuffer_;
    }
    return lineBuffer_;
}

// Copies the row's records as they stand in the file, so values keep their exact bytes; typed
// texts are not looked at. False for a row outside the file, a failed write or a failed read.
bool TMatrixForm::WriteWkRow(std::int64_t row, QelWriter& writer) {
    if (!reader_.isOpen() || row < 0 || row >= fileRows_)
        return false;
    MatrixRowCursor cursor(reader_, row);
    std::int64_t r = 0;
    std::uint32_t c = 0;
    std::uint16_t opcode = 0;
    std::string_view payload;
    while (cursor.nextRaw(r, c, opcode, payload)) {
        // The cursor runs on into the following rows, so the loop has to stop at the first record
        // beyond the one wanted.
        if (r > row)
            break;
        if (r == row && !writer.WriteRawRecord(opcode, payload))
            return false;
    }
    return !cursor.failed();
}

// Reads the file's numbers into rows of singles, leaving out the headers and the row names. A row
// gets memory when its first number turns up, so a row without numbers may stay unallocated; the
// first data row is allocated in any case. Running out of memory frees everything read so far.
bool TMatrixForm::ReadMatrix(MatrixSingles& singles) {
    singles.free();
    if (!reader_.isOpen())
        return false;
    const bool busy = QApplication::instance() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::int64_t dataRows = std::max<std::int64_t>(fileRows_ - 4, 0);
    const std::int64_t dataColumns = std::max<std::int64_t>(fileColumns_ - 1, 0);
    singles.begin(SlotIndex(), dataRows, dataColumns);
    // The available memory is asked now and then, not for every row.
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(dataColumns) * sizeof(float);
    std::uint64_t available = platform::systemSeams().availableMemory();
    std::uint64_t allocations = 0;
    auto allocate = [&](std::int64_t r) {
        // Between two questions to the system the figure is lowered by each row's own size, so the
        // estimate keeps up for the 4095 rows in between.
        if (++allocations % 4096 == 0)
            available = platform::systemSeams().availableMemory();
        if (!singles.allocateRow(r, available))
            return false;
        available = available > rowBytes ? available - rowBytes : 0;
        return true;
    };
    auto fail = [&] {
        // The override cursor is a stack in Qt, so this way out must restore it just as the normal
        // end does.
        if (busy)
            QApplication::restoreOverrideCursor();
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Not enough memory"));
        singles.free();
        return false;
    };
    if (dataRows > 0 && !allocate(0))
        return fail();
    MatrixRowCursor cursor(reader_, qel::FirstDataRow);
    std::int64_t row = 0;
    std::uint32_t column = 0;
    MatrixCellRecord cell;
    while (cursor.next(row, column, cell)) {
        // Labels and stray cells outside the declared size are passed over; the bounds also
        // protect the index into the row below.
        if (cell.kind != MatrixCellRecord::Kind::Number || row < 4 || column < 1 || column > dataColumns)
            continue;
        // Grid row 4 becomes row 0 of the singles, and grid column 1 becomes column 0 in the
        // assignment below.
        const std::int64_t r = row - 4;
        if (r >= dataRows)
            continue;
        if (!singles.row(r) && !allocate(r))
            return fail();
        // Values beyond single range become infinities rather than
        // undefined conversions.
        const double v = cell.number;
        singles.row(r)[column - 1] =
            v > FLT_MAX ? INFINITY : (v < -FLT_MAX ? -INFINITY : static_cast<float>(v));
    }
    if (busy)
        QApplication::restoreOverrideCursor();
    return true;
}

// Gives the text to paint. Once corrupt_ is set it returns an empty text at once, so a file that
// cannot be read does not raise a message for each cell.
QString TMatrixForm::DisplayText(std::int64_t row, std::int64_t column) {
    if (corrupt_)
        return {};
    if (!GetCell(column, row)) {
        reportUnreadable();
        return {};
    }
    QString text = platform::fromFileText(cellBuffer_);
    // While editing the text is given in full, so that the user sees what was typed; otherwise it
    // is cut to the column.
    if (Editing() && !temporaryWindow_)
        return text;
    QFont font = MatrixScreenFont();
    // The width has to be measured in the face the cell is painted with, and bold letters are
    // wider.
    if (row <= 1)
        font.setBold(true);
    const QFontMetrics fm(font);
    const int width = grid_->columnWidth(static_cast<int>(column)) - 4;
    if (fm.horizontalAdvance(text) <= width)
        return text;
    while (!text.isEmpty() && fm.horizontalAdvance(text) > width)
        text.chop(1);
    return text;
}

void TMatrixForm::reportDamaged() {
    // The window still opens, without cells, so that the header can be seen
    // and the slot closed as usual.
    platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Damaged matrix file: ") + filePath_ +
                                                            QStringLiteral("\r\rIts cells cannot be shown."));
}

void TMatrixForm::reportOutOfMemory() {
    platform::ui().messageBox(platform::MsgKind::Error,
                              QStringLiteral("Not enough memory to open ") + filePath_);
}

void TMatrixForm::reportUnreadable() {
    if (corrupt_)
        return;
    // Set before the message box: the box runs its own event loop, and a repaint meanwhile would
    // come back here through DisplayText. It also lets the window close without the questions
    // about saving.
    corrupt_ = true;
    platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not access ") +
                                                            (localCopy_ ? localCopyPath_ : filePath_));
    // The call can come from the middle of painting, so closing waits until control is back in the
    // event loop.
    QTimer::singleShot(0, this, [this] { close(); });
}

// ---- Editing ----------------------------------------------------------------

std::unique_ptr<MatrixCellInput> TMatrixForm::CellInput(bool withEditedTexts) {
    // The functions handed over call back into this window, so the result must not be used after
    // the window is gone.
    auto cells = std::make_unique<MatrixCellInput>(
        reader_, [this](std::int64_t column) { return CategoriesOf(column); }, numberFormat_,
        LocaleDecimalSeparator());
    if (withEditedTexts)
        cells->setEditedTexts([this](std::int64_t row, std::int64_t column, std::string& text) {
            const QString* edited = EditedText(row, column);
            if (!edited)
                return false;
            text = platform::toFileText(*edited);
            return true;
        });
    return cells;
}

// Null means that nothing was typed, while an empty text means that the cell was emptied; the two
// must not be mixed. The pointer holds only until edits_ changes.
const QString* TMatrixForm::EditedText(std::int64_t row, std::int64_t column) const {
    const auto it = edits_.constFind(cellKey(row, column));
    return it == edits_.constEnd() ? nullptr : &it.value();
}

// A second text for the same cell replaces the first. modified_ is left alone, so the caller has
// to set it when the change should count.
void TMatrixForm::SetEditedText(std::int64_t row, std::int64_t column, const QString& text) {
    edits_.insert(cellKey(row, column), text);
}

void TMatrixForm::ClearEdits() {
    edits_.clear();
    editText_.clear();
    previousEditText_.clear();
    editStarted_ = false;
}

void TMatrixForm::StartEditGrid() {
    SetupRowCol();
    // Has to follow SetupRowCol, which freezes the header rows and the name column again.
    grid_->setFrozen(0, 0);
    grid_->setTabKeyNavigation(true);
    const QFontMetrics fm(MatrixScreenFont());
    if (slot_ && slot_->defaultRowHeight < fm.height() + 2) {
        slot_->defaultRowHeight = fm.height() + 2;
        SetWidths();
    }
    if (model_->rowCount() > 4 && model_->columnCount() > 1) {
        movingBack_ = true;
        grid_->setCurrentIndex(model_->index(4, 1));
        // Editing starts in row 2 of the first data column, its variable type. The flag keeps
        // these moves from being handled as the user's own.
        grid_->setCurrentIndex(model_->index(2, 1));
        movingBack_ = false;
    }
    model_->refresh();
}

void TMatrixForm::EndEditGrid() {
    if (QWidget* editor = grid_->indexWidget(grid_->currentIndex()))
        editor->hide();
    // Leaving the cell can commit the text of an open editor, so the typed texts are cleared after
    // this and not before. SetupRowCol comes last, and its headings return only if the slot's
    // editing mark is already off.
    grid_->setCurrentIndex(QModelIndex());
    ClearEdits();
    SetupRowCol();
}

void TMatrixForm::GoToCell(int row, int column) {
    // A cell outside the grid is ignored and the current one stays.
    if (row < 0 || column < 0 || row >= model_->rowCount() || column >= model_->columnCount())
        return;
    const QModelIndex target = model_->index(row, column);
    grid_->setCurrentIndex(target);
    grid_->scrollTo(target);
    grid_->viewport()->update();
}

// Carries the slot's counts and entity names into the four cells at the top left as typed texts.
// Cells that already show the right text are left out, so an unchanged slot does not mark the
// matrix as modified.
bool TMatrixForm::SetParameters() {
    if (!slot_)
        return false;
    const struct {
        int row, column;
        QString text;
    } cells[] = {
        {0, 0, countText(slot_->dataRows)},
        {1, 0, countText(slot_->dataColumns)},
        {0, 1, platform::fromFileText(slot_->rowEntity)},
        {1, 1, platform::fromFileText(slot_->columnEntity)},
    };
    bool changed = false;
    for (const auto& c : cells) {
        GetCell(c.column, c.row);
        if (platform::fromFileText(cellBuffer_) != c.text) {
            SetEditedText(c.row, c.column, c.text);
            changed = true;
        }
    }
    if (changed) {
        modified_ = true;
        // More declared rows or columns than the grid holds: room for them.
        const std::int64_t rows = std::max<std::int64_t>(fileRows_, std::int64_t{slot_->dataRows} + 4);
        const std::int64_t columns =
            std::max<std::int64_t>(fileColumns_, std::int64_t{slot_->dataColumns} + 1);
        // The size follows the declared counts but does not fall below the file's: a file of 34
        // grid rows with 40 data rows declared gives 44, with 20 declared it stays at 34.
        if (rows != model_->rowCount() || columns != model_->columnCount())
            model_->setSize(static_cast<int>(std::min<std::int64_t>(rows, INT32_MAX)),
                            static_cast<int>(std::min<std::int64_t>(columns, INT32_MAX)));
        model_->refresh();
    }
    return changed;
}

QString TMatrixForm::StringGrid1GetEditText(std::int64_t row, std::int64_t column) {
    const QString text = GetCell(column, row) ? platform::fromFileText(cellBuffer_) : QString();
    // Two texts are remembered: the one this cell starts with, for Ctrl+Z, and the one the cell
    // edited before started with. On the first edit both are the same.
    previousEditText_ = editStarted_ ? editText_ : text;
    editText_ = text;
    editStarted_ = true;
    return text;
}

// Decides whether a key may reach the cell editor; false swallows it. Tab, Enter and Escape pass
// without marking the matrix as modified, since they end the typing rather than change the text.
bool TMatrixForm::StringGrid1KeyPress(std::int64_t row, std::int64_t column, QChar key) {
    if (!Editing())
        return true;
    const char16_t k = key.unicode();
    if (k == u'\t' || k == u'\r' || k == u'\n' || k == 27)
        return true;
    if (row > 3 && column > 0) {
        GetCell(column, 2);
        if (qel::readerColumnType(cellBuffer_) == 'Q') {
            // A character beyond ASCII is replaced by 127 instead of being cut to its low byte:
            // U+0130 would otherwise arrive as 0x30, the digit 0.
            const char byte = k < 128 ? static_cast<char>(k) : '\x7f';
            if (!IsNumericKey(byte, decimal_)) {
                platform::ui().messageBox(
                    platform::MsgKind::Error,
                    QStringLiteral("Column is Quantitative variable type and will not accept text values."));
                return false;
            }
        }
    }
    modified_ = true;
    return true;
}

// Checks a text entered into a cell and returns false, after a message, when it must not be kept.
// The rule depends on the place: a number in a data cell that is not categorical, a known letter
// in the type row, and a reminder about length for names.
bool TMatrixForm::StringGrid1SelectCell(std::int64_t row, std::int64_t column, const QString& text) {
    if (!Editing())
        return true;
    if (row > 3 && column > 0) {
        GetCell(column, 2);
        if (qel::readerColumnType(cellBuffer_) != 'C') {
            // A typed value must be one every reader of the matrix takes;
            // a refusal names the cell as the window shows it.
            GetCell(column, 3);
            const std::string refusal =
                TypedCellRefusal(platform::toFileText(text), decimal_, row - 3, cellBuffer_);
            if (!refusal.empty()) {
                platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(refusal));
                return false;
            }
        }
    }
    if (row == 2 && column > 0) {
        const QString type = text.trimmed().toUpper();
        if (!type.isEmpty() && type != QLatin1String("Q") && type != QLatin1String("C") &&
            type != QLatin1String("M")) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Must be either a 'Q, C, or M' variable type"));
            return false;
        }
        // An emptied type, Q and M alike need a column without texts, so the data cells are
        // searched until the first text is found. Typed texts count here too, because IsText reads
        // through GetCell.
        if (type != QLatin1String("C")) {
            const std::int64_t rows = model_->rowCount();
            for (std::int64_t r = 4; r < rows; ++r)
                if (IsText(column, r)) {
                    platform::ui().messageBox(
                        platform::MsgKind::Error,
                        QStringLiteral(
                            "Column has text values and must be Categorical variable type.\r"
                            "If you want the column to be Quantitative variable type, change all data to "
                            "numerical first.\rYou can do that in one step by abandoning the edit and then "
                            "selecting Modify Data | Categorical to Quantitative."));
                    return false;
                }
        }
    }
    if ((row == 3 && column > 0) || (column == 0 && row > 3)) {
        static bool told = false;
        // The length is taken in the file's encoding. The reminder comes once in a run of the
        // program, for all windows together, and does not refuse the name.
        if (!told && platform::toFileText(text.trimmed()).size() > 12) {
            told = true;
            platform::ui().messageBox(
                platform::MsgKind::Information,
                QStringLiteral(
                    "Only the first 12 characters of Row and Column names are used and must be unique."));
        }
    }
    modified_ = true;
    return true;
}

// True means that the cell is one of the four at the top left and the caller must move away from
// it, whether or not the user changed anything in the host's window.
bool TMatrixForm::EnterParameterCell(std::int64_t row, std::int64_t column) {
    if (!Editing() || row > 1 || column > 1)
        return false;
    if (MatrixHost() && MatrixHost()->matrixParameters(SlotIndex()))
        SetParameters();
    return true;
}

// ---- Popup menu -------------------------------------------------------------

void TMatrixForm::FormatPopupMenuPopup() {
    popupCommands_.refresh(popup_);
}

void TMatrixForm::FormatPopupMenuClick(int tag) {
    MatrixWindowHost* host = MatrixHost();
    const int slot = SlotIndex();
    // Changes the records of the slots from Main to Traits, open or not, so that a matrix opened
    // later starts with the same sizes; a slot without a matrix window has nothing to redraw.
    auto forMatrixSlots = [this](auto&& apply) {
        for (int s = MainSlot; s <= TraitsSlot; ++s) {
            TChildParams& p = slotTable_.record(s);
            apply(p);
            if (auto* form = dynamic_cast<TMatrixForm*>(p.window))
                form->SetWidths();
        }
    };
    switch (tag) {
    case 0:
        if (host)
            host->saveMatrixAs(slot);
        break;
    case 1:
        if (host)
            host->chooseMatrixFonts();
        break;
    case 2:
        if (host)
            host->chooseNumberFormat();
        break;
    case 3:
        numberFormat_ = CellNumberFormatting{};
        RefreshMatrixWindows(slotTable_);
        if (host)
            host->projectModified();
        break;
    case 4:
        forMatrixSlots([](TChildParams& p) { p.defaultRowHeight = 20; });
        break;
    case 5:
        forMatrixSlots([](TChildParams& p) { p.defaultColWidth = 105; });
        break;
    case 6:
        forMatrixSlots([](TChildParams& p) {
            p.defaultRowHeight = 20;
            p.defaultColWidth = 105;
        });
        break;
    case 7:
        if (host)
            host->goToCell();
        break;
    case 8:
        ShowCellHeadings() = !ShowCellHeadings();
        RefreshMatrixWindows(slotTable_);
        break;
    case 9:
        if (host)
            host->repairMatrix(slot);
        break;
    default:
        break;
    }
}

void TMatrixForm::contextMenuEvent(QContextMenuEvent* event) {
    // Not while the main or the second matrix is being edited.
    if (slotTable_.record(MainSlot).editing || slotTable_.record(SecondSlot).editing)
        return;
    // Some of the host's commands, such as goToCell, are called without a slot, so the window
    // under the mouse is made the current one first.
    if (slot_)
        slotTable_.current = slot_;
    // Brings the check mark and the enabled state up to date before the menu appears.
    FormatPopupMenuPopup();
    popup_->popup(event->globalPos());
}

void TMatrixForm::onSectionResized(int logical, int, int newSize, bool horizontal) {
    if (resizing_ || !slot_ || Editing())
        return;
    const QFontMetrics fm(MatrixScreenFont());
    // Dragging one border sets the size for the whole grid, and the changes made here raise the
    // same signal again; the flag stops them.
    resizing_ = true;
    if (horizontal && logical > 0) {
        const int lo = fm.horizontalAdvance(QStringLiteral("X")) + 5;
        // A column is at most a third of the window's width: 300 pixels in a window of 900. The
        // upper bound is never below the lower one, because std::clamp is undefined otherwise, as
        // it would be in a very narrow window.
        const int hi = std::max(lo, width() / 3);
        slot_->defaultColWidth = std::clamp(newSize, lo, hi);
        grid_->horizontalHeader()->setDefaultSectionSize(slot_->defaultColWidth);
        grid_->horizontalHeader()->resizeSection(logical, slot_->defaultColWidth);
        grid_->syncFrozen();
    } else if (!horizontal) {
        const int lo = fm.height() + 4;
        // A row is at most a sixth of the window's height, 100 pixels at 600, with the same care
        // for the order of the bounds.
        const int hi = std::max(lo, height() / 6);
        slot_->defaultRowHeight = std::clamp(newSize, lo, hi);
        grid_->verticalHeader()->setDefaultSectionSize(slot_->defaultRowHeight);
        grid_->verticalHeader()->resizeSection(logical, slot_->defaultRowHeight);
        grid_->syncFrozen();
    }
    resizing_ = false;
    if (MatrixHost())
        MatrixHost()->editMenuUpdate();
}

bool TMatrixForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched == grid_ && MatrixHost())
        MatrixHost()->editMenuUpdate();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The filter serves both the grid and its cell editors. The property set by the delegate tells
    // an editor apart and says which cell it belongs to.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->property("matrixRow").isValid()) {
        const int row = edit->property("matrixRow").toInt();
        const int column = edit->property("matrixColumn").toInt();
        // Goes back to the text the cell had when its editing began, not just one step.
        if (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier)) {
            edit->setText(editText_);
            return true;
        }
        const QString text = key->text();
        // A quantitative cell holds no thousands separators: '.' and ','
        // both type the desktop's decimal mark.
        if (text.size() == 1 && (text[0] == QLatin1Char('.') || text[0] == QLatin1Char(',')) &&
            text[0] != QLatin1Char(decimal_) && Editing() && row > 3 && column > 0) {
            // Inserted here and not sent on as a key: with a comma as the mark, typing 1.5 gives
            // 1,5. Other column types keep the character as typed.
            GetCell(column, 2);
            if (qel::readerColumnType(cellBuffer_) == 'Q') {
                edit->insert(QString(QLatin1Char(decimal_)));
                modified_ = true;
                return true;
            }
        }
        if (!text.isEmpty() && !StringGrid1KeyPress(row, column, text.at(0)))
            return true;
        return false;
    }
    if (watched == grid_) {
        const QModelIndex current = grid_->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            // Enter moves one row down in the same column. In the last row the cell stays, but the
            // key is still used up.
            if (current.row() + 1 < model_->rowCount())
                grid_->setCurrentIndex(model_->index(current.row() + 1, current.column()));
            return true;
        }
        if (key->key() == Qt::Key_Home && (key->modifiers() & Qt::ControlModifier)) {
            // Goes to the first data cell instead of the view's own target, the top left corner,
            // which holds a parameter and would open the host's window during an edit.
            if (model_->rowCount() > 4 && model_->columnCount() > 1)
                grid_->setCurrentIndex(model_->index(4, 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Closing ------------------------------------------------------------------

bool TMatrixForm::FormCloseQuery() {
    // Once closing has begun the questions are not put a second time.
    if (closing_)
        return true;
    // A matrix that cannot be read has nothing to save, so it closes without questions. Otherwise
    // the open edit is settled before the question about modifications.
    if (slot_ && !corrupt_) {
        const int slot = slot_->slotNumber;
        if (slot_->editing && MatrixHost() && !MatrixHost()->editedCheck(slot))
            return false;
        if (MatrixHost() && !MatrixHost()->modifiedCheck(slot))
            return false;
    }
    if (slot_ && !temporaryWindow_) {
        // A maximized or minimized window does not have the size the user gave it, so the values
        // stored earlier are kept.
        if (!isMaximized() && !isMinimized()) {
            slot_->width = width();
            slot_->height = height();
            slot_->top = y();
            slot_->left = x();
        }
        slotTable_.freeErrors(slot_->slotNumber);
        slot_->rowNames.clear();
        slot_->columnNames.clear();
        slot_->columnTypes.clear();
    }
    // Only after the questions: a save made in answer to them takes the cells nobody typed into
    // from this copy.
    DeleteLocal();
    FreeMatrixCVarLists();
    return true;
}

void TMatrixForm::FormClose() {
    closing_ = true;
    reader_.close();
    if (slot_ && !temporaryWindow_) {
        const int slot = slot_->slotNumber;
        // The slot is released before the host is told, so the host finds it without a window. The
        // path is reduced to its folder, and the file name is emptied.
        if (slot_->window == this)
            slot_->window = nullptr;
        slot_->path = ExtractFilePath(slot_->path);
        slot_->fileName.clear();
        if (MatrixHost())
            MatrixHost()->matrixWindowClosed(slot);
    }
    // Deleted later because closeEvent, which calls this, is still running on the object.
    deleteLater();
}

void TMatrixForm::closeEvent(QCloseEvent* event) {
    // A further close event can arrive before the deferred deletion; it is accepted without
    // repeating the work.
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

} // namespace tavrel::app

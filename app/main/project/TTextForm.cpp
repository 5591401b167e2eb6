/*
 * Shows the text files of the slots in one window with two read-only halves: the Column slot goes
 * into half 1, any other slot into half 0. PositionWindow binds the table's current slot and its
 * path to a half and has to come before SetupWindow, which reads that path and lays the halves
 * out. A large results file is read in blocks with a progress gauge and may be cut short. Slot and
 * window point at each other, so closing or destroying the window clears the slot's pointer.
 * Saving, questions and fonts go through the callbacks in services_, most of which may be unset.
 */
#include "main/project/TTextForm.h"

#include "main/runner/GaugeLoader.h"
#include "main/project/ResultSearch.h"
#include "base/Messages.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>

namespace app = tavrel::app;

namespace {

// File text for the view: CR LF and lone CR become line breaks. `pendingCr`
// carries a CR that ended the previous block.
QString viewText(const QByteArray& bytes, bool& pendingCr) {
    // A CR is held back until the next character shows whether an LF belongs to it: "a\r\nb\rc"
    // becomes "a\nb\nc". Since the flag outlives the call, a CR LF split between two blocks still
    // gives one break. When the last block leaves the flag set, the caller has to add the final
    // break.
    std::string out;
    out.reserve(static_cast<std::size_t>(bytes.size()));
    for (char c : bytes) {
        if (pendingCr) {
            pendingCr = false;
            out += '\n';
            if (c == '\n')
                continue;
        }
        if (c == '\r')
            pendingCr = true;
        else
            out += c;
    }
    return platform::fromFileText(out);
}

// Counts 1,024,000 bytes as one MB, the unit in which the two limits below are round: 51,200,000
// gives " 50 MB" and 204,800,000 gives "200 MB". Fractions are cut off.
QString textMegabytes(qint64 bytes) {
    return (QString::number(bytes / 1000 / 1024) + QStringLiteral(" MB")).rightJustified(6, QLatin1Char(' '));
}

} // namespace

// From this size on SetupWindow reads a results file in blocks through LoadFile. It returns a
// reference, so the limit can be changed while the program runs.
qint64& TTextForm::StreamBytes() {
    static qint64 bytes = 51'200'000;
    return bytes;
}

// The most that LoadFile reads of one file. The message in showTruncationInfo states it as fixed
// text, "200 MB", and does not follow a change made here.
qint64& TTextForm::MaxReadBytes() {
    static qint64 bytes = 204'800'000;
    return bytes;
}

// 1 puts the halves side by side; any other value puts them one above the other.
int& TTextForm::SplitDirection() {
    static int direction = 1;
    return direction;
}

TTextForm::TTextForm(tavrel::app::SlotTable& table, QWidget* parent) : QWidget(parent), slotTable_(table) {
    for (QPlainTextEdit*& edit : edits_) {
        edit = new QPlainTextEdit(this);
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->document()->setDocumentMargin(4);
        // The window's own menu is opened from eventFilter on a right press, so the edit's
        // standard one is turned off.
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->hide();
    }
    // Both objects need the filter: mouse presses arrive at the viewport, focus and key events at
    // the edit itself. It goes in once both halves exist, because eventFilter looks at both.
    for (QPlainTextEdit* edit : edits_) {
        edit->installEventFilter(this);
        edit->viewport()->installEventFilter(this);
    }
    popup_ = new QMenu(this);
}

// The slots outlive this window and hold a plain pointer to it. A slot that another window has
// taken over since is left alone.
TTextForm::~TTextForm() {
    for (app::TChildParams* slot : slots_)
        if (slot && slot->window == this)
            slot->window = nullptr;
}

// Half 0 is the one to ask, as PositionWindow puts the Result slot there.
bool TTextForm::isResultWindow() const {
    return slots_[0] && slots_[0]->slotNumber == app::ResultSlot;
}

void TTextForm::PositionWindow() {
    app::TChildParams* slot = slotTable_.current;
    if (!slot)
        return;
    // Column has a half of its own so that a Row file and a Column file can share one window.
    const int index = slot->slotNumber == app::ColumnSlot ? 1 : 0;
    slots_[index] = slot;
    slot->window = this;
    paths_[index] = QString::fromStdString(slot->path);
    // A window already shown in the main window keeps the place it has: it
    // is its frame that is placed, and moving this widget within the frame
    // would push the text into a corner of it.
    if (slot->width > 0 && slot->height > 0 && placedWidget() == this)
        setGeometry(slot->left, slot->top, slot->width, slot->height);
    SetCaption();
}

// The frame of the main window's document area when this widget sits in one, otherwise the widget
// itself. PositionWindow and FormCloseQuery both use it, so the place stored on closing is that of
// the widget that is moved.
QWidget* TTextForm::placedWidget() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return this;
}

void TTextForm::SetCaption() {
    auto nameOf = [this](int index) { return QFileInfo(paths_[index]).fileName(); };
    QString caption;
    if (isResultWindow()) {
        // The file whose text is shown: after a run the fresh RESULT.TXT,
        // while the slot keeps the results file it last went to.
        caption = QString::fromStdString(slots_[0]->name) + QStringLiteral(" - ") +
                  (paths_[0].isEmpty() ? QString::fromStdString(slots_[0]->fileName) : nameOf(0));
        if (TextChanged(0))
            caption += QStringLiteral(" - Modified");
    } else {
        caption = QStringLiteral("Graph");
        // While the window is not yet shown its halves count as invisible too, so the path decides
        // then. Once it is shown, a hidden half is left out of the caption.
        if (edits_[0]->isVisible() || (!paths_[0].isEmpty() && !isVisible()))
            caption += QStringLiteral(" - Rows: ") + nameOf(0);
        if (edits_[1]->isVisible() || (!paths_[1].isEmpty() && !isVisible()))
            caption += QStringLiteral(" - Columns: ") + nameOf(1);
    }
    setWindowTitle(caption);
}

// The modified mark is put back after the font change, because TextChanged and the caption read it
// as a change of the text.
void TTextForm::SetFont(const QFont& font) {
    for (QPlainTextEdit* edit : edits_) {
        const bool changed = edit->document()->isModified();
        edit->setFont(font);
        edit->document()->setModified(changed);
    }
}

// Returns false, with the old view untouched, when the file cannot be opened. PositionWindow must
// have set the path of this half first.
bool TTextForm::SetupWindow(int index) {
    QPlainTextEdit* edit = half(index);
    QFile file(paths_[index]);
    if (!file.open(QIODevice::ReadOnly)) {
        app::FileAccessError(paths_[index]);
        return false;
    }
    const qint64 size = file.size();
    // Cleared on each load, so that a file read whole loses the mark of an earlier cut; LoadFile
    // sets it again when needed.
    truncated_[index] = false;
    edit->setProperty(ResultSearch::CutShortProperty, false);
    // Only the Result slot is read in blocks and can be cut short; files of the other slots are
    // read whole at any size.
    if (slots_[index] && slots_[index]->slotNumber == app::ResultSlot && size >= StreamBytes()) {
        file.close();
        LoadFile(index);
    } else {
        bool pendingCr = false;
        QString text = viewText(file.readAll(), pendingCr);
        // The file ended in a CR, whose line break is still owed.
        if (pendingCr)
            text += QLatin1Char('\n');
        edit->document()->setUndoRedoEnabled(false);
        edit->setPlainText(text);
        edit->document()->setUndoRedoEnabled(true);
    }
    edits_[0]->document()->setModified(false);
    // FormResize does nothing before this is set, so resize events that come before the first load
    // are ignored.
    laidOut_ = true;
    FormResize();
    return true;
}

// Reads up to MaxReadBytes into the half and returns the number of bytes read, 0 when the file
// cannot be opened.
qint64 TTextForm::LoadFile(int index) {
    QPlainTextEdit* edit = half(index);
    const QString name = QFileInfo(paths_[index]).fileName();
    // True only when this call brought the gauge up. A gauge that was already loaded belongs to
    // the caller and is left standing.
    const bool gaugeHere = gauge_ && !gauge_->isLoaded() && gauge_->LoadGauge();
    if (gauge_ && gauge_->isLoaded())
        gauge_->update(QStringLiteral("Reading ") + name);

    QFile file(paths_[index]);
    qint64 read = 0;
    qint64 size = 0;
    if (file.open(QIODevice::ReadOnly)) {
        size = file.size();
        const qint64 limit = MaxReadBytes();
        // Bytes per thousandth of the work, measured against the limit when the file is larger.
        // For 102,400,000 bytes the step is 102,400, so the first block of 1,048,576 bytes shows
        // 10. Below 1,000 bytes the step is 0 and the gauge goes straight to 1000.
        const qint64 step = size > limit ? limit / 1000 : size / 1000;
        edit->clear();
        // Undo would keep a second copy of the whole text.
        edit->document()->setUndoRedoEnabled(false);
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        bool pendingCr = false;
        // 1 MiB at the usual limit. A limit lowered to 6,400 gives blocks of 100 bytes, so the
        // reading still goes in steps, and the floor of 1 keeps it moving.
        const qint64 blockBytes = std::max<qint64>(1, std::min<qint64>(1 << 20, limit / 64));
        while (read < limit) {
            // The last block is shortened so that the total does not pass the limit.
            const QByteArray block = file.read(std::min(blockBytes, limit - read));
            if (block.isEmpty())
                break;
            read += block.size();
            cursor.insertText(viewText(block, pendingCr));
            const int permille = step < 1 ? 1000 : static_cast<int>(std::min<qint64>(1000, read / step));
            // A false answer from the gauge stops the reading. What was read stays in the view and
            // counts as cut short below if the file had more.
            if (gauge_ && gauge_->isLoaded() && !gauge_->gauge(permille))
                break;
        }
        if (pendingCr)
            cursor.insertText(QStringLiteral("\n"));
        // The inserts went in at the end of the text; a new cursor stands at its start, so the
        // view opens at the top.
        QTextCursor start(edit->document());
        edit->setTextCursor(start);
    }
    if (read < size) {
        // Only part of the file is in the view: saving the view would
        // truncate the file, and edits would be lost on the next load.
        truncated_[index] = true;
        edit->setProperty(ResultSearch::CutShortProperty, true);
        // Taken down before the message box, which waits for the user. The isLoaded test below
        // keeps it from being unloaded twice.
        if (gaugeHere)
            gauge_->UnloadGauge();
        showTruncationInfo(index, size, read);
    }
    if (gaugeHere && gauge_->isLoaded())
        gauge_->UnloadGauge();
    return read;
}

// A file of 307,200,000 bytes is reported as 300 MB. The bytes read can be below the maximum when
// the gauge stopped the reading.
void TTextForm::showTruncationInfo(int index, qint64 size, qint64 read) {
    const QString text = QFileInfo(paths_[index]).fileName() + QStringLiteral("\rFile size: \t") +
                         textMegabytes(size) + QStringLiteral("\rMaximum size: \t200 MB\rBytes read: \t") +
                         textMegabytes(read);
    platform::ui().messageBox(platform::MsgKind::Information, text);
}

bool TTextForm::TextChanged(int index) const {
    return half(index)->document()->isModified();
}

// Lays out the halves by the files they have and by the choice: 0 shows the first alone, 1 the
// second alone, anything else both. The choice matters only when both have a file; with one file,
// that half fills the window, and with none both are shown empty.
void TTextForm::FormResize() {
    if (!laidOut_)
        return;
    const bool first = !paths_[0].isEmpty();
    const bool second = !paths_[1].isEmpty();
    const int choice = services_.graphFilesChoice ? services_.graphFilesChoice() : 2;
    const bool rowOnly = choice == 0;
    const bool columnOnly = choice == 1;
    const QRect area = rect();
    if (!first || (second && !rowOnly)) {
        if (second && (!first || columnOnly)) {
            edits_[0]->hide();
            edits_[1]->setGeometry(area);
            edits_[1]->show();
        } else {
            if (SplitDirection() == 1) {
                const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
                // The first half gets half a scroll bar more: a width of 800 with a bar of 16
                // gives 408 and 392. The second takes the remainder, so no pixel is lost on odd
                // sizes.
                const int w1 = (area.width() + scroll) / 2;
                edits_[0]->setGeometry(area.left(), area.top(), w1, area.height());
                edits_[1]->setGeometry(area.left() + w1, area.top(), area.width() - w1, area.height());
            } else {
                const int h1 = area.height() / 2;
                edits_[0]->setGeometry(area.left(), area.top(), area.width(), h1);
                edits_[1]->setGeometry(area.left(), area.top() + h1, area.width(), area.height() - h1);
            }
            edits_[0]->show();
            edits_[1]->show();
        }
    } else {
        edits_[1]->hide();
        edits_[0]->setGeometry(area);
        edits_[0]->show();
    }
    // Comes last because the caption names the halves that are visible.
    SetCaption();
}

void TTextForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// Asks for each bound slot whether it may be closed and stops at the first refusal. An unset
// modifiedOk counts as consent. endQuestions is told the outcome in either case, so it pairs with
// beginQuestions.
bool TTextForm::FormCloseQuery() {
    if (services_.beginQuestions)
        services_.beginQuestions();
    bool ok = true;
    for (app::TChildParams* slot : slots_) {
        if (!slot)
            continue;
        if (services_.modifiedOk && !services_.modifiedOk(slot->slotNumber)) {
            ok = false;
            break;
        }
        const QWidget* frame = placedWidget();
        // A maximized frame is not recorded, so the slot keeps the last normal size and place.
        if (!frame->isMaximized()) {
            slot->width = frame->width();
            slot->height = frame->height();
            slot->top = frame->y();
            slot->left = frame->x();
        }
    }
    if (services_.endQuestions)
        services_.endQuestions(ok);
    return ok;
}

// Unbinds both halves and leaves the slots with a folder but no file. It does not ask about
// changes, so FormCloseQuery has to come first.
void TTextForm::FormClose() {
    for (int index = 0; index < 2; ++index) {
        app::TChildParams* slot = slots_[index];
        if (!slot)
            continue;
        if (slot->window == this)
            slot->window = nullptr;
        slot->path = app::ExtractFilePath(slot->path);
        slot->fileName.clear();
        half(index)->clear();
        paths_[index].clear();
        slots_[index] = nullptr;
    }
    // Called after both halves are unbound, so the listener sees the final state.
    if (services_.slotsChanged)
        services_.slotsChanged();
}

void TTextForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // Deletion waits for the event loop, because this object is still handling its own event. The
    // destructor then finds no slots left to clear.
    deleteLater();
}

// The half that has the focus wins, then the second if it alone is visible, then the one that last
// had the focus, which serves while a menu or another window holds it.
int TTextForm::focusedHalf() const {
    if (edits_[1]->hasFocus())
        return 1;
    if (edits_[0]->hasFocus())
        return 0;
    if (!edits_[0]->isVisible() && edits_[1]->isVisible())
        return 1;
    return lastFocus_;
}

// An empty selection leaves the clipboard as it is.
void TTextForm::CopySelection() {
    const QString text = half(focusedHalf())->textCursor().selectedText();
    if (text.isEmpty())
        return;
    // Paragraph separators of the selection become CR LF line ends.
    QString copy = text;
    copy.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    platform::ui().setClipboardText(copy);
}

void TTextForm::SelectAll() {
    half(focusedHalf())->selectAll();
}

// The number handed to saveAs: 3 for the Row slot, 4 for Column, and for the others 6 when the
// slot is modified, else 5. A half without a slot gives 5.
int TTextForm::SaveAsTag(int index) const {
    const app::TChildParams* slot = slots_[index];
    if (!slot)
        return 5;
    if (slot->slotNumber == app::RowSlot)
        return 3;
    if (slot->slotNumber == app::ColumnSlot)
        return 4;
    return slot->modified ? 6 : 5;
}

// The first half's mode decides for both, so they stay in step and the tick in the menu holds for
// either.
void TTextForm::WordWrapClick() {
    const bool wrap = edits_[0]->lineWrapMode() == QPlainTextEdit::NoWrap;
    for (QPlainTextEdit* edit : edits_)
        edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TTextForm::popupMenu(int index, const QPoint& globalPos) {
    // The clicked half's slot becomes the current one before the menu opens, and it stays so even
    // if the menu is dismissed.
    if (slots_[index])
        slotTable_.current = slots_[index];
    popup_->clear();
    QAction* save = popup_->addAction(QStringLiteral("&Save As"));
    QAction* append = popup_->addAction(QStringLiteral("&Append"));
    popup_->addSeparator();
    QAction* font = popup_->addAction(QStringLiteral("&Font"));
    QAction* wrap = popup_->addAction(QStringLiteral("&Word Wrap"));
    wrap->setCheckable(true);
    wrap->setChecked(edits_[0]->lineWrapMode() != QPlainTextEdit::NoWrap);
    append->setVisible(isResultWindow());
    append->setEnabled(isResultWindow() && slots_[0]->modified);
    // Waits for the choice and returns null when the menu is dismissed, which matches none of the
    // actions below.
    QAction* chosen = popup_->exec(globalPos);
    if (chosen == save && services_.saveAs)
        services_.saveAs(SaveAsTag(index));
    else if (chosen == append && services_.appendResults)
        services_.appendResults();
    else if (chosen == font && services_.fontDialog)
        services_.fontDialog();
    else if (chosen == wrap)
        WordWrapClick();
}

// Watches both halves and their viewports. Apart from the right press, events are noted and passed
// on, so the edits work as usual.
bool TTextForm::eventFilter(QObject* watched, QEvent* event) {
    for (int index = 0; index < 2; ++index) {
        QPlainTextEdit* edit = half(index);
        if (!edit || (watched != edit && watched != edit->viewport()))
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Remembered for focusedHalf, which needs it once neither half has the focus.
            lastFocus_ = index;
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                popupMenu(index, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                // Swallowed, so the edit does not handle the press itself.
                return true;
            }
            break;
        // The "Modified" part of the results caption depends on the document's state, so it is
        // refreshed after each key.
        case QEvent::KeyRelease:
            if (isResultWindow())
                SetCaption();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

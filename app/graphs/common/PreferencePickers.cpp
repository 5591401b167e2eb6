/*
 * Keeps a value for each button and sample pair and shares three pop-ups among those entries. A
 * click runs open(), which first ends a pop-up still showing, then notes the entry in open_, shows
 * the pop-up beside its button and puts an event filter on the application. The pop-ups report
 * through onPicked to picked(), which clamps and stores the value, redraws the sample and calls
 * changed. Samples are drawn from the callbacks the dialog installs, so a change behind a callback
 * shows after redraw().
 */
#include "graphs/common/PreferencePickers.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/SymbolPickerGrid.h"
#include "graphs/common/WeightPickerList.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace graphs {

namespace {

// Symbol and Size share the default, a square of 44 by 44 that leaves room for the larger symbols.
QSize sampleSize(PreferencePickers::Kind kind) {
    switch (kind) {
    case PreferencePickers::Kind::Weight:
        return {40, 16};
    case PreferencePickers::Kind::Color:
        return {30, 18};
    default:
        return {44, 44};
    }
}

// Brings a value into the range of its kind, so the code that draws or unpacks it need not check
// again.
int clampValue(PreferencePickers::Kind kind, int v) {
    switch (kind) {
    case PreferencePickers::Kind::Weight:
        return std::clamp(v, 1, 9);
    case PreferencePickers::Kind::Color:
        return std::clamp(v, 0, kCategoryCount - 1);
    case PreferencePickers::Kind::Size:
        return std::clamp(v, 0, 17);
    // A symbol packs its shape and size as shape * 32 + size, so the largest code is 31 * 32 + 17
    // = 1009. A bad code keeps its shape, where that can be clamped, and falls back to size 0: 50
    // is shape 1 with size 18, which is too large, and becomes 32; 2000 becomes 31 * 32 = 992.
    case PreferencePickers::Kind::Symbol:
        // A shape 0..31 and a size 0..17; anything else is not in the grid.
        return v < 0 || v > 31 * 32 + 17 || v % 32 > 17 ? std::clamp(v / 32, 0, 31) * 32 : v;
    }
    return v;
}

} // namespace

// The dialog is the QObject parent and so deletes this object. The tables are held by reference
// and must outlive it.
PreferencePickers::PreferencePickers(const ColorTables& tables, QDialog* dialog)
    : QObject(dialog), tables_(tables), dialog_(dialog) {
    weights_ = new WeightPickerList(dialog);
    weights_->onPicked = [this](int w) { picked(w); };
    colours_ = new OrderPickerGrid(dialog);
    colours_->setObjectName(QStringLiteral("ColorsDrawGrid"));
    colours_->setMode(OrderPickerGrid::Mode::Colors);
    // The grid asks colorOf() for its cells, so it follows the same shading and background as the
    // samples.
    colours_->cellColor = [this](int cell) { return colorOf(cell); };
    colours_->onPicked = [this](int cell) { picked(cell); };
    symbols_ = new SymbolPickerGrid(dialog);
    symbols_->onPicked = [this](int v) { picked(v); };
}

PreferencePickers::~PreferencePickers() {
    // The filter may still be installed if the dialog goes while a pop-up shows; removing one that
    // is not installed does nothing.
    qApp->removeEventFilter(this);
}

// A layout not yet set on a widget has no parent widget, and the dialog then owns the button and
// the sample.
int PreferencePickers::add(Kind kind, const QString& caption, QGridLayout* layout, int row, int column) {
    QWidget* parent = layout->parentWidget() ? layout->parentWidget() : dialog_;
    Entry e;
    e.kind = kind;
    e.button = new QPushButton(caption, parent);
    e.sample = new QLabel(parent);
    e.sample->setFixedSize(sampleSize(kind));
    // The lowest value of the kind: 1 for a weight, 0 for the others.
    e.value = clampValue(kind, kind == Kind::Weight ? 1 : 0);
    layout->addWidget(e.button, row, column);
    layout->addWidget(e.sample, row, column + 1);
    const int index = static_cast<int>(entries_.size());
    // The index is captured, not a pointer to the entry, because a later add() can make the vector
    // move its entries. For the same reason a reference from entry() must not be kept across
    // add().
    QObject::connect(e.button, &QPushButton::clicked, this, [this, index] { open(index); });
    entries_.push_back(std::move(e));
    // The entry's own callbacks are not set yet, so this first sample uses the defaults; redraw()
    // is needed once they are.
    drawSample(entries_.back());
    return index;
}

// The index must be one that add() returned, as entry() does not check it.
void PreferencePickers::setValue(int index, int value) {
    Entry& e = entry(index);
    e.value = clampValue(e.kind, value);
    drawSample(e);
}

TColor PreferencePickers::colorOf(int index) const {
    // An index outside the range takes the nearest end, so -1 gives colour 0.
    const int k = std::clamp(index, 0, kCategoryCount - 1);
    // An unset oneColour counts as off, and below an unset background counts as 0.
    if (oneColour && oneColour())
        return tables_.shade[static_cast<std::size_t>(k)];
    return colorOfIndex(tables_, k, checkedBackground(background ? background() : 0));
}

void PreferencePickers::redraw() {
    for (const Entry& e : entries_)
        drawSample(e);
    colours_->update();
}

void PreferencePickers::drawSample(const Entry& e) const {
    const QSize size = e.sample->size();
    if (e.kind == Kind::Weight) {
        e.sample->setPixmap(
            WeightPickerList::Sample(e.value, size, e.sample->palette().color(QPalette::Button)));
        return;
    }
    QPixmap pixmap(size);
    if (e.kind == Kind::Color) {
        // An unset showGround means the colour itself is shown.
        const bool ground = e.showGround && e.showGround();
        pixmap.fill(toQColor(
            ground ? backgroundColor(tables_, checkedBackground(background ? background() : 0), false)
                   : colorOf(e.value)));
        e.sample->setPixmap(pixmap);
        return;
    }
    // Symbols on the chosen ground in a frame of its foreground colour.
    const int bg = checkedBackground(background ? background() : 0);
    pixmap.fill(toQColor(backgroundColor(tables_, bg, false)));
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&pixmap);
        GdiCanvas canvas(p);
        canvas.setPen(foregroundColor(tables_, bg));
        // With a clear brush the rectangle draws just the frame and leaves the ground filled
        // above.
        canvas.setBrushClear();
        canvas.rectangle(0, 0, size.width(), size.height());
        const TColor colour =
            e.colorIndex ? colorOf(e.colorIndex()) : colorOfIndex(tables_, kCategoryCount - 1, bg);
        int shape = 0, symbolSize = 0;
        if (e.kind == Kind::Symbol) {
            // Undoes the packing: 100 gives shape 3 and size 4.
            shape = e.value / 32;
            symbolSize = e.value % 32;
        } else {
            shape = e.shape ? std::clamp(e.shape(), 0, 31) : 0;
            // An unset shownSize gives -1, which selects the entry's value; 0 is a size of its own
            // and is shown.
            const int shown = e.shownSize ? e.shownSize() : -1;
            symbolSize = shown >= 0 ? shown : e.value;
        }
        DrawPlotSymbol(canvas, QPoint(size.width() / 2, size.height() / 2), shape, symbolSize, colour);
    }
    e.sample->setPixmap(pixmap);
}

void PreferencePickers::open(int index) {
    // Has to come before open_ changes: a pop-up still showing delivers its pick during this call,
    // and picked() stores it in the entry that open_ names.
    hide();
    const Entry& e = entry(index);
    open_ = index;
    QPushButton* b = e.button;
    switch (e.kind) {
    case Kind::Weight:
        // Right of the button, one pixel below its top.
        weights_->popUp(b->mapTo(dialog_, QPoint(b->width() + 2, 1)), e.value);
        break;
    case Kind::Color:
        colours_->popUp(QRect(b->mapTo(dialog_, QPoint(0, 4)), QSize(b->width() + 5, b->height())), false,
                        e.value);
        break;
    case Kind::Symbol:
        // Positions are in dialog coordinates, as the pop-ups are its children. The 70 pixels
        // upwards may fall outside the dialog; the grid's popUp() moves it back in.
        symbols_->popUp(b->mapTo(dialog_, QPoint(b->width() + 5, -70)), SymbolPickerGrid::Mode::Symbols,
                        e.value);
        break;
    case Kind::Size:
        symbols_->popUp(b->mapTo(dialog_, QPoint(b->width() + 5, -b->height() / 2)),
                        SymbolPickerGrid::Mode::Sizes, e.value, e.shape ? e.shape() : 0);
        break;
    }
    // Presses anywhere else end the pop-up while it shows, and Enter in it
    // closes the dialog too.
    qApp->installEventFilter(this);
}

void PreferencePickers::hide() {
    qApp->removeEventFilter(this);
    for (QWidget* w :
         {static_cast<QWidget*>(weights_), static_cast<QWidget*>(colours_), static_cast<QWidget*>(symbols_)})
        if (w->isVisible()) {
            // Leaving the pop-up takes its pick.
            QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
            // Sent by hand because a press on a widget that takes no focus would cause no focus
            // change. sendEvent() returns after delivery, so the pick is taken before the pop-ups
            // are hidden below.
            QApplication::sendEvent(w, &leave);
        }
    weights_->hide();
    colours_->hide();
    symbols_->hide();
}

void PreferencePickers::picked(int value) {
    qApp->removeEventFilter(this);
    // With nothing open, a second report for the same pop-up, such as a focus-out after a pick, is
    // dropped.
    if (open_ < 0)
        return;
    Entry& e = entry(open_);
    // Reset before changed() runs, so a callback that leads back here finds nothing open.
    open_ = -1;
    const int v = clampValue(e.kind, value);
    // Picking the current value again does not count as a change.
    if (v == e.value) {
        drawSample(e);
        return;
    }
    e.value = v;
    drawSample(e);
    if (changed)
        changed();
}

// Returns false throughout, so the events still reach their targets: a press on another picker's
// button ends this pop-up and then opens the other.
bool PreferencePickers::eventFilter(QObject* watched, QEvent* event) {
    const bool picker = watched == weights_ || watched == colours_ || watched == symbols_;
    if (picker && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The filter sees the key before the pop-up does. Queuing accept() lets the pop-up take
        // its pick first, so the dialog closes with the new value.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            QMetaObject::invokeMethod(
                dialog_, [d = dialog_] { d->accept(); }, Qt::QueuedConnection);
        return false;
    }
    // An application filter also sees presses sent to window objects that are not widgets, for
    // which the cast below would be invalid.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A press on a table cell goes to the table's viewport, a child, so descendants count as
        // inside too.
        const bool inside = weights_->isAncestorOf(w) || colours_->isAncestorOf(w) ||
                            symbols_->isAncestorOf(w) || w == weights_ || w == colours_ || w == symbols_;
        if (!inside && w->window() == dialog_)
            hide();
    }
    return false;
}

} // namespace graphs

/*
 * Edits 32 positions of colour, symbol and identifier on a working copy. The two tag arrays hold
 * the picked indices: ensureLoaded fills them once from the options, the picker callbacks change
 * the entry named by pickPosition_ and redraw the images, and done writes tags and identifiers
 * back when the dialog is accepted. setColoring and setCategoryNames have to come before the first
 * show or pick, because loading reads what they set. A derived dialog can redirect the sources by
 * overriding colorOrder and the hill-top methods.
 */
#include "graphs/common/TOrderFormBase.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/GraphDrawState.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace graphs {
namespace {
constexpr int kImage = 20;
}

// The grid holds two blocks of 16 rows with one unused grid column between them. With symbols a
// block takes three columns: position 20 goes to row 4, its symbol to column 4, its colour to 5
// and its identifier to 6. Without symbols the second block starts at column 3.
TOrderFormBase::TOrderFormBase(GraphState& state, bool withSymbols, QWidget* parent)
    : QDialog(parent), state_(state), withSymbols_(withSymbols) {
    auto* outer = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(0);
    const int perColumn = withSymbols ? 3 : 2;
    for (int i = 0; i < 32; ++i) {
        const int row = i % 16;
        const int col = (i / 16) * (perColumn + 1);
        int c = col;
        if (withSymbols) {
            auto* s = new QToolButton(this);
            s->setIconSize(QSize(kImage, kImage));
            s->setAutoRaise(true);
            s->setToolTip(QStringLiteral("Click on symbol to change order"));
            connect(s, &QToolButton::clicked, this, [this, i] { openSymbolPicker(i); });
            symbolImages_[static_cast<std::size_t>(i)] = s;
            grid_->addWidget(s, row, c++);
        }
        auto* k = new QToolButton(this);
        k->setIconSize(QSize(kImage, kImage));
        k->setAutoRaise(true);
        k->setToolTip(QStringLiteral("Click on color to change order"));
        connect(k, &QToolButton::clicked, this, [this, i] { openColorPicker(i); });
        colorImages_[static_cast<std::size_t>(i)] = k;
        grid_->addWidget(k, row, c++);
        // The position's number, 1 to 32, stays as its identifier when loadIdentifiers finds no
        // source.
        auto* id = new QLineEdit(QString::number(i + 1), this);
        id->setFrame(false);
        // The limit also shortens text that setIdentifier puts in.
        id->setMaxLength(20);
        identifiers_[static_cast<std::size_t>(i)] = id;
        grid_->addWidget(id, row, c);
    }
    outer->addLayout(grid_);
    auto* buttons = new QHBoxLayout;
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    helpButton_ = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {okButton_, cancelButton_, helpButton_}) {
        // Push buttons in a dialog are auto-default in Qt, so Enter would click one of them; with
        // that off, keyPressEvent decides what Enter does.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, helpButton_, [this] { return helpTopic_; });

    colorPicker_ = new OrderPickerGrid(this);
    colorPicker_->setMode(OrderPickerGrid::Mode::Colors);
    // Looked up at each call, so the grid follows the setting and mode given to setColoring after
    // construction.
    colorPicker_->cellColor = [this](int cell) { return colorOfIndex(cell); };
    colorPicker_->onPicked = [this](int cell) {
        if (pickPosition_ >= 0)
            colorTags_[static_cast<std::size_t>(pickPosition_)] = cell;
        redraw();
    };
    symbolPicker_ = new OrderPickerGrid(this);
    symbolPicker_->setMode(OrderPickerGrid::Mode::Symbols);
    // The cell number is ignored: all symbols take the colour now chosen for the position being
    // picked, or 0 before the first pick.
    symbolPicker_->cellColor = [this](int) {
        return pickPosition_ >= 0 ? colorOfIndex(colorTags_[static_cast<std::size_t>(pickPosition_)]) : 0;
    };
    symbolPicker_->onPicked = [this](int cell) {
        if (pickPosition_ >= 0)
            symbolTags_[static_cast<std::size_t>(pickPosition_)] = cell;
        redraw();
    };
    setToolTip(withSymbols
                   ? QStringLiteral("Click symbol or color to change\nDouble click indentifier to rename")
                   : QStringLiteral("Click color to change\nDouble click indentifier to rename"));
}

// Call this before loading. shadeMode_ selects the array that colorOrder hands to ensureLoaded for
// reading and to done for writing, so a change in between would store the picks in the other
// array.
void TOrderFormBase::setColoring(int backgroundSetting, bool shadeMode) {
    backgroundSetting_ = backgroundSetting;
    shadeMode_ = shadeMode;
}

OrderArray& TOrderFormBase::colorOrder() const {
    return shadeMode_ ? state_.graphOptions.LegendOneColorOrder : state_.graphOptions.LegendColorOrder;
}

// The static empty vector outlives the call, so the returned reference stays valid; being empty,
// it sends loadIdentifiers on to its next source.
const std::vector<QString>& TOrderFormBase::hillTopTexts() const {
    static const std::vector<QString> none;
    return none;
}

const std::vector<TMyLabel*>& TOrderFormBase::hillTopLabels() const {
    static const std::vector<TMyLabel*> none;
    return none;
}

// An index outside 0 to 31 counts as 0, so 32 gives the colour of index 0. In shade mode the
// background setting plays no part.
TColor TOrderFormBase::colorOfIndex(int index) const {
    if (index < 0 || index > 31)
        index = 0;
    if (shadeMode_)
        return state_.colorTables.shade[static_cast<std::size_t>(index)];
    // The qualifier selects the namespace function; the bare name would find this member instead.
    return graphs::colorOfIndex(state_.colorTables, index, backgroundSetting_);
}

QString TOrderFormBase::identifier(int position) const {
    return identifiers_[static_cast<std::size_t>(position)]->text();
}

void TOrderFormBase::setIdentifier(int position, const QString& text) {
    identifiers_[static_cast<std::size_t>(position)]->setText(text);
}

// Takes the first source that has entries: hill-top texts, then colour code labels, then category
// names. With five names, positions 0 to 4 get them and 5 to 31 are blanked; entries past 32 are
// ignored. A null label leaves its position's identifier as it was. With no source, count stays -1
// and nothing is blanked.
void TOrderFormBase::loadIdentifiers() {
    int count = -1;
    if (hillTops() && !hillTopTexts().empty()) {
        const auto& texts = hillTopTexts();
        count = static_cast<int>(std::min<std::size_t>(texts.size(), 32));
        for (int i = 0; i < count; ++i)
            setIdentifier(i, texts[static_cast<std::size_t>(i)]);
    } else if (!ColorCodeLabels().empty()) {
        const auto& labels = ColorCodeLabels();
        count = static_cast<int>(std::min<std::size_t>(labels.size(), 32));
        for (int i = 0; i < count; ++i)
            if (labels[static_cast<std::size_t>(i)])
                setIdentifier(i, labels[static_cast<std::size_t>(i)]->text());
    } else if (categoryNames_ && !categoryNames_->empty()) {
        count = static_cast<int>(std::min<std::size_t>(categoryNames_->size(), 32));
        for (int i = 0; i < count; ++i)
            setIdentifier(i, platform::fromFileText((*categoryNames_)[static_cast<std::size_t>(i)]));
    }
    if (count >= 0)
        for (int i = count; i < 32; ++i)
            setIdentifier(i, QString());
}

// Runs once per dialog object, from the first show or the first pick, whichever comes first, so
// later calls cannot overwrite picks already made.
void TOrderFormBase::ensureLoaded() {
    if (loaded_)
        return;
    loaded_ = true;
    state_.graphDrawState.orderDialogOpen = true;
    loadIdentifiers();
    const OrderArray& symbols = state_.graphOptions.LegendSymbolOrder;
    const OrderArray& colours = colorOrder();
    for (std::size_t i = 0; i < 32; ++i) {
        // A stored value outside 0 to 31 is replaced by the position itself: 40 at position 7
        // becomes 7. This keeps the tags valid as indices.
        symbolTags_[i] = symbols[i] >= 0 && symbols[i] < 32 ? symbols[i] : static_cast<int>(i);
        colorTags_[i] = colours[i] >= 0 && colours[i] < 32 ? colours[i] : static_cast<int>(i);
    }
    symbolPicker_->ground = backgroundColor(state_.colorTables, backgroundSetting_, false);
    symbolPicker_->whiteGround = checkedBackground(backgroundSetting_) == 0;
    redraw();
}

void TOrderFormBase::showEvent(QShowEvent* e) {
    ensureLoaded();
    QDialog::showEvent(e);
}

// Rebuilds the images from the tags, so it has to follow each change of a tag to show it.
void TOrderFormBase::redraw() {
    for (int i = 0; i < 32; ++i) {
        const TColor colour = colorOfIndex(colorTags_[static_cast<std::size_t>(i)]);
        QPixmap pm(kImage, kImage);
        {
            // The inner block ends the painter before the pixmap is copied into the icon; p.end()
            // does the same for the symbol below.
            QPainter p(&pm);
            GdiCanvas canvas(p);
            canvas.fillRect(0, 0, kImage, kImage, colour);
            canvas.setPen(0x000000);
            canvas.setBrushClear();
            canvas.rectangle(0, 0, kImage, kImage);
        }
        colorImages_[static_cast<std::size_t>(i)]->setIcon(QIcon(pm));
        if (withSymbols_) {
            QPixmap sp(kImage, kImage);
            QPainter p(&sp);
            GdiCanvas canvas(p);
            canvas.fillRect(0, 0, kImage, kImage,
                            state_.colorTables
                                .background[static_cast<std::size_t>(checkedBackground(backgroundSetting_))]);
            canvas.setPen(0x000000);
            canvas.setBrushClear();
            canvas.rectangle(0, 0, kImage, kImage);
            // The symbol is centred at (10, 10) and drawn in the position's chosen colour, so a
            // colour pick changes this image too.
            DrawPlotSymbol(canvas, QPoint(kImage / 2, kImage / 2), symbolTags_[static_cast<std::size_t>(i)],
                           4, colour);
            p.end();
            symbolImages_[static_cast<std::size_t>(i)]->setIcon(QIcon(sp));
        }
    }
}

// Loads first, because a pick may come before the first show. The other picker is hidden since
// both share pickPosition_, which is set before popUp so that the callbacks know their target.
void TOrderFormBase::openColorPicker(int position) {
    if (position < 0 || position > 31)
        return;
    ensureLoaded();
    symbolPicker_->hide();
    pickPosition_ = position;
    QWidget* image = colorImages_[static_cast<std::size_t>(position)];
    colorPicker_->popUp(image->geometry(), position >= 16, colorTags_[static_cast<std::size_t>(position)]);
}

void TOrderFormBase::openSymbolPicker(int position) {
    if (!withSymbols_ || position < 0 || position > 31)
        return;
    ensureLoaded();
    colorPicker_->hide();
    pickPosition_ = position;
    QWidget* image = symbolImages_[static_cast<std::size_t>(position)];
    symbolPicker_->popUp(image->geometry(), position >= 16, symbolTags_[static_cast<std::size_t>(position)]);
}

// Resets the working copy to the identity order; the options change only on OK. Before loading
// this has no lasting effect, as ensureLoaded fills the tags anew.
void TOrderFormBase::defaultSymbols() {
    for (int i = 0; i < 32; ++i)
        symbolTags_[static_cast<std::size_t>(i)] = i;
    redraw();
}

void TOrderFormBase::defaultColors() {
    for (int i = 0; i < 32; ++i)
        colorTags_[static_cast<std::size_t>(i)] = i;
    redraw();
}

void TOrderFormBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in an identifier ends its editing; elsewhere it is OK.
        if (qobject_cast<QLineEdit*>(focusWidget())) {
            // With the focus moved off the identifier, a second Enter accepts the dialog.
            okButton_->setFocus();
            return;
        }
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// A press that reaches the dialog itself closes an open picker without a pick and ends identifier
// editing by taking the focus away.
void TOrderFormBase::mousePressEvent(QMouseEvent* e) {
    colorPicker_->hide();
    symbolPicker_->hide();
    okButton_->setFocus();
    QDialog::mousePressEvent(e);
}

// Accept and reject both end here, so orderDialogOpen is cleared either way. Nothing is stored
// unless the tags were loaded: before that they are all 0 and would wipe the orders.
void TOrderFormBase::done(int result) {
    if (result == QDialog::Accepted && loaded_) {
        if (withSymbols_) {
            OrderArray& symbols = state_.graphOptions.LegendSymbolOrder;
            for (int i = 0; i < 32; ++i)
                symbols[static_cast<std::size_t>(i)] = symbolTags_[static_cast<std::size_t>(i)];
        }
        OrderArray& colours = colorOrder();
        for (int i = 0; i < 32; ++i)
            colours[static_cast<std::size_t>(i)] = colorTags_[static_cast<std::size_t>(i)];
        if (hillTops()) {
            const auto& labels = hillTopLabels();
            for (std::size_t i = 0; i < labels.size() && i < 32; ++i)
                if (labels[i])
                    labels[i]->setText(identifier(static_cast<int>(i)));
        } else if (!ColorCodeLabels().empty()) {
            const auto& labels = ColorCodeLabels();
            for (std::size_t i = 0; i < labels.size() && i < 32; ++i)
                if (labels[i])
                    labels[i]->setText(identifier(static_cast<int>(i)));
        } else if (categoryNames_) {
            // Names are replaced in place, so the caller's vector keeps its length and any names
            // past the 32nd stay unchanged.
            for (std::size_t i = 0; i < categoryNames_->size() && i < 32; ++i)
                (*categoryNames_)[i] = platform::toFileText(identifier(static_cast<int>(i)), 20);
        }
    }
    state_.graphDrawState.orderDialogOpen = false;
    QDialog::done(result);
}

} // namespace graphs

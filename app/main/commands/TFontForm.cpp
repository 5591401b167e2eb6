/*
 * Lets the user choose four fonts, for matrices and text on screen and printer, plus one
 * fixed-pitch switch common to both pages. Every change goes into the working copy first, and
 * showFonts() then refreshes the labels and boxes from it. done() copies the whole set back to the
 * caller on OK. The default cell size is the exception: the defaults buttons write it to the slot
 * table at once.
 */
#include "main/commands/TFontForm.h"

#include "base/DialogControls.h"

#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;

namespace {

// Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strikeout, so bold and underlined gives 5.
// Qt reports a point size of -1 for a font sized in pixels, and such a font is stored as 10
// points.
app::TChildFont fromQFont(const QFont& font) {
    app::TChildFont f;
    f.name = font.family().toStdString();
    f.size = font.pointSize() > 0 ? font.pointSize() : 10;
    f.style = (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
              (font.strikeOut() ? 8 : 0);
    return f;
}

} // namespace

// One value shared by all instances for the life of the process. It is returned by reference so
// that done() can assign to it.
int& TFontForm::LastPage() {
    static int page = 0;
    return page;
}

TFontForm::TFontForm(app::TChildFontSet& fonts, app::SlotTable& table, QWidget* parent)
    : QDialog(parent), fonts_(fonts), slotTable_(table), working_(fonts) {
    setWindowTitle(QStringLiteral("Fonts"));
    auto* layout = new QVBoxLayout(this);
    pages_ = NewControl<QTabWidget>(this, "PageControl");
    layout->addWidget(pages_);
    QCheckBox* fixedPitch[2] = {};
    for (int page = 0; page < 2; ++page) {
        auto* tab = new QWidget(pages_);
        auto* tabLayout = new QVBoxLayout(tab);
        for (int kind = 0; kind < 2; ++kind) {
            auto* box =
                new QGroupBox(kind == 0 ? QStringLiteral("Matrices Font") : QStringLiteral("Text Font"), tab);
            auto* boxLayout = new QHBoxLayout(box);
            // Named by page and kind: "NameLabel01" is the text font's name on the screen page.
            auto* name = new QLabel(box);
            name->setObjectName(QStringLiteral("NameLabel%1%2").arg(page).arg(kind));
            auto* size = new QLabel(box);
            size->setObjectName(QStringLiteral("SizeLabel%1%2").arg(page).arg(kind));
            auto* button = new QPushButton(QStringLiteral("Font"), box);
            boxLayout->addWidget(name, 1);
            boxLayout->addWidget(size);
            // Load only: the labels read the working copy through fontOf(), and the store half is
            // empty because done() copies the set as a whole.
            shown_.add(
                [this, name, size, page, kind](const app::TChildFontSet&) {
                    const app::TChildFont& f = fontOf(page, kind);
                    name->setText(QString::fromStdString(f.name));
                    name->setFont(TFontForm::ToQFont(f));
                    size->setText(QStringLiteral("Size: ") + QString::number(f.size));
                },
                [](app::TChildFontSet&) {});
            boxLayout->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this, page, kind] { FontButtonClick(page, kind); });
            tabLayout->addWidget(box);
        }
        fixedPitch[page] = new QCheckBox(QStringLiteral("Fixed pitch fonts"), tab);
        fixedPitch[page]->setObjectName(QStringLiteral("FixedPitch%1").arg(page));
        tabLayout->addWidget(fixedPitch[page]);
        pages_->addTab(tab, page == 0 ? QStringLiteral("Screen") : QStringLiteral("Printer"));
    }
    // Either box mirrors the other.
    for (int page = 0; page < 2; ++page)
        connect(fixedPitch[page], &QCheckBox::toggled, this, [this, other = fixedPitch[1 - page]](bool on) {
            // Setting the other box emits its own toggled signal, which would come back here.
            // Ticking the Screen box sets the Printer box, whose handler returns at this test, and
            // then the working copy gets true once.
            if (mirroring_)
                return;
            mirroring_ = true;
            other->setChecked(on);
            working_.fixedPitch = on;
            mirroring_ = false;
        });
    shown_.add(
        [screen = fixedPitch[0], printer = fixedPitch[1]](const app::TChildFontSet& r) {
            screen->setChecked(r.fixedPitch);
            printer->setChecked(r.fixedPitch);
        },
        [](app::TChildFontSet&) {});

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* pageDefaults = new QPushButton(QStringLiteral("&Page Defaults"), this);
    pageDefaults->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    auto* allDefaults = new QPushButton(QStringLiteral("&All Defaults"), this);
    allDefaults->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {ok, cancel, pageDefaults, allDefaults, help})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pageDefaults, &QPushButton::clicked, this, &TFontForm::PageDefaultsClick);
    connect(allDefaults, &QPushButton::clicked, this, &TFontForm::AllDefaultsClick);
    help::connectHelp(*this, help, help::GraphFonts);

    // Any remembered value other than 1 opens the Screen page.
    pages_->setCurrentIndex(LastPage() == 1 ? 1 : 0);
    showFonts();
}

// Returns a reference into the working copy, so a caller can assign through it. Page 0 is the
// screen and kind 0 the matrices; any other value selects the printer or the text font.
app::TChildFont& TFontForm::fontOf(int page, int kind) {
    if (page == 0)
        return kind == 0 ? working_.screenMatrices : working_.screenText;
    return kind == 0 ? working_.printerMatrices : working_.printerText;
}

// The flag is held during the load because setting the boxes emits toggled, and the mirror handler
// would otherwise write to the working copy halfway through.
void TFontForm::showFonts() {
    mirroring_ = true;
    shown_.load(working_);
    mirroring_ = false;
}

// The chooser edits a local font, so cancelling it leaves the working copy as it was.
void TFontForm::FontButtonClick(int page, int kind) {
    QFont font = TFontForm::ToQFont(fontOf(page, kind));
    const QString caption = page == 0 ? QStringLiteral("Screen Font") : QStringLiteral("Printer Font");
    if (!platform::ui().chooseFont(font, caption))
        return;
    fontOf(page, kind) = fromQFont(font);
    showFonts();
}

// Covers the slots from MainSlot to TraitsSlot inclusive and writes to the table directly, so a
// later Cancel does not undo it. The callback comes last, when all the records hold the new size.
void TFontForm::applyDefaultCellSize() {
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot) {
        slotTable_.record(slot).defaultColWidth = app::DefaultCellWidth;
        slotTable_.record(slot).defaultRowHeight = app::DefaultCellHeight;
    }
    if (cellSizeApplied)
        cellSizeApplied();
}

// Resets the two fonts of the visible page only; the cell size goes with the Screen page. The
// fixed-pitch switch belongs to both pages, so it is turned on for both whichever is showing.
void TFontForm::PageDefaultsClick() {
    const app::TChildFontSet defaults;
    if (pages_->currentIndex() == 0) {
        working_.screenMatrices = defaults.screenMatrices;
        working_.screenText = defaults.screenText;
        applyDefaultCellSize();
    } else {
        working_.printerMatrices = defaults.printerMatrices;
        working_.printerText = defaults.printerText;
    }
    working_.fixedPitch = true;
    showFonts();
}

// Here the fixed-pitch switch takes its value from the default set, along with all four fonts.
void TFontForm::AllDefaultsClick() {
    working_ = app::TChildFontSet();
    applyDefaultCellSize();
    showFonts();
}

// The page is remembered on Cancel too; the fonts are copied back only on OK.
void TFontForm::done(int result) {
    LastPage() = pages_->currentIndex();
    if (result == QDialog::Accepted)
        fonts_ = working_;
    QDialog::done(result);
}

// The reverse of fromQFont(), with the same style bits: style 3 gives bold (3 & 1) and italic (3 &
// 2), without underline or strikeout.
QFont TFontForm::ToQFont(const app::TChildFont& f) {
    QFont font(QString::fromStdString(f.name), f.size);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    return font;
}

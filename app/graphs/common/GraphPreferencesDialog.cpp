/*
 * Runs the shared behaviour of a tabbed preferences dialog: building its button row, tracking
 * changes, and deciding what OK, Apply and Cancel do. Two states drive it: changed_ says that
 * Cancel has something to take back, and the enabled Apply button says that the controls hold
 * something not yet stored. Control signals reach MarkChanged, which sets both; Apply and OK go
 * through SetOptions, and every closing goes through done. A derived dialog adds its pages first,
 * then calls AddButtonRow, which wraps the pages present at that moment and creates the Apply
 * button that MarkChanged and ShownUnchanged use.
 */
#include "graphs/common/GraphPreferencesDialog.h"

#include "base/DialogControls.h"
#include "base/ScreenFit.h"
#include "graphs/common/GraphFontsPage.h"
#include "graphs/common/PreferencePickers.h"
#include "graphs/common/TGrayScaleForm.h"
#include "help/HelpService.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"

#include <algorithm>

#include <QCheckBox>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace graphs {

namespace {

// A page in a scroll area that asks for the page's whole size (a plain
// scroll area asks for a fixed small one), so that the dialog is as large
// as its pages wherever the screen allows.
class PageScrollArea : public QScrollArea {
  public:
    PageScrollArea() {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // The larger of the page's preferred and minimum size is taken in each direction, then the
    // frame is added on both sides. A page preferring 400 × 300 with a minimum of 420 × 280 gives
    // 420 × 300, as NoFrame leaves the frame width at 0.
    QSize sizeHint() const override {
        const int f = 2 * frameWidth();
        return (widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize()) +
               QSize(f, f);
    }
};

} // namespace

// The tab control exists from here on, so a derived constructor can add pages at once; it enters a
// layout only in AddButtonRow.
GraphPreferencesDialog::GraphPreferencesDialog(std::function<void()> update, QWidget* parent)
    : QDialog(parent), update_(std::move(update)) {
    setWindowTitle(QStringLiteral("Preferences"));
    PreferencesPageControl = NewControl<QTabWidget>(this, "PreferencesPageControl");
}

void GraphPreferencesDialog::AddButtonRow(help::Topic topic, bool defaultsHints, bool enterIsOk) {
    auto* ok = OkButton = NewControl<QPushButton>(this, "OkButton", QStringLiteral("OK"));
    auto* cancel = CancelButton = NewControl<QPushButton>(this, "CancelButton", QStringLiteral("Cancel"));
    ApplyButton = NewControl<QPushButton>(this, "ApplyButton", QStringLiteral("Apply"));
    auto* pageDefaults = PageDefaultsButton =
        NewControl<QPushButton>(this, "PageDefaultsButton", QStringLiteral("&Page Defaults"));
    auto* allDefaults = AllDefaultsButton =
        NewControl<QPushButton>(this, "AllDefaultsButton", QStringLiteral("&All Defaults"));
    if (defaultsHints) {
        pageDefaults->setToolTip(QStringLiteral("Set graph defaults on this tab"));
        allDefaults->setToolTip(QStringLiteral("Set graph defaults on all tabs in this dialog box"));
    }
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, [this] {
        // A refused entry ends the click here: the window is updated only after SetOptions has
        // stored the options.
        if (SetOptions() && update_)
            update_();
    });
    connect(pageDefaults, &QPushButton::clicked, this, [this] {
        // The page is looked up at the click, not when the button is made. Tab positions double as
        // the page numbers PageDefaults takes, so the order in which pages are added matters.
        PageDefaults(PreferencesPageControl->currentIndex());
        MarkChanged();
    });
    connect(allDefaults, &QPushButton::clicked, this, [this] {
        for (int p = 0; p < PreferencesPageControl->count(); ++p)
            PageDefaults(p);
        MarkChanged();
    });
    help::connectHelp(*this, help, topic);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok, cancel, ApplyButton, pageDefaults, allDefaults, help}) {
        buttons->addWidget(b);
        // Qt makes a focused auto-default button the one Enter presses. Taking that property from
        // the others leaves OK as the default even when one of them has the focus.
        if (enterIsOk && b != ok)
            b->setAutoDefault(false);
    }
    // Each page scrolls on its own, so that a dialog taller than the
    // screen keeps its buttons in view.
    {
        // Removing and inserting tabs moves the current index. The blocker keeps currentChanged
        // from reaching listeners, such as the redraw connected in BindPickers, while pages are
        // being swapped.
        const QSignalBlocker quiet(PreferencesPageControl);
        const int shown = PreferencesPageControl->currentIndex();
        for (int p = 0; p < PreferencesPageControl->count(); ++p) {
            QWidget* page = PreferencesPageControl->widget(p);
            const QString caption = PreferencesPageControl->tabText(p);
            // removeTab does not delete the page, so it can be handed to the scroll area, which
            // then owns it. Inserting at the same p keeps every page's number. The caption has to
            // be read before the removal.
            PreferencesPageControl->removeTab(p);
            auto* scroll = new PageScrollArea;
            scroll->setObjectName(QStringLiteral("PageScroll"));
            scroll->setWidget(page);
            PreferencesPageControl->insertTab(p, scroll, caption);
        }
        PreferencesPageControl->setCurrentIndex(shown);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PreferencesPageControl);
    layout->addLayout(buttons);
}

// Works before and after AddButtonRow, since a page not yet wrapped is returned as it is. An index
// out of range gives null.
QWidget* GraphPreferencesDialog::PageWidget(int index) const {
    QWidget* page = PreferencesPageControl->widget(index);
    if (auto* scroll = qobject_cast<QScrollArea*>(page))
        return scroll->widget();
    return page;
}

void GraphPreferencesDialog::setVisible(bool visible) {
    // The fit is made only on the step from hidden to shown, so a repeated show of a visible
    // dialog leaves the size the user gave it.
    if (visible && !isVisible())
        ScreenFit::FitBeforeShowing(*this);
    QDialog::setVisible(visible);
}

int GraphPreferencesDialog::Page() const {
    return PreferencesPageControl->currentIndex();
}

void GraphPreferencesDialog::ShowPage(int index) {
    PreferencesPageControl->setCurrentIndex(index);
}

// The order of the captions is significant: BindPickers passes the chosen index on to the pickers,
// so moving a caption changes the colour an index stands for.
RadioGroup* GraphPreferencesDialog::NewBackgroundGroup(QWidget* page) {
    return new RadioGroup(
        QStringLiteral("Background Color"),
        {QStringLiteral("White"), QStringLiteral("Gray"), QStringLiteral("Black"), QStringLiteral("Navy")},
        page);
}

RadioGroup* GraphPreferencesDialog::NewTickTypeGroup(QWidget* page) {
    return new RadioGroup(QStringLiteral("Tick Type"),
                          {QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Crossed")}, page);
}

QStringList GraphPreferencesDialog::DashStyleNames() {
    return {QStringLiteral("Solid"), QStringLiteral("Dashed"), QStringLiteral("Dot"),
            QStringLiteral("Dash dot"), QStringLiteral("Dash dot dot")};
}

// The button keeps a reference to `state`, which must outlive it. `redraw` may be empty. Leaving
// the shade table by anything but OK neither repaints nor marks a change.
QPushButton* GraphPreferencesDialog::NewShadingButton(GraphState& state, QWidget* owner,
                                                      std::function<void()> redraw) {
    auto* button = new QPushButton(QStringLiteral("Color Shading"), owner);
    button->setObjectName(QStringLiteral("GrayScaleButton"));
    connect(button, &QPushButton::clicked, this, [this, &state, redraw = std::move(redraw)] {
        TGrayScaleForm shading(state, this);
        if (shading.exec() == QDialog::Accepted) {
            if (redraw)
                redraw();
            MarkChanged();
        }
    });
    return button;
}

GraphFontsPage* GraphPreferencesDialog::AddFontsPage(const QStringList& captions, int page) {
    auto* fonts = new GraphFontsPage(captions);
    fonts->changed = [this] { MarkChanged(); };
    PreferencesPageControl->addTab(fonts, QStringLiteral("Fonts"));
    // The page asked for is forced into 0..2, so -1 shows page 0 and 7 shows page 2. Qt ignores an
    // index that has no tab, and the current page then stays.
    PreferencesPageControl->setCurrentIndex(std::clamp(page, 0, 2));
    return fonts;
}

void GraphPreferencesDialog::ConnectChanges(const std::map<std::string, QCheckBox*>& boxes,
                                            std::function<void()> rules,
                                            std::initializer_list<RadioGroup*> groups) {
    // Each box gets its own copy of `rules`, run before the change is marked. MarkChanged is
    // silent while loading_ is set, but `rules` still runs then, because toggled also fires when
    // code ticks a box.
    for (const auto& [key, box] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, rules] {
            if (rules)
                rules();
            MarkChanged();
        });
    for (RadioGroup* g : groups)
        connect(g, &RadioGroup::indexChanged, this, [this] { MarkChanged(); });
}

// The pickers read the background and the one-colour box through these functions at each call, so
// they hold no copy that could go stale. `pickers` is kept by address and must live as long as the
// dialog's controls can send signals. The connections made here only redraw; marking the change of
// background or box is left to other connections, such as those of ConnectChanges.
void GraphPreferencesDialog::BindPickers(PreferencePickers& pickers, RadioGroup* background,
                                         QCheckBox* oneColour) {
    pickers.background = [background] { return background->index(); };
    pickers.oneColour = [oneColour] { return oneColour->isChecked(); };
    pickers.changed = [this] { MarkChanged(); };
    PreferencePickers* p = &pickers;
    connect(PreferencesPageControl, &QTabWidget::currentChanged, this, [p] { p->redraw(); });
    connect(background, &RadioGroup::indexChanged, this, [p] { p->redraw(); });
    connect(oneColour, &QCheckBox::toggled, this, [p] { p->redraw(); });
}

// Meant as the return value of SetOptions: the false stops Apply before its update and makes done
// leave the dialog open. The page is switched before the message so that the entry's page is in
// front when the user reads it.
bool GraphPreferencesDialog::RefuseOnFirstPage(const QString& message) {
    PreferencesPageControl->setCurrentIndex(0);
    platform::ui().messageBox(platform::MsgKind::Error, message);
    return false;
}

void GraphPreferencesDialog::MarkChanged() {
    // Filling the controls from the options fires the same signals as a user's edit; without this
    // guard, loading would enable Apply and make Cancel restore the backup.
    if (loading_)
        return;
    changed_ = true;
    ApplyButton->setEnabled(true);
}

// Clearing changed_ also drops the duty to restore on Cancel, so this belongs where the options
// still equal the backup, not after an Apply. There, only the Apply button may be disabled.
void GraphPreferencesDialog::ShownUnchanged() {
    changed_ = false;
    ApplyButton->setEnabled(false);
}

// Escape and the window's close box arrive here too, through reject. The result tells the caller
// whether its window still needs an update: change then OK stores the options and gives Accepted,
// without calling update_; change, Apply, OK gives Rejected, as Apply has already updated.
// Rejected therefore does not mean that the options are unchanged. changed_ is not cleared here,
// so a dialog shown again needs ShownUnchanged first.
void GraphPreferencesDialog::done(int result) {
    if (changed_ && result != QDialog::Accepted) {
        // Cancel takes back whatever was applied.
        RestoreBackup();
        if (update_)
            update_();
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (changed_ && result == QDialog::Accepted && ApplyButton->isEnabled()) {
        // A refused entry returns without calling QDialog::done, which keeps the dialog open with
        // the user's entries in place.
        if (!SetOptions())
            return;
        QDialog::done(QDialog::Accepted);
        return;
    }
    // Nothing new since the last Apply (or nothing changed): the window
    // needs no update.
    QDialog::done(QDialog::Rejected);
}

} // namespace graphs

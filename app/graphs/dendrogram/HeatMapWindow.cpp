/*
 * Holds the common body of the heat-map windows and connects its parts through callbacks, leaving
 * layout, drawing and name editing to virtual methods. Screen painting and output both end in
 * PaintAndDraw, the one with the exposed rectangle and the other with the whole drawing. A change
 * of preferences, from the dialog or the legend editor, runs through UpdatePreferences, which
 * rebuilds the row styles, refreshes hint and fonts, lays out again and repaints.
 */
#include "graphs/dendrogram/HeatMapWindow.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/dendrogram/DendrogramWindowSupport.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapView.h"

#include <QLineEdit>
#include <QMenuBar>

namespace graphs {

HeatMapWindow::HeatMapWindow(GraphState& state, tavrel::app::AppFolders& folders,
                             tavrel::app::WindowPlace& previewPlace, QWidget* parent, const QString& caption,
                             help::Topic helpTopic)
    : GraphWindow(folders, previewPlace, parent), state_(state) {
    setWindowTitle(caption);
    help::connectHelp(*this, nullptr, helpTopic); // F1: the window's page
    // The callbacks set up in this constructor reach pure virtual methods, so they may run only
    // once the derived window is constructed.
    const HeatMapWindowParts parts = BuildHeatMapWindow(
        *this, state_, [this](QPainter& p, const QRect& exposed) { PaintAndDraw(p, false, false, exposed); });
    menuBar_ = parts.menuBar;
    view_ = parts.view;
    nameEdit_ = parts.nameEdit;
    view_->DoubleClicked = [this](QPoint p) { EditName(p); };
    // Needs view_, which the step above fills in.
    movables_ = std::make_unique<HeatMapMovables>(view_, state_.graphDrawState);
    movables_->Active = [this] { return loaded_; };
    movables_->TextLabelsChanged = [this] { setHint(); };
    movables_->GroupLegend().onDoubleClick = [this] { LegendEdit(); };
    outlines_ = MakeOutlineEditor(
        *this, state_, view_, runPopup_, [this] { setHint(); }, [this] { OutlineWholeClick(); });
    SetOutput(state_.outputSettings,
              HeatMapOutputSource(
                  this, state_,
                  [this](QPainter& p, bool bw) {
                      const QSize size = drawingSize();
                      // Output is not limited to what is scrolled into view: the clip is the full
                      // drawing. Before data is loaded the source reports an empty size.
                      PaintAndDraw(p, bw, true, QRect(0, 0, size.width(), size.height()));
                  },
                  [this] { return loaded_ ? drawingSize() : QSize(); }, [this] { return busy_; }));
}

// Defined here because destroying movables_ needs the full type of HeatMapMovables, which the
// header only declares.
HeatMapWindow::~HeatMapWindow() = default;

void HeatMapWindow::buildMenuBar(std::vector<GraphMenuItem> first, std::vector<GraphMenuItem> last,
                                 std::function<int(const QString&)> checkReserved,
                                 const std::function<void()>& beforeHelp) {
    const ClusterMenuHandlers handlers = HeatMapMenuHandlers(
        *this, state_, [this] { UpdatePreferences(); }, std::move(checkReserved),
        [this] { TextSpeedButtonClick(); });
    const std::vector<GraphMenuItem> table =
        ClusterGraphMenuTable(*this, handlers, std::move(first), std::move(last));
    NameHeatMapMenus(*this, AddMenuItems(menuBar_, table), [this] { outlines_->Cancel(); });
    // Optional, and run before the help menu is added so that help stays after whatever it adds.
    if (beforeHelp)
        beforeHelp();
    AddHelpMenu(menuBar_);
    ShowOutputStateInMenus(*this, menuBar_);
}

void HeatMapWindow::setHint() {
    QString hint = drawingHint();
    // The null test lets the hint be set before the movables exist. The text labels' line appears
    // only while there is at least one such label.
    if (movables_ && !movables_->TextLabels().Empty())
        hint += QLatin1Char('\n') + TextLabelSet::Hint();
    view_->setToolTip(state_.dendrogramOptions.ShowHints ? hint : QString());
}

int HeatMapWindow::runDialog(QDialog& d) {
    return RunModal(runDialog_, d);
}

QAction* HeatMapWindow::action(const QString& name) const {
    // The window's own actions win over an outline editor action of the same name.
    if (QAction* a = GraphWindow::action(name))
        return a;
    return outlines_->action(name);
}

void HeatMapWindow::makeColorList() {
    // Cleared first so that nothing of the previous grouping remains in the style that Build
    // fills.
    style_ = {};
    groups_.Build(secondHost(), codedRowCount(), style_);
}

void HeatMapWindow::TextSpeedButtonClick() {
    if (!loaded_)
        return;
    // An outline in progress is dropped before the new label goes in.
    outlines_->Cancel();
    movables_->TextLabels().Add(makeGraphFont(state_.dendrogramFonts[5]), DendrogramForeground(state_),
                                QPoint(3, 3));
    setHint();
}

void HeatMapWindow::LegendEdit() {
    if (groups_.EditLegend(state_, this, runDialog_))
        UpdatePreferences();
}

void HeatMapWindow::UpdatePreferences() {
    // The row styles are rebuilt before relayout(), so a layout that reads them sees the new
    // grouping.
    makeColorList();
    setHint();
    movables_->SetTextLabelFonts(makeGraphFont(state_.dendrogramFonts[5]), DendrogramForeground(state_),
                                 DendrogramBackground(state_.dendrogramOptions));
    relayout();
    view_->viewport()->update();
}

void HeatMapWindow::runPreferences(TDendrogramTwoWayOptionsForm::Owner owner,
                                   const std::function<void(TDendrogramTwoWayOptionsForm&)>& prepare) {
    TDendrogramTwoWayOptionsForm form(state_, this, preferencesTab_, owner, coding_.hasNegativeCell());
    // Lets the form apply its settings while it is still open; accepting it updates the window
    // once more below.
    form.SetApplySettings([this] { UpdatePreferences(); });
    form.SetRunDialog(runDialog_);
    if (prepare)
        prepare(form);
    const int result = runDialog(form);
    // The tab is remembered however the dialog was closed, so the next one opens there.
    preferencesTab_ = form.CurrentTab();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

bool HeatMapWindow::eventFilter(QObject* watched, QEvent* e) {
    // An event of the name editor that its handler takes stops here; others go on to the dialog's
    // own filter.
    if (watched == nameEdit_ && NameEditorEvent(e, [this](bool store) { finishEdit(store); }))
        return true;
    return QDialog::eventFilter(watched, e);
}

} // namespace graphs

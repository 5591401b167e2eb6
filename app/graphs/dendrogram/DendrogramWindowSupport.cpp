/*
 * Builds what the cluster graph windows share: menu rows, option file commands, the output source,
 * the name and outline editors and the group legend. Much of it is wiring: the functions store
 * lambdas that refer to the window and its GraphState and read them when a command, menu or paint
 * runs, so changed options take effect without building anything again. The window and the state
 * must therefore outlive what is built here. The dialog functions instead run to their end before
 * returning, and a cancelled dialog changes nothing.
 */
#include "graphs/dendrogram/DendrogramWindowSupport.h"

#include "base/FileChecks.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/GraphWindow.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/TSelectBoxForm.h"
#include "graphs/dendrogram/DendrogramGroupStyle.h"
#include "graphs/dendrogram/DendrogramPainter.h"
#include "graphs/dendrogram/HeatMapMovables.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/dendrogram/OutlineEditor.h"
#include "platform/Ui.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace graphs {

namespace {
const QString kOptionFilter = QStringLiteral("Dendrogram option file (*.op4)");
int background(const GraphState& state) {
    return checkedBackground(state.dendrogramOptions.GraphColor);
}
} // namespace

QString AskDendrogramSaveName(const ReservedNameCheck& reserved, const QString& caption, const QString& name,
                              const QString& filter) {
    // Each turn opens the dialog with the original suggestion, not with the name just turned down.
    // Without a check the answer counts as 0, so the first name chosen is returned.
    for (;;) {
        const QString path = platform::ui().saveFileName(caption, name, filter);
        if (path.isEmpty())
            return path;
        const int answer = reserved ? reserved(path) : 0;
        if (answer == 6)
            continue;
        if (answer == 2)
            return QString();
        return path;
    }
}

bool OpenDendrogramPreferences(GraphState& state) {
    const QString path =
        platform::ui().openFileName(QStringLiteral("Open Preferences File"), QString(), kOptionFilter);
    if (path.isEmpty())
        return false;
    // False stands for both a cancelled dialog and a failed read, but only the failure shows a
    // message. Callers can thus take true as the sole sign that they need to redraw.
    if (!ReadDendrogramOptions(state, path.toLocal8Bit().toStdString())) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not access ") + path);
        return false;
    }
    return true;
}

void SaveDendrogramPreferencesAs(const GraphState& state, const ReservedNameCheck& reserved,
                                 const QString& failure) {
    const QString path = AskDendrogramSaveName(reserved, QStringLiteral("Save Preferences File As"),
                                               QStringLiteral("Graph7.op4"), kOptionFilter);
    std::string reason;
    // The order of the tests matters: an empty path ends the command silently, without a write or
    // a message. The write fills in the reason before the message is put together from it.
    if (!path.isEmpty() && !WriteDendrogramOptions(state, path.toLocal8Bit().toStdString(), &reason))
        platform::ui().messageBox(platform::MsgKind::Error, tavrel::app::WithReason(failure + path, reason));
}

std::vector<GraphMenuItem> ClusterGraphMenuTable(GraphWindow& w, const ClusterMenuHandlers& h,
                                                 std::vector<GraphMenuItem> first,
                                                 std::vector<GraphMenuItem> last) {
    // The output service is looked up when a command runs.
    const auto out = [&w] { return &w.Output(); };
    // The rows are joined as first, shared, last. The handlers are copied into the shared rows, so
    // they may go away after this call; the window is held by reference and may not.
    std::vector<GraphMenuItem> table = std::move(first);
    const std::vector<GraphMenuItem> shared = {
        {"&File", "SaveGraph", "&Save Graph", {}, [out] { out()->SaveGraph(); }},
        {"&File", "SaveGraphAs", "Save Graph &As", {}, [out] { out()->SaveGraphAs(); }},
        {"&File", "Resolution", "&Resolution", {}, [out] { out()->Resolution(); }},
        {"&File", "OpenPreferences", "&Open Preferences", {}, h.openPreferences},
        {"&File", "SavePreferencesAs", "Sa&ve Preferences As", {}, h.savePreferencesAs},
        {"&File", "Print", "&Print", {}, h.print},
        {"&File", "PrintPreview", "Print Pre&view", {}, [out] { out()->PrintPreview(); }},
        {"&File", "PrintSetup", "Pri&nt Setup", {}, [out] { out()->PrintSetup(); }},
        {"&File", "PageSetup", "Pa&ge Setup", {}, [out] { out()->PageSetup(); }},
        {"&File", "Close", "&Close", {}, [&w] { w.reject(); }},
        {"&Edit", "CopyMetafile", "&Copy As Metafile", QKeySequence(Qt::CTRL | Qt::Key_C),
         [out] { out()->CopyToClipboard(false); }},
        {"&Edit", "CopyBitmap", "Copy As &Bitmap", QKeySequence(Qt::CTRL | Qt::Key_B),
         [out] { out()->CopyToClipboard(true); }},
        {"&Edit", "EditResolution", h.editResolutionCaption, {}, [out] { out()->Resolution(); }},
        {"&Edit", "AddTextLabel", "&Add Text Label", {}, h.addTextLabel},
    };
    table.insert(table.end(), shared.begin(), shared.end());
    table.insert(table.end(), std::make_move_iterator(last.begin()), std::make_move_iterator(last.end()));
    return table;
}

ClusterMenuHandlers HeatMapMenuHandlers(GraphWindow& window, GraphState& state, std::function<void()> update,
                                        ReservedNameCheck reserved, std::function<void()> addTextLabel) {
    ClusterMenuHandlers handlers;
    // The update runs only after a successful read, so a cancelled or failed one leaves the
    // drawing as it is. It may also be empty, in which case the options are read and nothing
    // follows.
    handlers.openPreferences = [&state, update = std::move(update)] {
        if (OpenDendrogramPreferences(state) && update)
            update();
    };
    handlers.savePreferencesAs = [&state, reserved = std::move(reserved)] {
        SaveDendrogramPreferencesAs(state, reserved, QStringLiteral("File access error "));
    };
    // The page count lives in the state rather than in the window, so it is set again before each
    // print instead of once when the handlers are made.
    handlers.print = [&window, &state] {
        // The heat map prints on one page.
        state.dendrogramPrintingPages = 1;
        window.Output().Print();
    };
    handlers.addTextLabel = std::move(addTextLabel);
    return handlers;
}

void NameHeatMapMenus(QObject& context, const std::vector<QMenu*>& menus,
                      std::function<void()> cancelOutline) {
    for (QMenu* menu : menus) {
        // A menu titled "&File" gets the name "File". ShowOutputStateInMenus finds its menus by
        // that name, so the naming has to come first.
        menu->setObjectName(menu->title().remove(QLatin1Char('&')));
        // With the context as receiver, Qt drops the connection when that object is destroyed, and
        // the callback is not run after that.
        QObject::connect(menu, &QMenu::aboutToShow, &context, cancelOutline);
    }
}

void ShowOutputStateInMenus(GraphWindow& window, QMenuBar* bar) {
    // A menu that is not found under its name is passed over. For those found, the captions and
    // the enabled state are read afresh at each opening, so nothing has to update the menus when a
    // graph is saved or the resolution changes.
    for (const char* name : {"File", "Edit"})
        if (QMenu* menu = bar->findChild<QMenu*>(QString::fromLatin1(name)))
            QObject::connect(menu, &QMenu::aboutToShow, &window, [&window] {
                const GraphOutput& out = window.Output();
                // The action names here must match those in ClusterGraphMenuTable, as the actions
                // found are used directly. Save Graph stays disabled while the output has no file
                // name.
                window.action(QStringLiteral("SaveGraph"))->setEnabled(!out.LastGraphFileName().isEmpty());
                window.action(QStringLiteral("CopyBitmap"))->setText(out.CopyAsBitmapCaption());
                window.action(QStringLiteral("Resolution"))->setText(out.ResolutionCaption());
                window.action(QStringLiteral("EditResolution"))->setText(out.ResolutionCaption());
            });
}

GraphOutputSource HeatMapOutputSource(QWidget* parent, GraphState& state,
                                      std::function<void(QPainter&, bool)> draw, std::function<QSize()> size,
                                      std::function<bool()> busy) {
    GraphOutputSource source;
    // The service maps the drawing's own pixels onto the picture once:
    // the drawing is made at screen scale whatever the resolution.
    source.draw = [draw = std::move(draw)](QPainter& p, bool bw, OutputTarget) { draw(p, bw); };
    source.size = std::move(size);
    source.margin = 0;
    // A reference, not a copy: the lambdas below read the options as they are at output time, and
    // setPrintBW writes the user's choice back into the state.
    TDendrogramOptions& o = state.dendrogramOptions;
    source.background = [&state](bool bw) {
        return toQColor(backgroundColor(state.colorTables, background(state), bw));
    };
    source.saveBW = [&o] { return o.SaveBW; };
    source.copyBW = [&o] { return o.CopyBW; };
    source.printBW = [&o] { return o.PrintBW; };
    source.setPrintBW = [&o](bool on) { o.PrintBW = on; };
    source.transparentGif = [&o] { return o.TransparentGif; };
    // Shaded cells need greys in a black-and-white bitmap; presence-absence does not.
    source.blackAndWhiteNeedsGreys = [&state, &o] { return background(state) == 1 || o.MatrixCoding != 0; };
    source.trueColour = [] { return true; };
    source.parent = parent;
    source.busy = std::move(busy);
    return source;
}

void OpenNameEditor(const GraphState& state, QLineEdit& edit, const QString& name, QPoint at) {
    const QFont font = makeGraphFont(state.dendrogramFonts[2]);
    edit.setFont(font);
    edit.setText(name);
    edit.setMaxLength(255);
    // The font is set before this line because the size hint's height depends on it. The width is
    // that of the name plus 32 pixels, so a name 60 pixels wide opens an editor of 92.
    edit.resize(QFontMetrics(font).horizontalAdvance(name) + 8 + 24, edit.sizeHint().height());
    edit.move(at);
    edit.deselect();
    edit.show();
    edit.setFocus();
}

bool NameEditorEvent(QEvent* e, const std::function<void(bool store)>& finish) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true for these keys keeps them from going further, so Return or Escape ends
        // the edit without also reaching the dialog around it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            finish(key != Qt::Key_Escape);
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Leaving the editor stores the name, but the event is still passed on so that the line
        // edit can do its own focus handling. Hiding an editor that has the focus also sends a
        // FocusOut, so a finish that hides it can be entered a second time.
        finish(true);
    }
    return false;
}

HeatMapWindowParts BuildHeatMapWindow(GraphWindow& window, const GraphState& state,
                                      std::function<void(QPainter&, const QRect&)> paint) {
    HeatMapWindowParts parts;
    window.resize(594, 534);
    // The layout, menu bar and view are children of the window, which deletes them; the returned
    // parts are plain pointers that do not own anything.
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    parts.menuBar = new QMenuBar(&window);
    box->setMenuBar(parts.menuBar);
    parts.view = new HeatMapView(&window);
    box->addWidget(parts.view);
    // The exposed area is filled before the caller paints, since the fill would otherwise cover
    // the drawing. The false asks for the colour background: the black-and-white choices apply to
    // output, not to the screen.
    parts.view->PaintRect = [&state, paint = std::move(paint)](QPainter& p, const QRect& exposed) {
        p.fillRect(exposed, toQColor(backgroundColor(state.colorTables, background(state), false)));
        paint(p, exposed);
    };
    // As a child of the viewport the editor is placed in viewport coordinates, which is what
    // OpenNameEditor passes to move(). It stays hidden until then.
    parts.nameEdit = new QLineEdit(parts.view->viewport());
    parts.nameEdit->hide();
    // The window's own eventFilter receives the editor's events, and can hand them to
    // NameEditorEvent.
    parts.nameEdit->installEventFilter(&window);
    return parts;
}

OutlineEditor* MakeOutlineEditor(GraphWindow& window, GraphState& state, HeatMapView* view,
                                 const std::function<void(QMenu&, QPoint)>& runPopup,
                                 std::function<void()> showHint, std::function<void()> outlineWhole) {
    auto* outlines = new OutlineEditor(state.dendrogramOptions, &window);
    outlines->Repaint = [view] { view->viewport()->update(); };
    outlines->OutlineWhole = std::move(outlineWhole);
    // The function is captured by reference, so one assigned to it after this call is still used.
    // It has to outlive the editor, which a temporary passed here would not.
    outlines->RunPopup = [&runPopup](QMenu& menu, QPoint at) {
        if (runPopup)
            runPopup(menu, at);
        else
            menu.exec(at);
    };
    // The hint is called without a test, so it must be set. Disarming resets only the cursor here;
    // what the tool tip says from then on is up to the hint.
    outlines->ArmedChanged = [view, showHint = std::move(showHint)](bool armed) {
        if (armed) {
            view->setToolTip(
                QStringLiteral("Left click element for outline starting corner\nand drag to outline "
                               "opposite ending corner"));
            view->viewport()->setCursor(Qt::CrossCursor);
        } else {
            showHint();
            view->viewport()->unsetCursor();
        }
    };
    return outlines;
}

QString LatinText(const std::string& s) {
    // Each byte becomes the character of the same number, and the explicit length keeps zero bytes
    // within the name.
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

int DendrogramBackground(const TDendrogramOptions& options) {
    return checkedBackground(options.GraphColor);
}

QColor DendrogramForeground(const GraphState& state) {
    return toQColor(foregroundColor(state.colorTables, DendrogramBackground(state.dendrogramOptions)));
}

void PaintPlacedGroupLegend(QPainter& p, const GraphState& state, const HeatMapMovables& movables,
                            const DendrogramRowStyle& style, const DendrogramLayout& frame,
                            const TDendrogramOptions& options, bool blackAndWhite, bool output,
                            bool thickerLines) {
    // The placement is put into a copy, so the caller's style keeps its own legend position. The
    // position comes from the movables each time, whatever the style held before.
    DendrogramRowStyle placed = style;
    placed.legendMoved = true;
    placed.legendTopLeft = movables.DrawingBox(movables.GroupLegend()).topLeft();
    // The band limits keep their wide defaults, so the legend is not cut to a part of the drawing.
    DendrogramPaintRequest r;
    r.blackAndWhite = blackAndWhite;
    r.output = output;
    r.thickerLines = thickerLines;
    DendrogramPainter::paintLegend(p, state.colorTables, frame, options, state.dendrogramFonts, placed, r);
}

bool AskWholeOutlines(QWidget* parent, const tavrel::app::TChildParams* main,
                      const std::vector<std::string>& rowNames, const std::vector<std::string>& columnNames,
                      const std::function<int(QDialog&)>& run, WholeOutlineChoice& chosen) {
    TSelectBoxForm form(main, parent);
    // The window's names go in only when the form has none after its construction from the main
    // matrix.
    if (form.listsEmpty()) {
        QStringList rows;
        QStringList columns;
        for (const std::string& n : rowNames)
            rows.push_back(LatinText(n));
        for (const std::string& n : columnNames)
            columns.push_back(LatinText(n));
        form.addNames(rows, columns);
    }
    // A cancelled dialog returns before anything is assigned, so the caller's earlier choice stays
    // intact.
    if (run(form) != QDialog::Accepted)
        return false;
    // This undoes LatinText: a name it made goes back to exactly the same bytes, so the chosen
    // names can be compared with the row and column names passed in.
    const auto latin = [](const QStringList& list) {
        std::vector<std::string> names;
        for (const QString& n : list)
            names.push_back(n.toLatin1().toStdString());
        return names;
    };
    chosen.rows = latin(form.chosenRows());
    chosen.columns = latin(form.chosenColumns());
    return true;
}

} // namespace graphs

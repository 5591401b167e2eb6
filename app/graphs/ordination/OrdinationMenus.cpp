/*
 * Builds the ordination window's menus as a set of Command records, each tying a name and caption
 * to a handler and, where needed, an enabled test, a checked test and a toolbar button. build()
 * creates the menus in the order they appear, and addCommand links a command to its button and
 * enters it in the window's command table. Opening a menu refreshes its commands from the current
 * state, and further handlers then rewrite captions that depend on the data. Those handlers find
 * commands by name, so a name must stay the same in both places. Commands added without a menu
 * serve toolbar buttons alone.
 */
#include "graphs/ordination/OrdinationMenus.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/EntityNames.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/TGraphSharedSettings.h"
#include "platform/SystemSeams.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <string>

namespace graphs {

// Needs the main menu and the tool buttons to exist already, because menus are added to the one
// and addCommand inspects the others. A second run on the same window would add the menus again.
void OrdinationMenus::build() {
    // The handlers capture this window pointer by value instead of the builder, so they depend on
    // the window's lifetime and not on that of this object.
    TGraphMainForm* const win = &form_;
    // Adds a submenu to `parent`, or a top-level menu to the menu bar when `parent` is null.
    auto menu = [win](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent ? parent->addMenu(caption) : win->Widgets().MainMenu->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        // Connected as soon as the menu is made. Qt runs slots in the order they were connected,
        // so caption handlers added later for the same menu see enabled states that are already
        // refreshed.
        QObject::connect(m, &QMenu::aboutToShow, win, [win, m] { win->CommandTable().refresh(m); });
        return m;
    };
    // Fills a Command from the common parts. Shortcuts and checked tests are set by the caller
    // afterwards. An empty `enabled` sets no condition, and a toolItem of 0 means no toolbar
    // button.
    auto cmd = [](const char* name, const QString& caption, std::function<void()> handler = {},
                  std::function<bool()> enabled = {}, int toolItem = 0) {
        Command c;
        c.name = name;
        c.text = caption.toStdString();
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        c.toolItem = toolItem;
        return c;
    };
    // These conditions are small closures evaluated at each refresh, so they read the state of
    // that moment and not of the time the menus were built.
    auto surfaceShown = [win] { return win->Surface() && win->Surface()->Visible; };
    // The second matrix counts as open when its slot has a file name.
    auto secondOpen = [win] { return !win->Parts().table.record(tavrel::app::SecondSlot).fileName.empty(); };
    // The printer query may be unset, so it is tested before the call; without it the printer
    // commands are disabled.
    auto printer = [] {
        return platform::systemSeams().printerAvailable && platform::systemSeams().printerAvailable();
    };
    auto hasColumns = [win] { return win->State().points.hasColumns; };
    auto twoAxes = [win] { return win->Model().Axes.mode() == TwoAxes; };
    // The one-axis plots are offered only while joint plot, successional vectors and grid are all
    // switched off, as those need two axes.
    auto plotKindsFree = [win] {
        return !win->ToolBar().down(TbJointPlot) && !win->ToolBar().down(TbSuccessionalVectors) &&
               !win->ToolBar().down(TbGrid);
    };
    auto overlayShown = [win] { return win->Surface() && win->Surface()->OverlayMode; };

    // File
    QMenu* file = menu(nullptr, "FileMenu", QStringLiteral("&File"));
    addCommand(file, cmd(
                         "SaveGraph", QStringLiteral("&Save Graph"), [win] { win->Output().SaveGraph(); },
                         [win, surfaceShown] {
                             // Plain saving needs the file name of an earlier save; until there is
                             // one, Save Graph As is the way to save.
                             return surfaceShown() && !win->Output().LastGraphFileName().isEmpty();
                         }));
    addCommand(file, cmd(
                         "SaveGraphAs", QStringLiteral("Save Graph &As"),
                         [win] { win->Output().SaveGraphAs(); }, surfaceShown));
    addCommand(file,
               cmd("FileResolution", QStringLiteral("&Resolution"), [win] { win->Output().Resolution(); }));
    file->addSeparator();
    QMenu* scores = menu(file, "SaveScoresAs", QStringLiteral("Sa&ve Scores As"));
    // The captions of these two submenus end in a colon and are completed with the entity names
    // whenever the parent menu opens.
    QMenu* rows = menu(scores, "SaveRowScores", QStringLiteral("&Rows:"));
    // The argument picks the scores: 0 for the rows, 1 for the columns. The column commands also
    // need a graph that has columns.
    addCommand(rows, cmd("RowsTextFile", QStringLiteral("&Text File"),
                         [win] { win->ScoreExports().SaveScoresAsTextFileClick(0); }));
    addCommand(rows, cmd("RowsSpreadsheet", QStringLiteral("&Spreadsheet"),
                         [win] { win->ScoreExports().SaveAsSpreadsheetClick(0); }));
    QMenu* cols = menu(scores, "SaveColScores", QStringLiteral("&Cols:"));
    addCommand(cols, cmd(
                         "ColsTextFile", QStringLiteral("&Text File"),
                         [win] { win->ScoreExports().SaveScoresAsTextFileClick(1); }, hasColumns));
    addCommand(cols, cmd(
                         "ColsSpreadsheet", QStringLiteral("&Spreadsheet"),
                         [win] { win->ScoreExports().SaveAsSpreadsheetClick(1); }, hasColumns));
    addCommand(scores, cmd(
                           "AddToSecond", QStringLiteral("&Add To Second:"),
                           [win] { win->ScoreExports().AddToSecondClick(); },
                           [win] { return SecondMatrixOpen(win->Parts().table); }));
    QMenu* tips = menu(scores, "SaveJointPlotTips", QStringLiteral("&Joint Plot Tips"));
    // Asks for the joint plot's list, so the tips can be saved just when there is one.
    auto jointPlotList = [win] { return win->ScoreExports().HasJointPlotList(); };
    addCommand(tips, cmd(
                         "TipsTextFile", QStringLiteral("&Text File"),
                         [win] { win->ScoreExports().SaveJointPlotTipsAsTextFileClick(); }, jointPlotList));
    addCommand(tips,
               cmd(
                   "TipsSpreadsheet", QStringLiteral("&Spreadsheet"),
                   [win] { win->ScoreExports().SaveJointPlotTipsAsSpreadsheetClick(); }, jointPlotList));
    QMenu* centroids = menu(scores, "SaveGroupCentroids", QStringLiteral("&Group Centroids"));
    // Centroids need a grouping variable list; without it there are no groups to average.
    auto grouping = [win] { return win->State().coding.groupVariableList.has_value(); };
    addCommand(centroids, cmd(
                              "CentroidsTextFile", QStringLiteral("&Text File"),
                              [win] { win->ScoreExports().SaveCentroidsAsTextFileClick(); }, grouping));
    addCommand(centroids, cmd(
                              "CentroidsSpreadsheet", QStringLiteral("&Spreadsheet"),
                              [win] { win->ScoreExports().SaveCentroidsAsSpreadsheetClick(); }, grouping));
    // Captions that name the entities and the second matrix.
    QObject::connect(scores, &QMenu::aboutToShow, win, [win, rows, cols] {
        // The title is built from its fixed start each time instead of being extended, so opening
        // the menu repeatedly does not make it grow.
        rows->setTitle(QStringLiteral("&Rows: ") + RowEntityName(win->Parts()));
        cols->setTitle(QStringLiteral("&Cols: ") + ColumnEntityName(win->Parts()));
        if (QAction* a = win->action(QStringLiteral("AddToSecond")))
            a->setText(AddToSecondCaption(win->Parts().table));
    });
    addCommand(file, cmd("SaveEnvelopeCurves", QStringLiteral("Save &Envelope Curves"),
                         [win] { win->Overlays().SaveEnvelopeCurvesClick(); }));
    addCommand(file, cmd(
                         "SaveContourValues", QStringLiteral("Save Contour &Values"),
                         [win] { win->Contours().SaveContourValuesClick(); },
                         [win] { return win->Contours().ContourValuesAvailable(); }));
    file->addSeparator();
    addCommand(file, cmd("OpenPreferences", QStringLiteral("&Open Preferences"),
                         [win] { win->PreferenceCmds().OpenPreferencesClick(); }));
    addCommand(file, cmd("SavePreferencesAs", QStringLiteral("Sa&ve Preferences As"),
                         [win] { win->PreferenceCmds().SavePreferencesAsClick(); }));
    file->addSeparator();
    addCommand(file, cmd(
                         "Print", QStringLiteral("&Print"), [win] { win->OutputCmds().PrintClick(); },
                         [win, printer] {
                             // Either the visible plot or the statistics text can be printed, so
                             // one of them is enough, provided there is a printer.
                             return printer() && ((win->Surface() && win->Surface()->Visible) ||
                                                  win->Widgets().StatisticsText->isVisible());
                         },
                         TbPrint));
    addCommand(
        file,
        cmd(
            "PrintPreview", QStringLiteral("Print Pre&view"), [win] { win->Output().PrintPreview(); },
            [win, surfaceShown] { return surfaceShown() && !win->Widgets().StatisticsText->isVisible(); }));
    addCommand(file, cmd(
                         "PrintSetup", QStringLiteral("Pri&nt Setup"), [win] { win->Output().PrintSetup(); },
                         printer));
    addCommand(
        file, cmd(
                  "PageSetup", QStringLiteral("Pa&ge Setup"), [win] { win->Output().PageSetup(); }, printer));
    file->addSeparator();
    addCommand(file, cmd("Close", QStringLiteral("&Close"), [win] { win->close(); }));

    // Edit
    QMenu* edit = menu(nullptr, "EditMenu", QStringLiteral("&Edit"));
    // Held in a variable because the helper takes no shortcut; it must be set before addCommand
    // takes the command.
    Command copy = cmd(
        "Copy2Clipboard", QStringLiteral("&Copy"), [win] { win->OutputCmds().CopyClick(false); },
        [win, surfaceShown] {
            // Without a visible plot, copying needs selected text in the statistics view. With a
            // plot, no selection is needed.
            return surfaceShown() || (win->Widgets().StatisticsText->isVisible() &&
                                      win->Widgets().StatisticsText->textCursor().hasSelection());
        });
    copy.shortcut = "Ctrl+C";
    addCommand(edit, copy);
    Command bitmap = cmd(
        "CopyAsBitmap", QStringLiteral("Copy As &Bitmap"), [win] { win->OutputCmds().CopyClick(true); },
        surfaceShown);
    bitmap.shortcut = "Ctrl+B";
    addCommand(edit, bitmap);
    addCommand(edit,
               cmd("EditResolution", QStringLiteral("&Resolution"), [win] { win->Output().Resolution(); }));
    // Captions that carry the resolution and the picture size.
    auto captions = [win, surfaceShown] {
        // The same resolution command stands in the File and the Edit menu under two names, so
        // both captions are updated together.
        for (const char* name : {"FileResolution", "EditResolution"})
            if (QAction* a = win->action(QString::fromLatin1(name)))
                a->setText(win->Output().ResolutionCaption());
        const bool shownNow = surfaceShown();
        // The picture size is part of the caption only while a plot is visible; otherwise the
        // plain caption returns.
        if (QAction* a = win->action(QStringLiteral("CopyAsBitmap")))
            a->setText(shownNow ? win->Output().CopyAsBitmapCaption() : QStringLiteral("Copy as &Bitmap"));
        // Tells the user what Copy will deliver: a metafile while the plot is visible, otherwise
        // the plain copy command.
        if (QAction* a = win->action(QStringLiteral("Copy2Clipboard")))
            a->setText(shownNow ? QStringLiteral("Copy As &Metafile") : QStringLiteral("&Copy"));
    };
    // One handler serves both menus, since each holds a resolution entry and either may be opened
    // first.
    QObject::connect(file, &QMenu::aboutToShow, win, captions);
    QObject::connect(edit, &QMenu::aboutToShow, win, captions);
    edit->addSeparator();
    // Selecting everything applies to the statistics text, not to the plot.
    Command all = cmd(
        "SelectAll", QStringLiteral("Select &All"), [win] { win->SelectAllClick(); },
        [win] { return win->Widgets().StatisticsText->isVisible(); });
    all.shortcut = "Ctrl+A";
    addCommand(edit, all);
    addCommand(edit, cmd(
                         "AddTextLabel", QStringLiteral("&Add Text Label"),
                         [win] { win->Labels().TextSpeedButtonClick(); }, surfaceShown, TbTextLabel));

    // Graph
    QMenu* graph = menu(nullptr, "GraphMenu", QStringLiteral("&Graph"));
    // Commands in this menu that name a toolbar item share its button: addCommand makes the menu
    // entry switch the button before the handler runs.
    addCommand(graph, cmd(
                          "SimpleScatterplot", QStringLiteral("Simple S&catterplot"),
                          [win] { win->ScatterplotClick(); }, {}, TbScatterplot));
    // The two overlay commands run the same handler and differ in the matrix slot they pass. The
    // second one also requires that slot to be open.
    addCommand(graph, cmd(
                          "OverlayMain", QStringLiteral("Overlay From &Main Matrix"),
                          [win] { win->Overlays().OverlaySpeedButtonClick(tavrel::app::MainSlot); }, {},
                          TbOverlayMain));
    addCommand(graph, cmd(
                          "OverlaySecond", QStringLiteral("Overlay From &Second Matrix"),
                          [win] { win->Overlays().OverlaySpeedButtonClick(tavrel::app::SecondSlot); },
                          secondOpen, TbOverlaySecond));
    // The joint plot needs the second matrix open as well as a plot of two axes.
    addCommand(graph, cmd(
                          "JointPlot", QStringLiteral("&Joint Plot (Biplot)"),
                          [win] { win->JointPlotting().JointPlotSpeedButtonClick(); },
                          [secondOpen, twoAxes] { return secondOpen() && twoAxes(); }, TbJointPlot));
    addCommand(graph,
               cmd(
                   "SuccessionalVectors", QStringLiteral("Successional &Vectors"),
                   [win] { win->Vectors().VectorsSpeedButtonClick(); }, twoAxes, TbSuccessionalVectors));
    addCommand(graph, cmd(
                          "Grid", QStringLiteral("&Grid"), [win] { win->Vectors().GridSpeedButtonClick(); },
                          twoAxes, TbGrid));
    // An axis is left out only when there are at least three and two of them are plotted.
    addCommand(
        graph,
        cmd(
            "OverlayAxisNotShown", QStringLiteral("Overlay &From Axis Not Shown"),
            [win] { win->Overlays().OverlayAxisNotShown(); },
            [win] { return win->Model().Axes.axisCount() >= 3 && win->Model().Axes.mode() == TwoAxes; }));
    graph->addSeparator();
    addCommand(graph,
               cmd(
                   "ConvexHulls", QStringLiteral("Convex &Hulls"),
                   [win] { win->ConvexHulls().ConvexHullsSpeedButtonClick(); },
                   [win] { return win->State().coding.groupVariableList.has_value(); }, TbConvexHulls));
    addCommand(graph, cmd(
                          "PlexusWeak", QStringLiteral("&Weak Plexus Association Lines"),
                          [win] { win->Plexus().PlexusWeakSpeedButtonClick(); }, hasColumns, TbPlexusWeak));
    addCommand(graph,
               cmd(
                   "PlexusStrong", QStringLiteral("Stro&ng Plexus Association Lines"),
                   [win] { win->Plexus().PlexusStrongSpeedButtonClick(); }, hasColumns, TbPlexusStrong));
    // Contours and hilltops need at least one column of type "Q" in either matrix. The column
    // types are scanned at each refresh, so a matrix opened later enables the commands without
    // rebuilding the menu.
    auto quantitativeColumn = [win] {
        for (int slot : {int(tavrel::app::MainSlot), int(tavrel::app::SecondSlot)}) {
            // A slot without a file name is passed over, whatever column types its record holds.
            const auto& r = win->Parts().table.record(slot);
            if (!r.fileName.empty())
                for (const std::string& t : r.columnTypes)
                    if (t == "Q")
                        return true;
        }
        return false;
    };
    addCommand(graph, cmd(
                          "ContourOverlay", QStringLiteral("Contour &Overlay"),
                          [win] { win->Contours().ContourOverlaySpeedButtonClick(); },
                          [quantitativeColumn, twoAxes] { return quantitativeColumn() && twoAxes(); },
                          TbContourOverlay));
    addCommand(graph,
               cmd(
                   "Hilltops", QStringLiteral("H&illtops"),
                   [win] { win->HillTops().HillTopsSpeedButtonClick(); },
                   [quantitativeColumn, twoAxes] { return quantitativeColumn() && twoAxes(); }, TbHilltops));
    graph->addSeparator();
    // Stops at the last entry of the list: with 5 overlays the indices run from 0 to 4, so Next is
    // disabled at 4 and Previous at 0.
    Command next = cmd(
        "NextOverlay", QStringLiteral("&Next Overlay"),
        [win] { win->OverlayList().OverlaySpinButtonDownClick(); },
        [win, overlayShown] {
            return overlayShown() &&
                   win->Model().OverlayIndex < win->Widgets().OverlayVarComboBox->count() - 1;
        });
    next.shortcut = "F2";
    addCommand(graph, next);
    Command previous = cmd(
        "PreviousOverlay", QStringLiteral("&Previous Overlay"),
        [win] { win->OverlayList().OverlaySpinButtonUpClick(); },
        [win, overlayShown] { return overlayShown() && win->Model().OverlayIndex > 0; });
    previous.shortcut = "F3";
    addCommand(graph, previous);
    graph->addSeparator();
    // Static storage lets the caption handler below use the names without capturing them, long
    // after this function has returned.
    static const char* speciesNames[3] = {"SpeciesAsPoints", "SpeciesAsLines", "SpeciesAsBoth"};
    static const char* speciesCaptions[3] = {"Species As Poin&ts", "Species As &Lines", "Species As &Both"};
    // The three entries act as a choice of one: the tag is passed to the handler, and the entry
    // whose tag equals the model's SpeciesAs is checked.
    for (int tag = 0; tag < 3; ++tag) {
        Command c = cmd(
            speciesNames[tag], QString::fromLatin1(speciesCaptions[tag]),
            [win, tag] { win->PreferenceCmds().SpeciesAsClick(tag); }, hasColumns);
        c.checkable = true;
        c.checked = [win, tag] { return win->Model().SpeciesAs == tag; };
        addCommand(graph, c);
    }
    addCommand(graph, cmd(
                          "JointPlotCutoff", QStringLiteral("Joint Plot Cuto&ff"),
                          [win] { win->JointPlotting().VariableCutoffButtonClick(); }, secondOpen));
    // Not offered while an overlay is showing, even if the graph has columns.
    addCommand(graph, cmd(
                          "SpeciesLabelFrequencyCutoff", QStringLiteral("Species Label Fre&quency Cutoff"),
                          [win] { win->PreferenceCmds().SpeciesLabelFrequencyCutoffClick(); },
                          [hasColumns, overlayShown] { return hasColumns() && !overlayShown(); }));
    // Rewrites the captions that quote current values. The lookups of the species and cutoff
    // entries are used without a null test, so these names must match commands added above.
    QObject::connect(graph, &QMenu::aboutToShow, win, [win] {
        // Captions that follow the graph: the column entity and the cutoff.
        const QString entity = ColumnEntityName(win->Parts());
        // Joined to the column entity's name, so the species entries are shown under the name the
        // data uses.
        static const char* suffix[3] = {" As Poin&ts", " As &Lines", " As &Both"};
        for (int tag = 0; tag < 3; ++tag)
            win->action(QString::fromLatin1(speciesNames[tag]))
                ->setText(entity + QString::fromLatin1(suffix[tag]));
        win->action(QStringLiteral("JointPlotCutoff"))
            ->setText(QStringLiteral("Joint Plot Cuto&ff: ") +
                      QString::fromStdString(win->State().graphOptionExtras.VariableCutoff));
        win->action(QStringLiteral("SpeciesLabelFrequencyCutoff"))
            ->setText(entity + " Fre&quency Cutoff For Labels: " +
                      QString::number(win->State().graphOptionExtras.SpeciesFrequency) + "%");
        // A hidden axis has a number to show only while the command is enabled. The refresh
        // connected earlier has already brought isEnabled up to date for this opening; a disabled
        // entry keeps the caption it had.
        if (QAction* notShown = win->action(QStringLiteral("OverlayAxisNotShown")); notShown->isEnabled())
            notShown->setText(QStringLiteral("Overlay &From Axis ") +
                              QString::number(win->Model().Axes.hiddenAxis()));
    });

    // Axes
    QMenu* axes = menu(nullptr, "AxesMenu", QStringLiteral("&Axes"));
    // The position gives the pair number: pair 1 is axes 1 and 2, pair 2 is 1 and 3, pair 3 is 2
    // and 3. The handlers and the axis model use the same numbers.
    static const char* pairCaptions[3] = {"&1 vs 2", "1 vs &3", "&2 vs 3"};
    for (int pair = 1; pair <= 3; ++pair) {
        // The name is a temporary string that ends with this statement, so the command has to keep
        // its own copy of the text.
        Command c =
            cmd(("AxesPair" + std::to_string(pair)).c_str(), QString::fromLatin1(pairCaptions[pair - 1]),
                [win, pair] { win->AxisControls().AxisPairClick(pair); },
                [win, pair] { return win->Model().Axes.pairAvailable(pair); });
        c.checkable = true;
        // The mode is tested too, because in the one-axis modes currentPair() holds an axis
        // number. With axis 2 against rank it is 2, which would otherwise check the entry for 1 vs
        // 3 as well.
        c.checked = [win, pair] {
            return win->Model().Axes.mode() == TwoAxes && win->Model().Axes.currentPair() == pair;
        };
        addCommand(axes, c);
    }
    axes->addSeparator();
    // Adds both orders as a choice of one. Each entry sets its order outright instead of flipping
    // the present one, so choosing the checked entry asks for the order already in use.
    for (bool swapped : {false, true}) {
        Command c = cmd(
            swapped ? "AxesYvsX" : "AxesXvsY",
            swapped ? QStringLiteral("&Y vs X") : QStringLiteral("&X vs Y"),
            [win, swapped] { win->AxisControls().SwapClick(swapped); },
            [win] { return win->Model().Axes.axisCount() >= 2; });
        c.checkable = true;
        c.checked = [win, swapped] { return win->Model().Axes.swapped() == swapped; };
        addCommand(axes, c);
    }
    axes->addSeparator();
    // Adds one entry for a single-axis plot. The helper captures by reference, which holds because
    // it is called only inside this function; the closures it stores copy what they need.
    auto oneAxisItem = [&](const std::string& name, const QString& caption, int axis, int mode,
                           std::function<void()> handler) {
        Command c = cmd(name.c_str(), caption, std::move(handler), [win, axis, plotKindsFree] {
            return win->Model().Axes.axisAvailable(axis) && plotKindsFree();
        });
        c.checkable = true;
        // Mode and axis must both match, since the same axis appears in the rank, horizontal and
        // vertical entries.
        c.checked = [win, axis, mode] {
            return win->Model().Axes.mode() == mode && win->Model().Axes.currentPair() == axis;
        };
        addCommand(axes, c);
    };
    // The three families below differ in the mode they check for and the handler they call, and
    // each has an entry for axes 1 to 3.
    for (int axis = 1; axis <= 3; ++axis)
        oneAxisItem("Axis" + std::to_string(axis) + "VsRank",
                    QString::number(axis) + QStringLiteral(" vs Rank"), axis, AxisAgainstRank,
                    [win, axis] { win->AxisControls().AxisRankClick(axis); });
    axes->addSeparator();
    // The flag passed to AxisOnlyClick selects the direction: false for horizontal, true for
    // vertical.
    for (int axis = 1; axis <= 3; ++axis)
        oneAxisItem("Axis" + std::to_string(axis) + "OnlyHorizontal",
                    QString::number(axis) + QStringLiteral(" Only Horizontal"), axis, OneAxisHorizontal,
                    [win, axis] { win->AxisControls().AxisOnlyClick(axis, false); });
    for (int axis = 1; axis <= 3; ++axis)
        oneAxisItem("Axis" + std::to_string(axis) + "OnlyVertical",
                    QString::number(axis) + QStringLiteral(" Only Vertical"), axis, OneAxisVertical,
                    [win, axis] { win->AxisControls().AxisOnlyClick(axis, true); });
    axes->addSeparator();
    // Jitter spreads points along the unused direction, so it is offered for the two one-axis
    // modes but not for an axis against rank.
    Command jitter = cmd(
        "OneAxisJittered", QStringLiteral("One Axis &Jittered"),
        [win] { win->AxisControls().OneAxisJitteredClick(); },
        [win] {
            return win->Model().Axes.mode() == OneAxisHorizontal ||
                   win->Model().Axes.mode() == OneAxisVertical;
        });
    jitter.checkable = true;
    jitter.checked = [win] { return win->Model().Axes.jittered(); };
    addCommand(axes, jitter);
    // A toolbar button without a menu entry. The click has already changed the button when the
    // handler runs, so its state is passed on as the wanted order.
    addCommand(
        nullptr,
        cmd(
            "SwapXY", QString(), [win] { win->AxisControls().SwapClick(win->ToolBar().down(TbSwapXY)); },
            [win] { return win->Model().Axes.axisCount() >= 2 && win->Model().Axes.mode() == TwoAxes; },
            TbSwapXY));

    // Scaling
    QMenu* scaling = menu(nullptr, "ScalingMenu", QStringLiteral("&Scaling"));
    // The position is the value kept in AxisScaling: 0 for raw scores, 1 for proportion of
    // maximum, 2 for minimum to maximum.
    static const char* scalingCaptions[3] = {"&Raw Scores", "&Proportion Of Max", "&Min To Max"};
    for (int k = 0; k < 3; ++k) {
        // Only proportion of maximum needs two axes. Both results are written as std::function
        // because a closure and an empty function would otherwise give the conditional no common
        // type.
        Command c = cmd(("Scaling" + std::to_string(k)).c_str(), QString::fromLatin1(scalingCaptions[k]),
                        [win, k] { win->AxisControls().ScalingClick(k); },
                        k == 1 ? std::function<bool()>(twoAxes) : std::function<bool()>());
        c.checkable = true;
        c.checked = [win, k] { return win->State().graphOptionExtras.AxisScaling == k; };
        addCommand(scaling, c);
    }
    scaling->addSeparator();
    // Vertical reflection needs a vertical direction to flip, so it is disabled when a single axis
    // is drawn horizontally. The argument is 2 for vertical and 1 for horizontal.
    Command flipV = cmd(
        "ReflectVertically", QStringLiteral("Reflect &Vertically"),
        [win] { win->AxisControls().ReflectionClick(2); },
        [win] { return win->Model().Axes.mode() != OneAxisHorizontal; });
    flipV.checkable = true;
    // The reflection is stored per axis, not per direction, so the check mark follows whichever
    // axis is now drawn vertically and can change with the axis pair.
    flipV.checked = [win] { return win->Model().Axes.reflected(win->Model().Axes.verticalAxis()); };
    addCommand(scaling, flipV);
    // The counterpart for the horizontal direction, disabled when a single axis is drawn
    // vertically.
    Command flipH = cmd(
        "ReflectHorizontally", QStringLiteral("Reflect &Horizontally"),
        [win] { win->AxisControls().ReflectionClick(1); },
        [win] { return win->Model().Axes.mode() != OneAxisVertical; });
    flipH.checkable = true;
    flipH.checked = [win] { return win->Model().Axes.reflected(win->Model().Axes.horizontalAxis()); };
    addCommand(scaling, flipH);
    scaling->addSeparator();
    // Needs a visible plot, as its handler works on the axes being shown.
    addCommand(scaling,
               cmd(
                   "TickMarks", QStringLiteral("Tick Marks Every &X Units"),
                   [win] { win->AxisControls().TickMarksSpeedButtonClick(); }, surfaceShown, TbTickMarks));
    // The vector scaling is set in the cutoff dialog.
    addCommand(scaling, cmd(
                            "JointPlotScaling", QStringLiteral("Joint Plot &Scaling"),
                            [win] { win->JointPlotting().VariableCutoffButtonClick(); }, secondOpen));

    // Rotate
    QMenu* rotate = menu(nullptr, "RotateMenu", QStringLiteral("&Rotate"));
    // Rotation turns the plane of two axes, so it needs a visible plot and the two-axis mode.
    auto rotationPossible = [win] {
        return win->Surface() && win->Surface()->Visible && win->Model().Axes.mode() == TwoAxes;
    };
    addCommand(rotate, cmd(
                           "NoRotation", QStringLiteral("By &Original Vectors"),
                           [win] { win->AxisControls().NoRotation(); },
                           [win, rotationPossible] {
                               // Rotation is kept for each axis pair, so this is offered only if
                               // the current pair has been turned. If pair 1 is rotated by 30 and
                               // pair 2 by 0, switching to pair 2 disables it.
                               return rotationPossible() &&
                                      win->Model().Axes.rotation(win->Model().Axes.currentPair()) != 0;
                           }));
    addCommand(rotate, cmd(
                           "RotateByAngle", QStringLiteral("By &Angle"),
                           [win] { win->AxisControls().RotateByAngleClick(); }, rotationPossible));
    addCommand(rotate, cmd(
                           "RotateContinuous", QStringLiteral("By Angle &Continuous"),
                           [win] { win->AxisControls().RotateByAngleContinuousClick(); }, rotationPossible));
    // The argument selects the matrix the variable comes from: 0 for the main one, 1 for the
    // second, which must also be open.
    addCommand(rotate, cmd(
                           "RotateByVariableMain", QStringLiteral("By Variable &Main Matrix"),
                           [win] { win->AxisControls().RotateByVariableClick(0); }, rotationPossible));
    addCommand(rotate, cmd(
                           "RotateByVariableSecond", QStringLiteral("By Variable &Second Matrix"),
                           [win] { win->AxisControls().RotateByVariableClick(1); },
                           [rotationPossible, secondOpen] { return rotationPossible() && secondOpen(); }));
    // Another button without a menu entry; it shares the condition of the rotation commands above.
    addCommand(nullptr,
               cmd(
                   "RotateButton", QString(), [win] { win->AxisControls().RotateSpeedButtonClick(); },
                   rotationPossible, TbRotate));

    // Groups
    QMenu* groups = menu(nullptr, "GroupsMenu", QStringLiteral("Grou&ps"));
    auto categories = [win] { return win->Model().Categories.count(); };
    addCommand(groups, cmd(
                           "SelectGroupingVariable", QStringLiteral("&Select Grouping Variable"),
                           [win] { win->Grouping().SelectGroupClick(); },
                           [win] { return win->State().coding.groupVariableList.has_value(); }));
    // Reordering needs at least two categories and a legend that is switched on.
    addCommand(groups, cmd(
                           "ReorderCategories", QStringLiteral("&Reorder Categories"),
                           [win] { win->Grouping().ReorderCategoriesClick(); },
                           [win, categories] {
                               return win->Surface() && categories() > 1 &&
                                      win->State().graphOptions.ShowLegend;
                           }));
    // Works with a single category too, as it asks for a grouping variable and not for a category
    // count.
    addCommand(groups, cmd(
                           "HideCategories", QStringLiteral("&Hide Categories"),
                           [win] { win->Grouping().HideCategoriesClick(); },
                           [win] {
                               return win->Surface() != nullptr &&
                                      win->State().coding.groupVariableList.has_value();
                           }));
    addCommand(groups, cmd(
                           "HideConvexHulls", QStringLiteral("Hide Con&vex Hulls"),
                           [win] { win->ConvexHulls().HideConvexHullsClick(); },
                           [win, categories] { return win->Surface() && categories() > 1; }));
    // The intersection is a way of showing the hulls, so it depends on the hull button being down.
    addCommand(groups, cmd(
                           "ConvexHullsIntersection", QStringLiteral("&Convex Hulls Intersection"),
                           [win] { win->ConvexHulls().ConvexHullIsIntersectionClick(); },
                           [win] { return win->ToolBar().down(TbConvexHulls); }));

    // Statistics
    QMenu* statistics = menu(nullptr, "StatisticsMenu", QStringLiteral("&Statistics"));
    // The argument is the matrix to correlate with: 0 for the main, 1 for the second. The second
    // needs an open file, while the others here have no condition.
    addCommand(statistics,
               cmd(
                   "CorrelationsMain", QStringLiteral("Correlations With &Main Matrix"),
                   [win] { win->Statistics().CorrelationsButtonClick(0); }, {}, TbCorrelationsMain));
    addCommand(statistics, cmd(
                               "CorrelationsSecond", QStringLiteral("Correlations With &Second Matrix"),
                               [win] { win->Statistics().CorrelationsButtonClick(1); }, secondOpen,
                               TbCorrelationsSecond));
    addCommand(statistics,
               cmd(
                   "PercentVariance", QStringLiteral("&Percent Of Variance In Distance Matrix"),
                   [win] { win->Statistics().PercentVarianceSpeedButtonClick(); }, {}, TbPercentVariance));
    addCommand(statistics, cmd(
                               "PlexusValues", QStringLiteral("Ple&xus Values"),
                               [win] { win->Statistics().PlexusValuesClick(); }, {}, TbPlexusValues));

    // Options
    QMenu* options = menu(nullptr, "OptionsMenu", QStringLiteral("&Options"));
    addCommand(options, cmd(
                            "Preferences", QStringLiteral("&Preferences"),
                            [win] { win->PreferenceCmds().PreferencesClick(); }, {}, TbPreferences));
    addCommand(options, cmd("CustomizeToolbar", QStringLiteral("&Customize Toolbar"),
                            [win] { win->ToolBar().customize(); }));
}

// Enters a command in the window's table, first tying it to its toolbar button if that button is
// checkable. `menu` may be null for a command that lives on the toolbar alone. The command is
// taken by value because it is completed here before being stored.
void OrdinationMenus::addCommand(QMenu* menu, Command command) {
    TGraphMainForm* const win = &form_;
    // Commands of checkable toolbar buttons: the menu item toggles the
    // button, and the handler reads the button as a click would leave it.
    const int item = command.toolItem;
    // Item 0 stands for no button, and the index must be inside the button array before it is
    // used. A missing or plain push button leaves the command as it came.
    if (item > 0 && item < TbItemCount && ui_.ToolButtons[item] && ui_.ToolButtons[item]->isCheckable()) {
        // A checked test set by the caller takes precedence; otherwise the check mark mirrors the
        // button.
        if (!command.checked)
            command.checked = [win, item] { return win->ToolBar().down(item); };
        // Without a menu there is no entry to carry a check mark.
        command.checkable = menu != nullptr;
        // A real click changes the button before its handler runs, and this gives a menu choice
        // the same order. With Joint Plot off, choosing it puts the button down first, so the
        // handler finds it down and can switch the plot on; without this step it would read the
        // old state.
        command.beforeMenuRun = [win, item] { win->ToolBar().setDown(item, !win->ToolBar().down(item)); };
    }
    // Moved from here, so `command` must not be read after this call; the closures above hold
    // their own copy of the item number.
    win->CommandTable().add(menu, std::move(command), win);
}

} // namespace graphs

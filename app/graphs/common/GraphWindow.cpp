/*
 * Joins a command table, its menus and tool-bar buttons, an output service and a size panel into
 * one dialog base. A derived window first adds commands, then buttons, which look up their command
 * by name; a menu refreshes its own items as it opens, and RefreshCommands brings the buttons up
 * to date. Output commands read output_ only when they are tested or run, so they may be added
 * before SetOutput, but it must be set before they are used. Resize events go to the size panel
 * once ShowSizeWhileResizing has supplied a size routine.
 */
#include "graphs/common/GraphWindow.h"

#include "graphs/common/GraphSizePanel.h"
#include "base/core/FileUtils.h"
#include "base/HelpCommands.h"
#include "base/ModalDialogs.h"
#include "matrix/SlotGuards.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace graphs {

namespace {

bool printerAvailable() {
    // A seam that was never set counts as no printer, which leaves the print commands disabled.
    const auto& printer = platform::systemSeams().printerAvailable;
    return printer && printer();
}

} // namespace

GraphWindow::GraphWindow(tavrel::app::AppFolders& folders, tavrel::app::WindowPlace& previewPlace,
                         QWidget* parent)
    : QDialog(parent), folders_(folders), previewPlace_(previewPlace) {}

GraphWindow::~GraphWindow() = default;

QAction* GraphWindow::action(const QString& name) const {
    return commands_.action(name);
}

QToolButton* GraphWindow::CommandButton(const QString& name) const {
    // The list keeps the order in which buttons were added; if a command has several buttons, the
    // first is returned.
    for (const auto& [command, button] : buttons_)
        if (command == name)
            return button;
    return nullptr;
}

std::vector<QToolButton*> GraphWindow::CommandButtons() const {
    std::vector<QToolButton*> all;
    for (const auto& b : buttons_)
        all.push_back(b.second);
    return all;
}

void GraphWindow::NotAvailable() {
    platform::ui().messageBox(platform::MsgKind::Information, CommandActions::notAvailableText());
}

QString GraphWindow::AskSaveFileName(const QString& caption, const QString& initial, const QString& filter,
                                     const QString& suffix) {
    for (;;) {
        QString chosen = platform::ui().saveFileName(caption, initial, filter);
        if (chosen.isEmpty())
            return {};
        // The suffix goes on before the reserved-name check, so the check sees the final name.
        // With suffix "emf", "plot" becomes "plot.emf", while "plot.v2" stays as it is because
        // "v2" already counts as a suffix.
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + suffix;
        // 6: a reserved name, ask again; 2: the user gave up.
        const int check = tavrel::app::CheckReservedFileName(chosen);
        // The dialog opens again with the original `initial`, not with the rejected name.
        if (check == 6)
            continue;
        if (check == 2)
            return {};
        return chosen;
    }
}

QString GraphWindow::SaveGraphFileCopy(const QString& file, const QString& caption, const QString& filter,
                                       const QString& suffix,
                                       const std::function<bool(const QString&, const QString&)>& copy) {
    const QString chosen = AskSaveFileName(
        caption, platform::fromFileText(tavrel::app::GetDefaultFolder(folders_)), filter, suffix);
    // The tests run in this order so that `copy` is called only with a chosen name; an empty
    // `copy` counts as a failed one.
    if (chosen.isEmpty() || !copy || !copy(file, chosen))
        return {};
    return chosen;
}

int GraphWindow::RunModal(const std::function<int(QDialog&)>& seam, QDialog& dialog) {
    return ModalDialogs::Exec(dialog, seam);
}

QMenu* GraphWindow::AddMenu(QMenuBar* bar, const QString& caption, const char* name) {
    QMenu* m = bar->addMenu(caption);
    if (name)
        m->setObjectName(QString::fromLatin1(name));
    connect(m, &QMenu::aboutToShow, this, [this, m] { commands_.refresh(m); });
    return m;
}

QMenu* GraphWindow::AddSubMenu(QMenu* parent, const QString& caption, const char* name) {
    QMenu* m = parent->addMenu(caption);
    if (name)
        m->setObjectName(QString::fromLatin1(name));
    connect(m, &QMenu::aboutToShow, this, [this, m] { commands_.refresh(m); });
    return m;
}

Command& GraphWindow::AddCommand(QMenu* menu, const char* name, const QString& caption,
                                 std::function<void()> handler, std::function<bool()> enabled,
                                 const QKeySequence& shortcut) {
    Command c;
    c.name = name;
    c.text = caption.toStdString();
    // Portable text does not depend on the interface language: Ctrl with C is stored as "Ctrl+C".
    c.shortcut = shortcut.toString(QKeySequence::PortableText).toStdString();
    c.handler = std::move(handler);
    c.enabled = std::move(enabled);
    return commands_.add(menu, std::move(c), this);
}

Command& GraphWindow::AddOutputCommand(QMenu* menu, OutputCommand which, std::function<bool()> enabled) {
    // Evaluated at each test, so the answer follows the graph now shown; before SetOutput it is
    // simply false.
    const auto shown = [this] { return output_ && !output_->Source().size().isEmpty(); };
    // Joins the built-in condition with the caller's. An empty second condition adds nothing, and
    // otherwise it is asked only after the first holds, so it may count on what the first
    // established.
    auto both = [](std::function<bool()> a, std::function<bool()> b) -> std::function<bool()> {
        if (!b)
            return a;
        return [a = std::move(a), b = std::move(b)] { return a() && b(); };
    };
    switch (which) {
    case OutputCommand::SaveGraph:
        // Without a file saved in this showing it asks for one, as Save
        // Graph As does.
        return AddCommand(
            menu, "SaveGraph", QStringLiteral("&Save Graph"), [this] { output_->SaveGraph(); },
            both(shown, std::move(enabled)));
    case OutputCommand::SaveGraphAs:
        return AddCommand(
            menu, "SaveGraphAs", QStringLiteral("Save Graph &As"), [this] { output_->SaveGraphAs(); },
            both(shown, std::move(enabled)));
    case OutputCommand::Resolution:
    case OutputCommand::EditResolution: {
        // The File and Edit items are separate commands with their own names, so each can be found
        // and can renew its own caption. The action is the context of the connection, which
        // therefore ends with it. The caption is read from output_ whenever the menu opens, so the
        // output must be set by then.
        Command& c = AddCommand(
            menu, which == OutputCommand::Resolution ? "Resolution" : "EditResolution",
            QStringLiteral("&Resolution"), [this] { output_->Resolution(); }, std::move(enabled));
        // The caption carries the resolution now in force.
        if (QAction* item = menu ? commands_.action(c.name) : nullptr)
            connect(menu, &QMenu::aboutToShow, item,
                    [this, item] { item->setText(output_->ResolutionCaption()); });
        return c;
    }
    case OutputCommand::Print:
        return AddCommand(
            menu, "Print", QStringLiteral("&Print"), [this] { output_->Print(); },
            both([shown] { return shown() && printerAvailable(); }, std::move(enabled)));
    case OutputCommand::PrintPreview:
        return AddCommand(
            menu, "PrintPreview", QStringLiteral("Print Pre&view"), [this] { output_->PrintPreview(); },
            both([shown] { return shown() && printerAvailable(); }, std::move(enabled)));
    // The setup commands ask for a printer but not for a graph, so they can be used while nothing
    // is drawn.
    case OutputCommand::PrintSetup:
        return AddCommand(
            menu, "PrintSetup", QStringLiteral("Pri&nt Setup"), [this] { output_->PrintSetup(); },
            both(printerAvailable, std::move(enabled)));
    case OutputCommand::PageSetup:
        return AddCommand(
            menu, "PageSetup", QStringLiteral("Pa&ge Setup"), [this] { output_->PageSetup(); },
            both(printerAvailable, std::move(enabled)));
    case OutputCommand::CopyAsMetafile:
        return AddCommand(
            menu, "CopyAsMetafile", QStringLiteral("&Copy As Metafile"),
            [this] { output_->CopyToClipboard(false); }, both(shown, std::move(enabled)),
            QKeySequence(Qt::CTRL | Qt::Key_C));
    case OutputCommand::CopyAsBitmap: {
        Command& c = AddCommand(
            menu, "CopyAsBitmap", QStringLiteral("Copy As &Bitmap"),
            [this] { output_->CopyToClipboard(true); }, both(shown, std::move(enabled)),
            QKeySequence(Qt::CTRL | Qt::Key_B));
        // The caption carries the size of the bitmap.
        if (QAction* item = menu ? commands_.action(c.name) : nullptr)
            connect(menu, &QMenu::aboutToShow, item, [this, item] {
                // Without a graph there is no bitmap size to name, and the item keeps the caption
                // it last had.
                if (output_ && !output_->Source().size().isEmpty())
                    item->setText(output_->CopyAsBitmapCaption());
            });
        return c;
    }
    }
    // Every enumerator returns above. A new OutputCommand needs its own case, since reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
}

void GraphWindow::AddSaveCommands(QMenu* file) {
    // The order of the list is the order of the menu items, here and in the two groups below.
    for (OutputCommand c : {OutputCommand::SaveGraph, OutputCommand::SaveGraphAs, OutputCommand::Resolution})
        AddOutputCommand(file, c);
}

void GraphWindow::AddPrintCommands(QMenu* file) {
    for (OutputCommand c : {OutputCommand::Print, OutputCommand::PrintPreview, OutputCommand::PrintSetup,
                            OutputCommand::PageSetup})
        AddOutputCommand(file, c);
}

void GraphWindow::AddCopyCommands(QMenu* edit) {
    for (OutputCommand c :
         {OutputCommand::CopyAsMetafile, OutputCommand::CopyAsBitmap, OutputCommand::EditResolution})
        AddOutputCommand(edit, c);
}

void GraphWindow::AddGraphFileMenus(QMenuBar* bar, const GraphFileMenuHandlers& h) {
    QMenu* file = AddMenu(bar, QStringLiteral("&File"), "FileMenu");
    // The handlers are copied into the commands, so `h` need not outlive this call.
    AddCommand(file, "OpenGraph", QStringLiteral("Open Data For &Graph"), h.openGraph);
    AddCommand(file, "SaveFileAs", QStringLiteral("Save &Data For Graph As"), h.saveGraphFileAs);
    AddSaveCommands(file);
    AddCommand(file, "OpenPreferences", QStringLiteral("&Open Preferences"), h.openPreferences);
    AddCommand(file, "SavePreferencesAs", QStringLiteral("Sa&ve Preferences As"), h.savePreferencesAs);
    AddPrintCommands(file);
    AddCommand(file, "Close", QStringLiteral("&Close"), [this] { close(); });
    QMenu* edit = AddMenu(bar, QStringLiteral("&Edit"), "EditMenu");
    AddCopyCommands(edit);
    AddCommand(edit, "AddTextLabel", QStringLiteral("&Add Text Label"), h.addTextLabel);
}

std::vector<QMenu*> GraphWindow::AddMenuItems(QMenuBar* bar, const std::vector<GraphMenuItem>& items,
                                              const std::vector<QMenu*>& existing) {
    // Keys are full captions, ampersands included, so an existing menu titled "&File" is found
    // only by a row that says "&File". New submenus are keyed by their whole path.
    std::map<QString, QMenu*> menus;
    for (QMenu* m : existing)
        menus[m->title()] = m;
    std::vector<QMenu*> used;
    const auto menuFor = [&](const QString& path) {
        // This reference stays in use while the parent's entry may be inserted below. That works
        // because std::map keeps references valid across insertions; a hash container such as
        // QHash would not.
        QMenu*& menu = menus[path];
        if (!menu) {
            // "&Plot/&Axes" gives the top menu "&Plot" and the submenu "&Axes". Only the first
            // slash divides, and a caption that begins with a slash is taken whole as a top menu.
            const qsizetype slash = path.indexOf(QLatin1Char('/'));
            if (slash > 0) {
                QMenu*& top = menus[path.left(slash)];
                if (!top)
                    top = AddMenu(bar, path.left(slash));
                menu = AddSubMenu(top, path.mid(slash + 1));
            } else {
                menu = AddMenu(bar, path);
            }
        }
        // Menus are listed once each, in order of first use. A parent created just to hold a
        // submenu is not listed unless a row names it directly.
        if (std::find(used.begin(), used.end(), menu) == used.end())
            used.push_back(menu);
        return menu;
    };
    for (const GraphMenuItem& e : items)
        AddCommand(menuFor(QString::fromLatin1(e.menu)), e.name, QString::fromLatin1(e.text), e.handler,
                   e.enabled, e.shortcut);
    return used;
}

QMenu* GraphWindow::AddHelpMenu(QMenuBar* bar) {
    // The main window's help commands, with this window as the parent of
    // the windows they show.
    QMenu* help = AddMenu(bar, QStringLiteral("&Help"), "HelpMenu");
    // A HelpCommands object is made for each click and dropped afterwards, so the window keeps
    // none.
    AddCommand(help, "HelpContents", QStringLiteral("&Contents"),
               [this] { HelpCommands(*this).ContentsClick(); });
    AddCommand(help, "HelpFaq", QStringLiteral("&Frequently Asked Questions"),
               [this] { HelpCommands(*this).FrequentlyAskedQuestionsClick(); });
    AddCommand(help, "HelpTechnicalSupport", QStringLiteral("T&echnical Support"),
               [this] { HelpCommands(*this).TechnicalSupportClick(); });
    AddCommand(help, "HelpInternetSupport", QStringLiteral("&Internet Support"),
               [this] { HelpCommands(*this).InternetSupportClick(); });
    AddCommand(help, "HelpAbout", QStringLiteral("&About"), [this] { HelpCommands(*this).AboutClick(); });
    return help;
}

QToolButton* GraphWindow::AddToolButton(QWidget* bar, const QString& name, const QString& text,
                                        const QString& hint) {
    Command* c = commands_.find(name);
    // The command must be in the table before its button is made, because its checkable flag and
    // enabling are read below.
    Q_ASSERT(c);
    auto* b = new QToolButton(bar);
    b->setObjectName(name + QStringLiteral("Button"));
    b->setProperty("command", name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(c->checkable);
    // A QToolBar takes widgets through its own addWidget, so it is tried before the plain layout
    // of a panel.
    if (auto* toolBar = qobject_cast<QToolBar*>(bar))
        toolBar->addWidget(b);
    else if (bar->layout())
        bar->layout()->addWidget(b);
    // The command is looked up by name at each click instead of capturing `c`, so the button does
    // not depend on the entry staying at one address.
    connect(b, &QToolButton::clicked, this, [this, name] {
        if (Command* command = commands_.find(name))
            commands_.run(*command);
        // Qt toggles a checkable button by itself on a click; the refresh puts its tick back in
        // line with the command's real state, and updates other buttons the command may have
        // affected.
        RefreshCommands();
    });
    buttons_.emplace_back(name, b);
    b->setEnabled(commands_.buttonEnabled(*c));
    return b;
}

void GraphWindow::RefreshCommands() {
    commands_.refresh();
    for (const auto& [name, button] : buttons_) {
        const Command* c = commands_.find(name);
        // A button whose command is no longer found is disabled.
        button->setEnabled(c && commands_.buttonEnabled(*c));
        // A checkable command without a `checked` function shows as unticked. setChecked does not
        // emit clicked, so setting the tick here does not run the command again.
        if (c && c->checkable)
            button->setChecked(c->checked && c->checked());
    }
}

void GraphWindow::SetOutput(TOutputSettings& settings, GraphOutputSource source) {
    // Dialogs of the output service belong to this window unless the source names another parent.
    if (!source.parent)
        source.parent = this;
    // A second call replaces the service. The menu commands follow, since they read output_ when
    // run, but references obtained earlier from Output() no longer hold.
    output_ = std::make_unique<GraphOutput>(settings, folders_, previewPlace_, std::move(source));
}

void GraphWindow::ShowSizeWhileResizing(const TOutputSettings& settings, std::function<QSize()> graphSize,
                                        std::function<void()> settled) {
    graphSize_ = std::move(graphSize);
    // The panel is made once and keeps a reference to the settings given then, which must outlive
    // it. A later call changes the size routine, not those settings.
    if (!sizePanel_) {
        sizePanel_ = new GraphSizePanel(settings, this);
        // Replaces the object name that the panel's constructor set.
        sizePanel_->setObjectName(QStringLiteral("GraphScreenSize"));
    }
    if (settled)
        connect(sizePanel_, &GraphSizePanel::finished, this, std::move(settled));
}

void GraphWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Sizing the window before it is shown is not a drag, so the panel stays down.
    if (!sizePanel_ || !graphSize_ || !isVisible())
        return;
    const QSize size = graphSize_();
    // A size with a width or height of zero or less counts as no graph.
    if (!size.isEmpty())
        sizePanel_->Resizing(size);
}

} // namespace graphs

/*
 * Shows the pages of a Qt help collection in one shared window, with contents, index and search
 * tabs beside a text browser. showPage() is the way in for the rest of the program: it finds or
 * builds the window, opens the page, places the window beside the one that asked and keeps it
 * above a modal dialog. Entries chosen in the tabs and help links in a page all go through open(),
 * which looks the page up before the browser loads it. A window whose collection could not be read
 * has no browser or tabs, which is why methods test ready_ or the pointers first.
 */
#include "help/HelpWindow.h"

#include "help/core/HelpProject.h"
#include "help/core/HelpWindowPlacement.h"
#include "platform/HelpViewer.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace help {

namespace {

// The QPointer turns null when the window is deleted, so instance() then builds a new one instead
// of using a dangling pointer.
QPointer<HelpWindow>& theWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QString& lastErrorText() {
    static QString text;
    return text;
}

// The window manager's frame around `w` (none before it was shown).
QMargins frameEdges(const QWidget& w) {
    // With the frame's corner at (100, 100) and the content's at (108, 131), the left edge is 8
    // and the top edge 31.
    const QRect f = w.frameGeometry(), g = w.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The help window's usual size on a screen with the work area `area`.
QSize usualSize(const QRect& area) {
    // A work area of 1920 x 1040 gives 980 x 720; one of 1024 x 768 gives four fifths of each
    // side, 819 x 614.
    return QSize(std::min(980, area.width() * 4 / 5), std::min(720, area.height() * 4 / 5));
}

bool isHelpAddress(const QUrl& url) {
    return url.scheme() == QLatin1String("qthelp");
}

} // namespace

HelpBrowser::HelpBrowser(QHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
    // A click then only emits anchorClicked, which leaves followLink() to decide where the link
    // goes.
    setOpenLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (isHelpAddress(name)) {
        QUrl file = name;
        // The anchor names a place within the page, not a file, so it is dropped before the lookup
        // in the collection.
        file.setFragment(QString());
        const QByteArray data = engine_.fileData(file);
        // Pages and style sheets are decoded as UTF-8 here; other types, such as images, go back
        // as raw bytes.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }
    return QTextBrowser::loadResource(type, name);
}

QString HelpWindow::pageName(const QUrl& page) {
    // A path ending in "/intro.htm" with the fragment "start" gives "intro.htm#start".
    QString name = page.path().section(QLatin1Char('/'), -1);
    if (page.hasFragment())
        name += QLatin1Char('#') + page.fragment();
    return name;
}

QString HelpWindow::lastError() {
    return lastErrorText();
}

void HelpWindow::clearLastError() {
    lastErrorText().clear();
}

QString HelpWindow::collectionFile(const QString& helpFolder) {
    return QDir(helpFolder).filePath(QStringLiteral("tavrel.qhc"));
}

// One window serves one collection: asking for another collection deletes the present window
// first. On failure the result is null, `error` holds the reason if given, and no window is kept,
// so the next request tries again.
HelpWindow* HelpWindow::instance(const QString& collection, QString* error) {
    QPointer<HelpWindow>& window = theWindow();
    if (!window || window->collection_ != collection) {
        delete window.data();
        auto* made = new HelpWindow(collection);
        // Closing only hides the window, which keeps its engine, its page history and the pane
        // width for the next request.
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        if (!made->isReady()) {
            if (error)
                *error = made->errorText();
            delete made;
            return nullptr;
        }
        window = made;
        // Deletes the window while the application object still exists. With the window itself as
        // context, the connection goes away if the window is deleted earlier, so it is never
        // deleted twice.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, [made] { delete made; });
    }
    return window;
}

HelpWindow* HelpWindow::current() {
    return theWindow().data();
}

bool HelpWindow::showPage(const QUrl& page, const QString& collection) {
    QString error;
    HelpWindow* window = instance(collection, &error);
    if (window && !window->open(page))
        error = QStringLiteral("The help collection ") + QDir::toNativeSeparators(collection) +
                QStringLiteral(" holds no such page.");
    // The text is kept for HelpService::show() to add to its message. When only the page was
    // missing, the window stays built for later requests.
    if (!window || !error.isEmpty()) {
        lastErrorText() = error;
        return false;
    }
    // The window that asked: the modal dialog, else the active window.
    QWidget* asker = QApplication::activeModalWidget();
    // The help window cannot be placed beside itself, so it does not count as the asker, here or
    // below.
    if (!asker || asker == window)
        asker = QApplication::activeWindow();
    if (asker == window)
        asker = nullptr;
    // Beside the window that asked, so that both can be read; a help
    // window the user put elsewhere stays where it is.
    if (asker && (!window->isVisible() || window->frameGeometry().intersects(asker->frameGeometry())))
        window->placeBeside(*asker);
    // Asked for from a modal dialog, the window must come in front of that
    // dialog and take input while the dialog stays open.
    window->keepAboveModalDialog();
    // A plain show() would leave a minimized window minimized.
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// On an early return ready_ stays false and error_ holds the reason; instance() reads both and
// deletes the object.
HelpWindow::HelpWindow(const QString& collection, QWidget* parent)
    : QMainWindow(parent), collection_(collection) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tavrel Help"));
    // Tested before the engine is made, so that a missing file gets its own message.
    if (!QFileInfo(collection).isFile()) {
        error_ = QStringLiteral("The help collection is missing: ") + QDir::toNativeSeparators(collection);
        return;
    }
    engine_ = new QHelpEngine(collection, this);
    // Must be set before setupData() opens the collection. The folder is tested rather than the
    // file, since the collection is an SQLite database and writing to it also creates files beside
    // it.
    engine_->setReadOnly(!QFileInfo(QFileInfo(collection).absolutePath()).isWritable());
    if (!engine_->setupData()) {
        error_ = QStringLiteral("The help collection cannot be read: ") +
                 QDir::toNativeSeparators(collection) + QStringLiteral(" (") + engine_->error() +
                 QStringLiteral(")");
        return;
    }
    // Set before the widgets are built because fitPaneToEntries(), called at the end of the
    // constructor, returns at once without it.
    ready_ = true;

    browser_ = new HelpBrowser(*engine_, this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    // By the time sourceChanged arrives the new document is loaded, so its title is the one read.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle() + QStringLiteral(" - Tavrel Help")); });

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("HelpTabs"));
    QHelpContentWidget* contents = engine_->contentWidget();
    tabs_->addTab(contents, QStringLiteral("Contents"));
    connect(contents, &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { open(url); });
    // The contents are read in the background: once there, the sections
    // show and the page on view is marked.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        // Depth 0 opens the top-level entries only, which shows their direct children.
        engine_->contentWidget()->expandToDepth(0);
        syncContents();
        fitPaneToEntries();
    });
    connect(engine_->indexModel(), &QHelpIndexModel::indexCreated, this, [this] { fitPaneToEntries(); });

    auto* indexPage = new QWidget(tabs_);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexFilter_ = new QLineEdit(indexPage);
    indexFilter_->setPlaceholderText(QStringLiteral("Type a word to find in the index"));
    indexFilter_->setClearButtonEnabled(true);
    QHelpIndexWidget* index = engine_->indexWidget();
    indexLayout->addWidget(indexFilter_);
    indexLayout->addWidget(index);
    connect(indexFilter_, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    // Enter in the filter field opens the current index entry, so the focus need not leave the
    // field.
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { open(link.url); });
    // A keyword that leads to several pages opens the first of them without asking.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString&) {
                if (!links.isEmpty())
                    open(links.front().url);
            });
    tabs_->addTab(indexPage, QStringLiteral("Index"));

    QHelpSearchEngine* searchEngine = engine_->searchEngine();
    auto* searchPage = new QWidget(tabs_);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    searchLayout->addWidget(searchEngine->queryWidget());
    searchLayout->addWidget(searchEngine->resultWidget(), 1);
    // A search typed before the index is built waits for it rather than
    // finding nothing.
    connect(searchEngine->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [this, searchEngine] { search(searchEngine->queryWidget()->searchInput()); });
    connect(searchEngine->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            [this](const QUrl& url) { open(url); });
    // Connected before indexing is scheduled further down, so the signal cannot be missed. From
    // then on search() starts at once, and a search that was waiting runs now.
    connect(searchEngine, &QHelpSearchEngine::indexingFinished, this, [this] {
        indexed_ = true;
        if (!pendingSearch_.isEmpty())
            startSearch();
    });
    tabs_->addTab(searchPage, QStringLiteral("Search"));

    splitter_ = new QSplitter(this);
    splitter_->setObjectName(QStringLiteral("HelpSplitter"));
    splitter_->addWidget(tabs_);
    splitter_->addWidget(browser_);
    // Extra width goes to the page when the window grows; the tabs keep theirs.
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    splitter_->setSizes({260, 640});
    // A pane the user sized keeps its width while the program runs (the
    // window is kept when it closes).
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { paneSizedByUser_ = true; });
    setCentralWidget(splitter_);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"), browser_,
                           &QTextBrowser::backward);
    back_->setObjectName(QStringLiteral("BackAction"));
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"),
                              browser_, &QTextBrowser::forward);
    forward_->setObjectName(QStringLiteral("ForwardAction"));
    forward_->setShortcut(QKeySequence::Forward);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Contents"),
                                   this, [this] { open(contentsPage()); });
    home->setObjectName(QStringLiteral("ContentsAction"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both start disabled since the history is empty; the browser's signals then switch them as it
    // changes.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);

    // The full-text index is built once, in the background, on first use.
    searchEngine->scheduleIndexDocumentation();

    // Without a primary screen a 1280 x 1024 area is assumed, so the window still gets a usable
    // size.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1280, 1024);
    resize(usualSize(screen));
    fitPaneToEntries();
}

HelpWindow::~HelpWindow() = default;

int HelpWindow::paneWidth() const {
    return tabs_ ? tabs_->width() : 0;
}

// Runs again whenever the contents or index arrive or the window is placed, as the entries are
// read in the background and an early call may measure few or none. setSizes() does not emit
// splitterMoved, so fitting the pane here does not count as the user sizing it.
void HelpWindow::fitPaneToEntries() {
    if (!ready_ || paneSizedByUser_)
        return;
    // The widest entry of the contents (indented by its depth) and of the
    // index, in the fonts of their views.
    QHelpContentWidget* contents = engine_->contentWidget();
    const QFontMetrics contentsFont(contents->font());
    int widest = 0;
    const QAbstractItemModel* model = contents->model();
    // Held in a std::function so that it can call itself. With an indentation of 20, a top entry
    // needs 20 plus its text width and an entry two levels down 60 plus its own.
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex at = model->index(r, 0, parent);
            widest = std::max(widest, (depth + 1) * contents->indentation() +
                                          contentsFont.horizontalAdvance(at.data().toString()));
            walk(at, depth + 1);
        }
    };
    if (model)
        walk(QModelIndex(), 0);
    QHelpIndexWidget* index = engine_->indexWidget();
    const QFontMetrics indexFont(index->font());
    for (const QString& entry : engine_->indexModel()->stringList())
        widest = std::max(widest, indexFont.horizontalAdvance(entry));
    // Room for the view's frame, its scroll bar and the page's margins.
    const int chrome = 2 * index->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    const int total = width();
    // The page keeps at least half the window.
    const int pane = std::clamp(widest + chrome, 260, std::max(260, total / 2));
    if (pane != paneWidth())
        splitter_->setSizes({pane, std::max(total - pane, 1)});
}

// Collects the frames and the work area in plain rectangles, lets PlaceHelpBeside choose the
// positions, then applies them. The asker itself may be moved to make room.
void HelpWindow::placeBeside(QWidget& asker) {
    QScreen* screen = asker.screen() ? asker.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const auto toRect = [](const QRect& r) { return ScreenRect{r.x(), r.y(), r.width(), r.height()}; };
    // Frames as the window manager draws them; a window not shown yet has
    // the asker's.
    const QRect askerFrame = asker.frameGeometry();
    const QMargins edges = frameEdges(isVisible() ? static_cast<const QWidget&>(*this) : asker);
    const QRect area = screen->availableGeometry();
    // Placement works on whole frames: content of 980 x 720 with edges of 8, 31, 8 and 8 becomes
    // 996 x 759.
    const QSize frameSize = usualSize(area).grownBy(edges);
    // Narrower than this the page beside the pane is too narrow to read.
    constexpr int leastWidth = 560;
    const HelpPlacement p =
        PlaceHelpBeside(toRect(askerFrame), toRect(area),
                        ScreenRect{0, 0, frameSize.width(), frameSize.height()}, leastWidth, asker.isModal());
    // Moved only when its position really changes, so an asker that can stay is left alone.
    if (p.asker.x != askerFrame.x() || p.asker.y != askerFrame.y())
        asker.move(p.asker.x, p.asker.y);
    const QRect frame(p.help.x, p.help.y, p.help.width, p.help.height);
    // setGeometry() takes the content area, so the edges added above come off again.
    setGeometry(frame.marginsRemoved(edges));
    // The pane's upper limit depends on the window's width, which may just have changed.
    fitPaneToEntries();
}

bool HelpWindow::event(QEvent* event) {
    // A modal dialog opened while the help window shows would block it: the
    // help window follows the dialog instead, so that help stays readable
    // beside any dialog.
    if (event->type() == QEvent::WindowBlocked)
        keepAboveModalDialog();
    // The event still goes to the base class, whether or not the window was tied to a dialog.
    return QMainWindow::event(event);
}

void HelpWindow::keepAboveModalDialog() {
    // winId() forces the native window into being; before the first show there may be no window
    // handle to give a transient parent to.
    if (!windowHandle())
        (void)winId();
    QWindow* own = windowHandle();
    if (!own)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // Null when no modal dialog is open; the code below then detaches the window from its former
    // owner.
    QWindow* dialog = modal ? modal->window()->windowHandle() : nullptr;
    // A message box of the help window's own (or of a window it opened)
    // blocks it, as it should: following it would make each the other's
    // owner.
    if (dialog && (dialog == own || own->isAncestorOf(dialog, QWindow::IncludeTransients)))
        return;
    // Nothing to change, and the watch already set on this dialog stays in place.
    if (own->transientParent() == dialog)
        return;
    // Drops the watch on the former dialog, whose closing must no longer change the owner.
    QObject::disconnect(modalWatch_);
    own->setTransientParent(dialog);
    if (dialog)
        // Once that dialog goes, the window follows the next modal dialog
        // down, or none.
        modalWatch_ = connect(dialog, &QWindow::visibleChanged, this, [this](bool visible) {
            // Waits for the event loop, so that the dialog has finished closing before the active
            // modal dialog is asked for again. The timer has this window as context and does
            // nothing once the window is deleted.
            if (!visible)
                QTimer::singleShot(0, this, [this] { keepAboveModalDialog(); });
        });
}

QUrl HelpWindow::contentsPage() {
    return QUrl(QStringLiteral("qthelp://") + QLatin1String(HelpNamespace.data(), HelpNamespace.size()) +
                QLatin1Char('/') + QLatin1String(HelpVirtualFolder.data(), HelpVirtualFolder.size()) +
                QLatin1Char('/') + QLatin1String(HelpContentsPage.data(), HelpContentsPage.size()));
}

// Returns false and leaves the page on view untouched when the collection does not hold the page.
bool HelpWindow::open(const QUrl& page) {
    if (!ready_)
        return false;
    QUrl file = page;
    file.setFragment(QString());
    // The lookup goes without the anchor, while the browser below gets the full address and so
    // scrolls to it.
    if (engine_->findFile(file).isEmpty())
        return false;
    browser_->setSource(page);
    syncContents();
    return true;
}

void HelpWindow::syncContents() {
    // The contents follow the page shown.
    QUrl file = currentPage();
    file.setFragment(QString());
    QHelpContentWidget* contents = engine_->contentWidget();
    const QModelIndex at = contents->indexOf(file);
    // The index is invalid while the contents are still being read or when the page has no entry
    // there; the selection then stays as it was. The contentsCreated handler calls this again once
    // they are read.
    if (at.isValid()) {
        contents->setCurrentIndex(at);
        contents->scrollTo(at);
    }
}

// Gives an empty address when the constructor stopped before making the browser.
QUrl HelpWindow::currentPage() const {
    return browser_ ? browser_->source() : QUrl();
}

void HelpWindow::followLink(const QUrl& link) {
    const QUrl url = browser_->source().resolved(link);
    if (isHelpAddress(url)) {
        if (!open(url))
            platform::ui().messageBox(
                platform::MsgKind::Error,
                QStringLiteral("The help page could not be opened in the help window:\r") + pageName(url),
                QStringLiteral("Help"));
        return;
    }
    platform::openWebAddress(url);
}

void HelpWindow::search(const QString& text) {
    if (!ready_)
        return;
    // Stored even when the index is ready, since startSearch() takes its text from here. Of
    // several searches made before that, only the last one runs.
    pendingSearch_ = text;
    // Tab 2 is Search, after Contents (0) and Index (1); the number must follow the order of the
    // addTab() calls.
    tabs_->setCurrentIndex(2);
    if (indexed_)
        startSearch();
}

void HelpWindow::startSearch() {
    const QString text = pendingSearch_;
    // Emptied so that a later indexingFinished does not run the same search again.
    pendingSearch_.clear();
    engine_->searchEngine()->search(text);
}

QList<QUrl> HelpWindow::searchResults() const {
    QList<QUrl> urls;
    if (!ready_)
        return urls;
    QHelpSearchEngine* searchEngine = engine_->searchEngine();
    // The search runs in the background, so this gives the results the engine has at the moment of
    // the call; the range from 0 to the count takes them all.
    for (const QHelpSearchResult& r : searchEngine->searchResults(0, searchEngine->searchResultCount()))
        urls << r.url();
    return urls;
}

} // namespace help

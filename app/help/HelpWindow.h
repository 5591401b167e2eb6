// The program's own help window: the help pages compiled into the help
// collection (tavrel.qhc beside the program, in its "help" folder) shown with
// their contents, index and full-text search, and back and forward through
// the pages seen. Links to web pages go to the desktop's web browser; a page
// or an address that cannot be opened is reported to the user, naming it.
#pragma once

#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>

class QHelpEngine;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QAction;

namespace help {

class HelpWindow;

// The page view: reads the pages out of the help collection.
class HelpBrowser : public QTextBrowser {
  public:
    HelpBrowser(QHelpEngine& engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    QHelpEngine& engine_;
};

class HelpWindow : public QMainWindow {
  public:
    // The collection file in `helpFolder`.
    static QString collectionFile(const QString& helpFolder);
    // The one help window of the program on `collection`, made on first
    // use; null when the collection cannot be opened (`error` then says
    // why).
    static HelpWindow* instance(const QString& collection, QString* error = nullptr);
    // The help window if one is open, else null.
    static HelpWindow* current();
    // Shows `page` (a "qthelp:" address) of `collection` in the help
    // window, raising it; false on failure, with the reason in lastError().
    static bool showPage(const QUrl& page, const QString& collection);
    static QString lastError();
    static void clearLastError();
    // "pca.html#options": the page as the user is told of it.
    static QString pageName(const QUrl& page);

    explicit HelpWindow(const QString& collection, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // False when the collection could not be read.
    bool isReady() const { return ready_; }
    QString errorText() const { return error_; }

    // The contents page of the collection.
    static QUrl contentsPage();
    // Opens a page of the collection; false when it holds no such page.
    bool open(const QUrl& page);
    QUrl currentPage() const;
    QHelpEngine& engine() { return *engine_; }
    HelpBrowser& browser() { return *browser_; }
    // Runs a full-text search (once the index is built);
    // the results appear on the Search tab.
    void search(const QString& text);
    QList<QUrl> searchResults() const;
    QTabWidget& sideTabs() { return *tabs_; }

    // Keeps the window usable while a modal dialog is open: it becomes a
    // window of the topmost modal dialog (shown in front of it, taking
    // input), and is let go when that dialog closes. A dialog the help
    // window itself opened still blocks it.
    void keepAboveModalDialog();
    // Places the window beside `asker`, the window that asked for help,
    // where the screen has room (a dialog steps aside to make it).
    void placeBeside(QWidget& asker);
    // The width of the Contents, Index and Search pane.
    int paneWidth() const;

  protected:
    bool event(QEvent* event) override;

  private:
    void followLink(const QUrl& link);
    void syncContents();
    void startSearch();
    // Widens the pane to its widest entry, until the user sizes it.
    void fitPaneToEntries();

    QHelpEngine* engine_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QSplitter* splitter_ = nullptr;
    bool paneSizedByUser_ = false;
    QLineEdit* indexFilter_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QString collection_;
    QString pendingSearch_;
    bool indexed_ = false;
    bool ready_ = false;
    QString error_;
    QMetaObject::Connection modalWatch_;
};

} // namespace help

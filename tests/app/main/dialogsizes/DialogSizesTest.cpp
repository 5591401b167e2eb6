// Every dialog fits within the work area of a 1280 x 800 screen: the
// commands of the main window's menus are run one by one, and each graph
// window, reached from the main window as a user reaches it, has every menu
// item and tool-bar button run in turn; each dialog that shows (set-up
// dialogs, preferences, option and message windows) is measured, frame
// included, as it shows. The 3D window is walked where OpenGL draws (under
// a virtual X display) and skipped elsewhere. Each dialog is wide enough
// for its title as the title bar shows it, or shows its title shortened at
// its end: a window manager never cuts one in the middle.
#include "MainMenuSupport.h"

#include "../../graphs/common/GraphWindowRoutes.h"
#include "../../graphs/common/GraphWindowWalk.h"

#include "options/SetupDialog.h"
#include "options/TDecoranaSetupForm.h"
#include "options/core/OptionValues.h"
#include "platform/SystemSeams.h"
#include "platform/TitleFit.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace {

const QRect kScreen(0, 0, 1280, 800);

// Notes every window of the program's own as it shows, with its frame.
class ShownWindows : public QObject {
  public:
    struct Shown {
        QString title, kind;
        QRect frame;
    };
    explicit ShownWindows(const QWidget* mainWindow) : main_(mainWindow) { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            noteTitle(object);
        if (event->type() != QEvent::Show)
            return false;
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isWindow() || w == main_)
            return false;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Dialog && type != Qt::Window && type != Qt::Sheet && type != Qt::Tool)
            return false;
        shown.push_back(
            {w->windowTitle(), QString::fromLatin1(w->metaObject()->className()), w->frameGeometry()});
        // For a look at them: TAVREL_DIALOG_PICTURES names a folder that
        // gets a picture of each window as it shows.
        if (const QString folder = qEnvironmentVariable("TAVREL_DIALOG_PICTURES"); !folder.isEmpty())
            w->grab().save(QStringLiteral("%1/%2-%3.png")
                               .arg(folder)
                               .arg(shown.size(), 3, 10, QLatin1Char('0'))
                               .arg(shown.back().kind));
        return false;
    }
    // The windows that reach past the work area, one line each.
    QStringList pastTheScreen(const QRect& area) const {
        QStringList out;
        for (const Shown& s : shown)
            if (s.frame.width() > area.width() || s.frame.height() > area.height())
                out << QStringLiteral("%1 \"%2\": %3 x %4 at (%5, %6)")
                           .arg(s.kind, s.title)
                           .arg(s.frame.width())
                           .arg(s.frame.height())
                           .arg(s.frame.x())
                           .arg(s.frame.y());
        out.removeDuplicates();
        return out;
    }
    std::set<QString> kinds() const {
        std::set<QString> out;
        for (const Shown& s : shown)
            out.insert(s.kind);
        return out;
    }
    // The dialogs whose title bar text is wider than their frame holds,
    // one line each.
    QStringList cutTitles() const {
        QStringList out = cut_;
        out.removeDuplicates();
        return out;
    }
    // Every dialog title seen as its dialog closed.
    QSet<QString> titles;
    std::vector<Shown> shown;

  private:
    // As a dialog closes, its title has found its final form and its frame
    // its final width. The title bar shows the title followed by the
    // program's name after a dash, in a bold face, beside the frame's icon
    // and buttons.
    void noteTitle(QObject* object) {
        auto* dialog = qobject_cast<QDialog*>(object);
        if (!dialog || !dialog->isWindow())
            return;
        const QString title = dialog->windowTitle();
        titles.insert(title);
        const QString program = QGuiApplication::applicationDisplayName();
        const QString bar = title.endsWith(program) ? title : title + QStringLiteral(" \u2014 ") + program;
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int need = QFontMetrics(bold).horizontalAdvance(bar) + platform::TitleFrameAllowance;
        if (dialog->width() < need)
            cut_ << QStringLiteral("%1 \"%2\": %3 pixels wide, its title bar needs %4")
                        .arg(QString::fromLatin1(dialog->metaObject()->className()), title)
                        .arg(dialog->width())
                        .arg(need);
    }
    QStringList cut_;
    const QWidget* main_;
};

class DialogSizes : public graphtest::GraphRouteFixture<MainMenuFixture> {
  protected:
    // For a look at title bars as a window manager draws them (under a
    // virtual X display): TAVREL_SCREEN_PICTURES names a folder that gets
    // a picture of the whole screen as each dialog shows.
    static void pictureOfTheScreen(const QDialog& dialog) {
        const QString folder = qEnvironmentVariable("TAVREL_SCREEN_PICTURES");
        QScreen* screen = dialog.screen();
        if (folder.isEmpty() || !screen)
            return;
        // The window manager frames and the window paints in its own time.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        static int count = 0;
        QString name = dialog.windowTitle();
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        screen->grabWindow(0).save(
            QStringLiteral("%1/%2-%3.png").arg(folder).arg(++count, 3, 10, QLatin1Char('0')).arg(name));
    }
    // The screen the suite runs on is the one it is about.
    static void expectTheScreen() {
        ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
            << "run with QT_QPA_PLATFORM=offscreen:configfile=data/screen-1280x800.json";
    }
    // A dialog run through the program's modal seam: shown (and so
    // measured), then closed as cancelled.
    static int showThenCancel(QDialog& dialog) {
        dialog.show();
        settle();
        pictureOfTheScreen(dialog);
        dialog.reject();
        return dialog.result();
    }
};

} // namespace

// The suite's screen comes with its test properties, beside the program
// folder every suite gets: both variables reach the run, whatever platform
// the caller's environment names.
TEST(DialogSizesEnvironment, TheRunGetsEveryVariableOfItsTestProperties) {
    const char* program = std::getenv("TAVREL_PROGRAM_DIR");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(platform, nullptr);
    EXPECT_STREQ(program, TAVREL_PROGRAM_DIR);
    EXPECT_EQ(std::string(platform),
              std::string("offscreen:configfile=") + TAVREL_TEST_DATA_DIR + "/screen-1280x800.json");
}

TEST_F(DialogSizes, EveryDialogOfTheMainMenuFitsTheScreen) {
    expectTheScreen();
    // The update check asks a local port that refuses, never the maker's
    // server.
    QString refused;
    {
        QTcpServer gone;
        gone.listen(QHostAddress::LocalHost, 0);
        refused = QStringLiteral("http://127.0.0.1:%1/").arg(gone.serverPort());
    }
    fs::create_directories(work());
    testsupport::writeFileBytes(work() / "TAVREL7.ini",
                                "[Software Update]\r\nAddress=" + refused.toStdString() + "\r\n");
    TMainForm& f = start();
    ShownWindows windows(&f);
    modalAnswer = showThenCancel;
    openAllSlots();
    EXPECT_GT(triggerEveryEnabledCommand(), 200);
    EXPECT_GT(windows.kinds().size(), 40u) << "the walk must have shown the dialogs it measures";
    EXPECT_TRUE(windows.pastTheScreen(kScreen).isEmpty())
        << windows.pastTheScreen(kScreen).join(QStringLiteral("\n")).toStdString();
    // Tests see the title bars users see: the program's name follows each
    // title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tavrel"));
    EXPECT_TRUE(windows.titles.contains(QStringLiteral("Second Matrix Boxplot Setup")));
    EXPECT_TRUE(windows.cutTitles().isEmpty())
        << windows.cutTitles().join(QStringLiteral("\n")).toStdString();
}

namespace {

class GraphDialogSizes : public DialogSizes, public ::testing::WithParamInterface<graphtest::GraphRoute> {
  protected:
    // Takes route `r` from the started main window and runs every command
    // of the graph window it reaches (`drawn`: the window could draw here);
    // the dialogs on the way are shown, and so measured, before they are
    // answered. False where the window was not reached.
    bool walk(const graphtest::GraphRoute& r, int& run, bool& drawn) {
        bool drawnHere = false;
        const bool reached = followRoute(
            *form, r,
            [&](graphs::GraphWindow& w) {
                drawnHere = graphtest::showGraphWindowDrawn(w);
                if (drawnHere)
                    run = graphtest::runEveryCommand(w);
            },
            showThenCancel,
            [](QDialog& onTheWay) {
                // Measured too, then answered.
                onTheWay.show();
                settle();
                pictureOfTheScreen(onTheWay);
            });
        drawn = drawnHere;
        return reached;
    }
};

} // namespace

TEST_P(GraphDialogSizes, EveryDialogOfTheGraphWindowsMenusFitsTheScreen) {
    expectTheScreen();
    const graphtest::GraphRoute& r = GetParam();
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    platform::ScopedSystemSeams seams;
    platform::systemSeams().printerAvailable = [] { return true; };
    ShownWindows windows(&f);
    bool drawn = false;
    int run = 0;
    if (!walk(r, run, drawn))
        return;
    if (!drawn)
        GTEST_SKIP() << r.window << " cannot draw here (no OpenGL context)";
    EXPECT_GT(run, 10) << r.window;
    EXPECT_TRUE(windows.pastTheScreen(kScreen).isEmpty())
        << r.window << ":\n"
        << windows.pastTheScreen(kScreen).join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(windows.cutTitles().isEmpty())
        << r.window << ":\n"
        << windows.cutTitles().join(QStringLiteral("\n")).toStdString();
}

// The NMS run's graph hint and the 2D graph's joint plot cutoff, with the
// long titles a user met cut in the middle ("NMS Stress Grap… essage",
// "Joint Plot Cutoff And … ctor Scaling"): an NMS of the community with
// the environment as second matrix, then the 2D graph's every command.
TEST_F(GraphDialogSizes, LongTitlesAfterAnNmsRunShowWhole) {
    expectTheScreen();
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    openFromFileMenu(f, "OpenSecond", examples() / "Environment.qel");
    platform::ScopedSystemSeams seams;
    platform::systemSeams().printerAvailable = [] { return true; };
    ShownWindows windows(&f);
    const graphtest::GraphRoute nms{"ordination 2D of an NMS",   "Community.qel", "NMS", "Graph2D", {},
                                    graphtest::quickNmsAutopilot};
    bool drawn = false;
    int run = 0;
    ASSERT_TRUE(walk(nms, run, drawn));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tavrel"));
    EXPECT_TRUE(windows.titles.contains(QStringLiteral("NMS Stress Graph Message")));
    EXPECT_TRUE(windows.titles.contains(QStringLiteral("Joint Plot Cutoff And Vector Scaling")));
    EXPECT_TRUE(windows.cutTitles().isEmpty())
        << windows.cutTitles().join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromTheMainWindow, GraphDialogSizes, ::testing::ValuesIn(graphtest::graphRoutes()),
                         [](const ::testing::TestParamInfo<graphtest::GraphRoute>& info) {
                             return graphtest::routeCaseName(info.param);
                         });

namespace {

// The empty height below a dialog's lowest shown control.
int emptyStripBelow(const QWidget& dialog) {
    int lowest = 0;
    for (const QWidget* w : dialog.findChildren<QWidget*>())
        if (w->isVisibleTo(&dialog) && !w->isWindow())
            lowest = std::max(lowest, w->mapTo(&dialog, QPoint(0, w->height())).y());
    return dialog.height() - lowest;
}

} // namespace

// The set-up dialogs of the analyses end where their controls end, as
// shown from their menu commands: below the row of buttons is the layout's
// margin and nothing more (DCA Setup showed an empty strip along its
// bottom edge).
TEST_F(DialogSizes, SetupDialogsEndBelowTheirButtons) {
    expectTheScreen();
    start();
    openAllSlots();
    for (const char* command : {"DCA", "RA", "CCA", "PCA", "NMS"}) {
        SCOPED_TRACE(command);
        QStringList measured;
        modalAnswer = [&](QDialog& dialog) {
            if (dynamic_cast<SetupDialog*>(&dialog)) {
                measured << dialog.windowTitle();
                dialog.show();
                settle();
                pictureOfTheScreen(dialog);
                EXPECT_LE(emptyStripBelow(dialog), dialog.layout()->contentsMargins().bottom())
                    << dialog.windowTitle().toStdString() << ", " << dialog.width() << " x "
                    << dialog.height();
            }
            // DCA's set-up accepted as it stands leads on to its random
            // numbers, measured too.
            if (dynamic_cast<TDecoranaSetupForm*>(&dialog))
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        };
        trigger(command);
        EXPECT_FALSE(measured.isEmpty());
        if (std::string(command) == "DCA") {
            EXPECT_EQ(measured,
                      QStringList({QStringLiteral("DCA Setup"), QStringLiteral("DCA Random Numbers")}));
        }
    }
}

// A long NMS run started from the main menu with the real progress window,
// watched and stopped as a user does: while the runs are made ahead on other
// threads the window keeps showing how far the whole analysis is (one bar
// that only moves forward, the elapsed time and the time left) and Cancel
// stops the run within about a second. Times are those of a clock that
// counts the work the program does: a machine busy with other work slows
// the run, not the verdict.
#include "LongRunFixture.h"

#include "main/project/TModifiedForm.h"

#include <algorithm>
#include <QAction>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace app = tavrel::app;

namespace {

class LongRunProgressTest : public LongRunFixture {
  protected:
    void SetUp() override {
        LongRunFixture::SetUp();
        installModules({"rankscaling7.so"});
    }

    // Starts the watch, runs the NMS from the menu to its end and stops the
    // watch: when it ended on the clock.
    qint64 runWatched(TMainForm& f, const WorkClock& clock, QTimer& watch) {
        watch.start();
        f.action(QStringLiteral("NMS"))->trigger();
        const qint64 ended = clock.now();
        watch.stop();
        settle();
        return ended;
    }

    // The survey of `rows` plots opened as the main matrix, and a 2-d NMS
    // of `runs` real-data runs of at most `iterations` each from a fixed
    // seed, without autopilot, test or step-down.
    TMainForm& startWithNms(int rows, const char* iterations, const char* runs) {
        TMainForm& f = start();
        fakeUi.fileAnswers.push_back(QString::fromStdString(writeSurvey(rows, 30).string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        settle();
        EXPECT_NE(app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
        app::TNmsOptions& o = app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        o.Coordinates = 0;
        o.Axes = "2";
        o.MaxIterations = iterations;
        o.NMSStable = "0";
        o.NMSRealRuns = runs;
        o.NMSStepDown = 0;
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = "4321";
        return f;
    }
};

} // namespace

// Sixty real-data runs of a 2-d NMS from a fixed seed, whose first run the
// window is seen in many times (it takes about half a second on a quiet
// machine): the first on the program's own thread, the others ahead on
// other threads while the analysis waits for them. Cancel is pressed once
// the first run is over; what the window showed until then is sampled as
// the user sees it.
TEST_F(LongRunProgressTest, ANmsRunShowsHowFarItIsAndStopsAtCancelWithinASecond) {
    TMainForm& f = startWithNms(1000, "400", "60");

    std::vector<Sample> samples;
    // Cancel is due a while after the analysis moved on from run 1: by then
    // it has taken up the runs made ahead meanwhile and waits for the next
    // ones, or makes others itself.
    qint64 due = -1, pressed = -1, leftShown = -1;
    WorkClock clock;
    bool timed = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The window shows the elapsed time by the same clock.
        if (!timed)
            timed = timeWindowBy(progressWindow(), clock);
        const std::optional<Sample> now = sample(clock.now());
        if (!now)
            return;
        samples.push_back(*now);
        const QString& shown = samples.back().status;
        if (due < 0 && shown.startsWith(QStringLiteral("Finding")) &&
            !shown.contains(QStringLiteral("Run    1 of")))
            due = clock.now() + 1500;
        // The time left is judged some seconds into the run: on a busy
        // machine the run may reach that point only later, and the click
        // waits for it.
        if (leftShown < 0 && samples.back().time.contains(QStringLiteral("Time left: about")))
            leftShown = clock.now();
        if (due >= 0 && leftShown >= 0 && pressed < 0 && clock.now() >= std::max(due, leftShown)) {
            due = std::max(due, leftShown);
            pressed = clock.now();
            progressWindow()->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        }
    });
    const qint64 ended = runWatched(f, clock, watch);

    ASSERT_GE(pressed, 0) << "the run ended before Cancel was pressed, after " << ended << " ms";
    // A user's click waits for the window to take it: the time counts from
    // when it was due.
    EXPECT_LT(ended - due, 1000) << "Cancel took effect " << ended - due << " ms after the click";
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Program interrupted by user.")))
        << fakeUi.lastMessage().toStdString();

    ASSERT_FALSE(samples.empty());
    // The window answered all along: a click anywhere in the run would have
    // been taken well within a second.
    const auto [longestSilence, silenceEnd] = longestGap(samples);
    EXPECT_LT(longestSilence, 700) << "the window did not answer for " << longestSilence << " ms after \""
                                   << samples[silenceEnd - (silenceEnd > 0)].status.toStdString()
                                   << "\" up to \"" << samples[silenceEnd].status.toStdString() << "\" at "
                                   << samples[silenceEnd].at << " ms";
    const Sample& last = samples.back();
    for (std::size_t i = 1; i < samples.size(); ++i)
        ASSERT_GE(samples[i].permille, samples[i - 1].permille)
            << "the bar went back at " << samples[i].at << " ms (" << samples[i].status.toStdString() << ")";
    // The first run (of sixty, and a final one) was over: the bar says so.
    EXPECT_GE(last.permille, 16) << last.status.toStdString();
    // The label followed the analysis beyond its first run.
    bool followed = false;
    for (const Sample& s : samples)
        followed |= s.status.startsWith(QStringLiteral("Finding 2-d configuration. Run")) &&
                    !s.status.contains(QStringLiteral("Run    1 of"));
    EXPECT_TRUE(followed);
    // Within the first run the bar moved already: before the label names a
    // later run, the bar stood between 0 and the first run's whole share
    // (one of 61 runs: 16 per mille), not at 0 until a jump at its end.
    bool movedInFirstRun = false;
    std::string firstRun;
    for (const Sample& s : samples) {
        if (s.status.contains(QStringLiteral("configuration. Run")) &&
            !s.status.contains(QStringLiteral("Run    1 of   60")))
            break;
        movedInFirstRun |= s.permille > 0 && s.permille < 16;
        firstRun += " " + std::to_string(s.at) + " ms: " + std::to_string(s.permille) + " (" +
                    s.status.toStdString() + ");";
    }
    EXPECT_TRUE(movedInFirstRun) << "the bar up to the second run:" << firstRun;
    EXPECT_TRUE(last.time.startsWith(QStringLiteral("Elapsed time: 0:0"))) << last.time.toStdString();
    EXPECT_TRUE(last.time.contains(QStringLiteral("Time left: about"))) << last.time.toStdString();
    stop();
}

// Escape in the focused progress window only asks whether to stop: left
// unanswered the run goes on to its end with its full report, and only a
// Yes stops it.
TEST_F(LongRunProgressTest, EscapeInTheProgressWindowStopsTheRunOnlyWhenConfirmed) {
    TMainForm& f = startWithNms(400, "200", "20");

    const struct {
        bool confirm;
        bool interrupted;
    } rows[] = {{false, false}, {true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.confirm ? "Yes to the question" : "the question left open");
        fakeUi.messages.clear();
        bool escaped = false, asked = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* window = progressWindow();
            if (!window || !window->isVisible())
                return;
            if (!escaped) {
                // A click on the window gives it the focus; then Escape.
                window->activateWindow();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(window, &press);
                escaped = true;
                return;
            }
            auto* question = window->findChild<QMessageBox*>(QStringLiteral("StopQuestion"));
            if (question && question->isVisible()) {
                asked = true;
                if (row.confirm)
                    question->button(QMessageBox::Yes)->click();
            }
        });
        watch.start();
        f.action(QStringLiteral("NMS"))->trigger();
        watch.stop();
        settle();
        ASSERT_TRUE(escaped) << "the run ended before the window showed";
        EXPECT_TRUE(asked);
        EXPECT_EQ(fakeUi.lastMessage().contains(QStringLiteral("Program interrupted by user.")),
                  row.interrupted)
            << fakeUi.lastMessage().toStdString();
        // The question does not outlive the run.
        if (QWidget* window = progressWindow()) {
            auto* question = window->findChild<QMessageBox*>(QStringLiteral("StopQuestion"));
            EXPECT_TRUE(!question || !question->isVisible());
        }
    }
    stop();
}

// Quick-and-dirty NMS of a large sparse table, where nearly all pairs of
// plots share no species and so tie: the distances, their ranking and the
// iterations of the first run take seconds each, and however long a part of
// the library goes without a word the windows keep answering. Cancel is
// pressed a while into the first run. The limits only guard against a
// window that does not answer at all; they measure no speed.
TEST_F(LongRunProgressTest, ALargeSparseNmsKeepsTheWindowsAnsweringAndStopsAtCancel) {
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(QString::fromStdString(writeSparseSurvey(3000, 300).string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    ASSERT_NE(app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    app::TNmsOptions& o = app::Session::current().options().NmsOptions;
    o.NMSAutopilot = 1;
    o.NMSSpeed = 0;
    o.NMSRandomOption = 1;
    o.NMSRandomSeeds = "4321";

    std::vector<Sample> samples;
    qint64 firstRunSeen = -1, pressed = -1;
    WorkClock clock;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::optional<Sample> now = sample(clock.now());
        if (!now)
            return;
        samples.push_back(*now);
        if (firstRunSeen < 0 && now->status.startsWith(QStringLiteral("Finding")))
            firstRunSeen = now->at;
        if (pressed < 0 && firstRunSeen >= 0 && now->at >= firstRunSeen + 2000) {
            pressed = now->at;
            progressWindow()->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        }
    });
    const qint64 ended = runWatched(f, clock, watch);

    ASSERT_GE(pressed, 0) << "the run ended before Cancel was pressed, after " << ended << " ms";
    EXPECT_LT(ended - pressed, 5000) << "the run went on " << ended - pressed << " ms after Cancel";
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Program interrupted by user.")))
        << fakeUi.lastMessage().toStdString();
    ASSERT_FALSE(samples.empty());
    const auto [longestSilence, silenceEnd] = longestGap(samples);
    EXPECT_LT(longestSilence, 1500) << "the windows did not answer for " << longestSilence << " ms up to \""
                                    << samples[silenceEnd].status.toStdString() << "\" at "
                                    << samples[silenceEnd].at << " ms";
    // The elapsed time went on while the library worked, and the bar had
    // moved by the time the dissimilarities were ranked.
    EXPECT_NE(samples.front().time, samples.back().time);
    bool movedWhileRanking = false;
    for (const Sample& s : samples)
        movedWhileRanking |= s.status.startsWith(QStringLiteral("Ranking distances")) && s.permille > 0;
    EXPECT_TRUE(movedWhileRanking);
    stop();
}

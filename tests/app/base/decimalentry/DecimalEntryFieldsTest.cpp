// Every entry box that takes a decimal number takes '.' and ',' alike as the
// decimal mark, under a German desktop (decimal comma) as under C (decimal
// point): "0.3" and "0,3" typed key by key both read 0.3, shown with the
// desktop's mark, and never become 3. The boxes are met as a user meets
// them: through every command of the main window's menus, and every command
// of each graph window reached after the analysis that draws it. A box
// takes a decimal number when it refuses a letter and takes "0", the
// desktop's mark and "3" as typed; each such box must take the other mark
// in the same way. A key that a number box (decimal or whole) cannot take
// is refused visibly, with a beep and a tip at the box, so that a point
// typed into a whole-number box never vanishes unseen; a digit typed into
// a box already filled to its length limit is refused with a tip that says
// the box is full, not that the key is no number. Then an NMS set up
// under the German desktop with points typed runs with the step length and
// stability criterion the user meant.
#include "MainMenuSupport.h"

#include "../../graphs/common/GraphWindowRoutes.h"
#include "../../graphs/common/GraphWindowWalk.h"

#include "base/DialogControls.h"
#include "base/BoxTip.h"
#include "options/RadioGroup.h"
#include "options/TNMSSetupForm.h"
#include "options/TPCASetupForm.h"
#include "options/TRandomNumbersForm.h"
#include "options/core/OptionValues.h"
#include "platform/SystemSeams.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QValidator>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;

namespace {

// The desktop's language for a case, as the program takes it up: Qt's
// locale for what a person reads and types, the C library's for all but
// numbers. Put back afterwards.
class DesktopLocale {
  public:
    explicit DesktopLocale(const char* name) : before_(QLocale()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        std::setlocale(LC_ALL, name);
        std::setlocale(LC_NUMERIC, "C");
    }
    ~DesktopLocale() {
        QLocale::setDefault(before_);
        std::setlocale(LC_ALL, "C");
    }
    DesktopLocale(const DesktopLocale&) = delete;
    DesktopLocale& operator=(const DesktopLocale&) = delete;

    static QChar mark() { return QLocale().decimalPoint().at(0); }
    static QChar otherMark() { return mark() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','); }

  private:
    QLocale before_;
};

// One box that takes a number, whether it takes a decimal one, what "0",
// the other mark and "3" typed into it left, and whether a letter typed into
// it was refused where the user sees it.
struct DecimalBox {
    QString dialog, box, typedOther;
    bool decimal = false;
    bool refusedVisibly = false;
    int limit = 0;   // the box's length limit, 0 when it has none
    QString fullTip; // the tip a digit typed into the full box showed
};

// The tips that show (any window of the tip kind), with where they are.
struct ShownTip {
    QString text;
    QRect place; // global coordinates
};
std::vector<ShownTip> shownTips() {
    std::vector<ShownTip> tips;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(w);
            label && label->isVisible() && label->windowType() == Qt::ToolTip)
            tips.push_back({label->text(), label->geometry()});
    return tips;
}
QString shownTip() {
    const std::vector<ShownTip> tips = shownTips();
    return tips.empty() ? QString() : tips.front().text;
}
void hideTips() {
    QToolTip::hideText();
    BoxTip::hideTip();
}

// Whether a letter typed into the number box `edit` is refused with a tip
// at the box (the box's own signals must flow: the refusal is one).
bool letterRefusedVisibly(QLineEdit* edit) {
    hideTips();
    QTest::keyClicks(edit, QStringLiteral("x"));
    const bool shown = !shownTip().isEmpty() && edit->text().isEmpty();
    hideTips();
    return shown;
}

// The tip that a digit typed into `edit`, filled with digits up to its
// length limit, shows; "refused silently" when none shows, "taken" when
// the digit went in.
QString tipAtFullBox(QLineEdit* edit) {
    {
        const QSignalBlocker quiet(edit);
        edit->setText(QString(edit->maxLength(), QLatin1Char('1')));
    }
    edit->end(false);
    hideTips();
    QTest::keyClicks(edit, QStringLiteral("1"));
    const QString tip = edit->text().size() > edit->maxLength() ? QStringLiteral("taken")
                        : !shownTip().isEmpty()                 ? shownTip()
                                                                : QStringLiteral("refused silently");
    hideTips();
    const QSignalBlocker quiet(edit);
    edit->clear();
    return tip;
}

// What a box full at `limit` characters says of a key it refuses.
QString fullBoxTip(int limit) {
    return QStringLiteral("The box is full: at most %1 characters can be typed here.").arg(limit);
}

// The text `keys` typed one by one into the emptied `edit` leave.
QString typeInto(QLineEdit* edit, const QString& keys) {
    edit->clear();
    QTest::keyClicks(edit, keys);
    return edit->text();
}

// Finds the boxes of `dialog` that take a decimal number and types the
// other mark into each. A box the dialog holds disabled is enabled for the
// moment, as the choice that enables it would; its text comes back after.
void probeDecimalBoxes(QDialog& dialog, std::vector<DecimalBox>& found) {
    const QString local = QStringLiteral("0") + DesktopLocale::mark() + QStringLiteral("3");
    const QString other = QStringLiteral("0") + DesktopLocale::otherMark() + QStringLiteral("3");
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        QWidget* holder = edit->parentWidget();
        if (edit->isReadOnly() || qobject_cast<QAbstractSpinBox*>(holder) || qobject_cast<QComboBox*>(holder))
            continue;
        std::vector<QWidget*> enabled;
        for (QWidget* w = edit; w && w != &dialog; w = w->parentWidget())
            if (w->testAttribute(Qt::WA_Disabled)) {
                w->setEnabled(true);
                enabled.push_back(w);
            }
        const QString before = edit->text();
        QString letter = QStringLiteral("x");
        int at = 0;
        if (edit->validator() && edit->validator()->validate(letter, at) == QValidator::Invalid) {
            DecimalBox box;
            box.dialog = dialog.windowTitle();
            box.box = edit->objectName();
            {
                const QSignalBlocker quiet(edit);
                edit->clear();
            }
            box.refusedVisibly = letterRefusedVisibly(edit);
            if (edit->maxLength() < 1000) {
                box.limit = edit->maxLength();
                box.fullTip = tipAtFullBox(edit);
            }
            const QSignalBlocker quiet(edit);
            box.decimal = typeInto(edit, local) == local;
            if (box.decimal)
                box.typedOther = typeInto(edit, other);
            found.push_back(box);
            edit->setText(before);
        }
        for (QWidget* w : enabled)
            w->setEnabled(false);
    }
}

// Each box found refused a letter visibly, and each decimal one took the
// other mark as the desktop's; the names of the boxes found (a whole-number
// box's with "whole:" before it), for the check that the walk met the ones
// it must.
std::set<QString> expectEitherMark(const std::vector<DecimalBox>& found) {
    const QString local = QStringLiteral("0") + DesktopLocale::mark() + QStringLiteral("3");
    std::set<QString> names;
    for (const DecimalBox& b : found) {
        names.insert(b.decimal ? b.box : QStringLiteral("whole:") + b.box);
        EXPECT_TRUE(b.refusedVisibly) << "\"" << b.dialog.toStdString() << "\", box " << b.box.toStdString()
                                      << ": a letter typed was dropped without a sign";
        if (b.limit > 0) {
            EXPECT_EQ(b.fullTip.toStdString(), fullBoxTip(b.limit).toStdString())
                << "\"" << b.dialog.toStdString() << "\", box " << b.box.toStdString()
                << ": a digit typed into the full box";
        }
        if (!b.decimal)
            continue;
        EXPECT_EQ(b.typedOther, local) << "\"" << b.dialog.toStdString() << "\", box " << b.box.toStdString()
                                       << ": typed 0" << DesktopLocale::otherMark().toLatin1() << "3";
    }
    return names;
}

std::string listed(const std::set<QString>& names) {
    std::string out;
    for (const QString& n : names)
        out += n.toStdString() + "; ";
    return out;
}

// Probes each dialog of the program's as it shows, whichever way it is
// shown (a graph window runs most of its dialogs itself).
class ProbeAsShown : public QObject {
  public:
    explicit ProbeAsShown(std::vector<DecimalBox>& found) : found_(found) { qApp->installEventFilter(this); }
    ~ProbeAsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(object); dialog && dialog->isWindow())
                probeDecimalBoxes(*dialog, found_);
        return false;
    }

  private:
    std::vector<DecimalBox>& found_;
};

class DecimalEntryFields : public graphtest::GraphRouteFixture<MainMenuFixture>,
                           public ::testing::WithParamInterface<const char*> {};

} // namespace

TEST_P(DecimalEntryFields, EveryBoxOfTheMainMenusTakesEitherMark) {
    DesktopLocale desktop(GetParam());
    start();
    std::vector<DecimalBox> found;
    modalAnswer = [&found](QDialog& dialog) {
        dialog.show();
        settle();
        probeDecimalBoxes(dialog, found);
        dialog.reject();
        return dialog.result();
    };
    openAllSlots();
    EXPECT_GT(triggerEveryEnabledCommand(), 200);
    const std::set<QString> names = expectEitherMark(found);
    EXPECT_GT(std::count_if(found.begin(), found.end(), [](const DecimalBox& b) { return b.limit > 0; }), 10);
    // The boxes the issue named, and the others of the set-up dialogs.
    for (const char* must :
         {"StepLengthEdit", "StableEdit", "PowerPValueEdit", "RelPValueEdit", "ConstantEdit", "ThresholdEdit",
          "CutoffEdit", "Edit1", "DistributionsFixedPercentEdit", "NumericCompareEdit", "QuantitativeEdit",
          // whole-number boxes: their refusals must be seen too
          "whole:AxesEdit", "whole:RealRunsEdit", "whole:SegmentsEdit", "whole:MainRowsEdit"})
        EXPECT_TRUE(names.count(QString::fromLatin1(must))) << must << " not met; met: " << listed(names);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DecimalEntryFields, ::testing::Values("de_DE.UTF-8", "C"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == 'd' ? "German" : "C");
                         });

namespace {

class GraphDecimalEntryFields
    : public graphtest::GraphRouteFixture<MainMenuFixture>,
      public ::testing::WithParamInterface<std::tuple<const char*, graphtest::GraphRoute>> {};

} // namespace

// The graph windows' boxes, each window reached with the environment as
// the second matrix, so that the overlays and the joint plot can show
// theirs.
TEST_P(GraphDecimalEntryFields, EveryBoxOfAGraphWindowTakesEitherMark) {
    DesktopLocale desktop(std::get<0>(GetParam()));
    const graphtest::GraphRoute& r = std::get<1>(GetParam());
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    openFromFileMenu(f, "OpenSecond", examples() / "Environment.qel");
    platform::ScopedSystemSeams seams;
    platform::systemSeams().printerAvailable = [] { return true; };
    std::vector<DecimalBox> found;
    bool drawn = false;
    bool inWindow = false;
    const bool reached = followRoute(
        f, r,
        [&](graphs::GraphWindow& w) {
            drawn = graphtest::showGraphWindowDrawn(w);
            if (!drawn)
                return;
            ProbeAsShown probe(found);
            inWindow = true;
            graphtest::runEveryCommand(w);
        },
        [](QDialog& dialog) {
            dialog.show();
            settle();
            dialog.reject();
            return dialog.result();
        });
    EXPECT_TRUE(!drawn || inWindow);
    if (!reached)
        return;
    if (!drawn)
        GTEST_SKIP() << r.window << " cannot draw here (no OpenGL context)";
    const std::set<QString> names = expectEitherMark(found);
    const std::string window = r.window;
    std::vector<const char*> must;
    if (window == "ordination 2D")
        must = {"XIncrementEdit", "YIncrementEdit", "VariableCutoffEdit",
                "Standard deviation =", "ContourStdDevEdit"};
    else if (window == "box plot")
        must = {"InterquartileCutoffEdit", "SDCutoffEdit"};
    for (const char* box : must)
        EXPECT_TRUE(names.count(QString::fromLatin1(box))) << box << " not met; met: " << listed(names);
}

INSTANTIATE_TEST_SUITE_P(
    FromTheMainWindow, GraphDecimalEntryFields,
    ::testing::Combine(::testing::Values("de_DE.UTF-8", "C"), ::testing::ValuesIn(graphtest::graphRoutes())),
    [](const ::testing::TestParamInfo<std::tuple<const char*, graphtest::GraphRoute>>& info) {
        return std::string(std::get<0>(info.param)[0] == 'd' ? "German_" : "C_") +
               graphtest::routeCaseName(std::get<1>(info.param));
    });

namespace {

class NmsUnderGermanDesktop : public graphtest::GraphRouteFixture<MainMenuFixture> {};

} // namespace

// Ordination > NMS under a German desktop, Autopilot off, with "0.3" typed
// as the initial step length and "0.00005" as the stability criterion: the
// run reports the values typed, not 3 and 5.
TEST_F(NmsUnderGermanDesktop, TheRunTakesTheStepLengthAndStabilityTypedWithPoints) {
    DesktopLocale desktop("de_DE.UTF-8");
    ASSERT_EQ(DesktopLocale::mark(), QLatin1Char(','));
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    tavrel::app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
    o.NmsRandomizationTest = 0;
    o.Coordinates = 0;
    o.NMSStepDown = 0;
    TMainForm& f = start();
    openFromFileMenu(f, "OpenMain", examples() / "Community.qel");
    QString stepShown, stableShown;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<TNMSSetupForm*>(&dialog)) {
            dialog.show();
            settle();
            ControlOf<QCheckBox>(*setup, "AutopilotCheckBox")->setChecked(false);
            auto* pages = ControlOf<QTabWidget>(*setup, "NMSPageControl");
            for (int i = 0; i < pages->count(); ++i)
                if (pages->tabText(i) == QStringLiteral("Parameter Setup"))
                    pages->setCurrentIndex(i);
            const auto type = [&](const char* box, const char* keys) {
                auto* edit = ControlOf<QLineEdit>(*setup, box);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromLatin1(keys));
                return edit->text();
            };
            type("AxesEdit", "2");
            type("RealRunsEdit", "2");
            type("MaxIterationsEdit", "50");
            stepShown = type("StepLengthEdit", "0.3");
            stableShown = type("StableEdit", "0.00005");
            dialog.accept();
            return dialog.result();
        }
        return graphtest::answerUnscripted(dialog);
    };
    f.action(QStringLiteral("NMS"))->trigger();
    settle();
    EXPECT_EQ(stepShown, QStringLiteral("0,3"));
    EXPECT_EQ(stableShown, QStringLiteral("0,00005"));
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find("      0.30 = Step length"), std::string::npos) << report;
    EXPECT_NE(report.find("  0.000050 = Stability criterion"), std::string::npos) << report;
}

namespace {

class SeedBox : public graphtest::GraphRouteFixture<MainMenuFixture> {};

// Clicks "User supplied seed" among the sources of the random numbers.
void chooseUserSuppliedSeed(TRandomNumbersForm& random) {
    for (auto* choice : ControlOf<RadioGroup>(random, "SourceRadioGroup")->findChildren<QRadioButton*>())
        if (choice->text() == QStringLiteral("User supplied seed"))
            choice->click();
}

} // namespace

// PCA with a randomization test and a seed of the user's: the seed box
// takes four digits (1 to 9999). "12345" typed key by key leaves 1234, and
// the fifth digit is refused with a tip that says the box is full, not that
// a whole number is wanted; a letter is refused as no part of a whole
// number. The run uses the 1234 the box shows. The runs box, which takes
// any key, says so too of a sixth figure.
TEST_F(SeedBox, AFifthDigitIsRefusedAsTheBoxIsFull) {
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    openFromFileMenu(f, "OpenMain", examples() / "Community.qel");
    QString shown, tipAtFifth, tipAtLetter, tipAtSixthRun;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<TPCASetupForm*>(&dialog))
            ControlOf<QCheckBox>(*setup, "RandomizationTestCheckBox")->setChecked(true);
        if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog)) {
            dialog.show();
            settle();
            chooseUserSuppliedSeed(*random);
            // The runs box takes any key, five of them at most.
            auto* runs = ControlOf<QLineEdit>(*random, "RandomizationRunsEdit");
            runs->setFocus();
            runs->setText(QStringLiteral("99999"));
            runs->end(false);
            hideTips();
            QTest::keyClicks(runs, QStringLiteral("9"));
            tipAtSixthRun = shownTip();
            hideTips();
            runs->setText(QStringLiteral("9"));
            auto* seed = ControlOf<QLineEdit>(*random, "SeedOneEdit");
            seed->setFocus();
            seed->clear();
            hideTips();
            QTest::keyClicks(seed, QStringLiteral("1234"));
            EXPECT_TRUE(shownTip().isEmpty()) << shownTip().toStdString();
            QTest::keyClicks(seed, QStringLiteral("5"));
            tipAtFifth = shownTip();
            shown = seed->text();
            hideTips();
            seed->selectAll();
            QTest::keyClicks(seed, QStringLiteral("x"));
            tipAtLetter = shownTip();
            hideTips();
            EXPECT_EQ(seed->text(), shown);
        }
        dialog.accept();
        return dialog.result();
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    EXPECT_EQ(shown.toStdString(), "1234") << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(tipAtFifth.toStdString(), fullBoxTip(4).toStdString());
    EXPECT_EQ(tipAtLetter.toStdString(), "Only a whole number can be typed here.");
    EXPECT_EQ(tipAtSixthRun.toStdString(), fullBoxTip(5).toStdString());
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find("      1234 = Seed for random number generator."), std::string::npos) << report;
}

// PCA with a randomization test and a seed of the user's: "12345" typed
// into the seed box leaves 1234 and the tip that the box is full. The tip
// covers no other control of the dialog, and a click where the user sees
// the "Number of runs =" box reaches that box: the 99 typed next is the
// number of runs, not a part of the seed.
TEST_F(SeedBox, TheFullBoxsTipCoversNoControlAndTakesNoClick) {
    tavrel::app::Session::current().options() = tavrel::app::OptionValues::factory();
    TMainForm& f = start();
    openFromFileMenu(f, "OpenMain", examples() / "Community.qel");
    std::vector<ShownTip> tips;
    std::vector<std::string> covered;
    std::string clicked = "nothing";
    QString seedShown, runsShown;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* setup = dynamic_cast<TPCASetupForm*>(&dialog))
            ControlOf<QCheckBox>(*setup, "RandomizationTestCheckBox")->setChecked(true);
        if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog)) {
            dialog.show();
            dialog.activateWindow();
            settle();
            chooseUserSuppliedSeed(*random);
            auto* runs = ControlOf<QLineEdit>(*random, "RandomizationRunsEdit");
            runs->clear();
            auto* seed = ControlOf<QLineEdit>(*random, "SeedOneEdit");
            seed->setFocus();
            seed->clear();
            hideTips();
            QTest::keyClicks(seed, QStringLiteral("12345"));
            tips = shownTips();
            for (const ShownTip& tip : tips)
                for (QWidget* control : dialog.findChildren<QWidget*>())
                    if (control != seed && control->isVisible() && control->focusPolicy() != Qt::NoFocus &&
                        tip.place.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())))
                        covered.push_back(control->objectName().isEmpty()
                                              ? control->metaObject()->className()
                                              : control->objectName().toStdString());
            // The user clicks the runs box where it shows and types 99.
            const QPoint at = runs->mapToGlobal(runs->rect().center());
            if (QWidget* under = QApplication::widgetAt(at)) {
                clicked = under->objectName().toStdString();
                QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
            }
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClicks(focus, QStringLiteral("99"));
            seedShown = seed->text();
            runsShown = runs->text();
            hideTips();
        }
        dialog.accept();
        return dialog.result();
    };
    f.action(QStringLiteral("PCA"))->trigger();
    settle();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips.front().text.toStdString(), fullBoxTip(4).toStdString());
    EXPECT_TRUE(covered.empty()) << "the tip covers " << covered.front();
    EXPECT_EQ(clicked, "RandomizationRunsEdit");
    EXPECT_EQ(seedShown.toStdString(), "1234");
    EXPECT_EQ(runsShown.toStdString(), "99");
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find("      1234 = Seed for random number generator."), std::string::npos) << report;
}

// The file and entry services with their messages, under the scripted Ui.
#include "base/Locale.h"
#include "session/core/Session.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/ReopenMenuHost.h"
#include "base/EntryEdits.h"
#include "matrix/SlotGuards.h"
#include "matrix/SlotSaverHost.h"
#include "graphs/common/GraphFileCounts.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrel::app;

namespace {

// Gives boolean results a text form, so that the checks fit a table whose expected values are
// strings.
std::string yesNo(bool b) {
    return b ? "true" : "false";
}

// Runs each test against scripted message boxes and a scratch folder. The slot records belong to
// the session, which outlives a test, so TearDown empties their paths and names and puts the C
// locale back.
class UtilsUi : public ::testing::Test {
  protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        // IsFileInUse looks in these records; a path left here would make a later test see a file
        // as taken.
        for (auto& p : tavrel::app::Session::current().slotRecords()) {
            p.path.clear();
            p.fileName.clear();
        }
    }
    testsupport::FakeUi ui;
    // Declared after ui, so it is built from a live object and destroyed before it.
    platform::ScopedUi scoped{ui};
    testsupport::TempDir dir;
};

TEST_F(UtilsUi, FileNameAndEntryRules) {
    // One less than the five files added below, so the limit has to push out f1.
    ReopenOptions().maxFiles = 4;
    RecentList recent;
    for (int i = 1; i <= 5; ++i)
        testsupport::writeFileBytes(dir.file("f" + std::to_string(i) + ".qel"), "x");
    // Runs only when the table loop calls it. New entries go to the front: after f1 to f5 the list
    // holds f5, f4, f3, f2, and the text returned is its size, its first and its last name.
    const auto addFive = [&] {
        for (int i = 1; i <= 5; ++i)
            AddToRecentList(tavrel::app::Session::current().folders(), MainSlot, recent,
                            QString::fromStdString(dir.file("f" + std::to_string(i) + ".qel").string()));
        return std::to_string(recent.size()) + " " + ExtractFileName(recent.front()) + " " +
               ExtractFileName(recent.back());
    };
    // Evaluates f while German is the default locale and keeps the result as a string, so the C
    // locale is back before the comparison and the next row.
    const auto inGerman = [](const std::function<std::string()>& f) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const std::string r = f();
        QLocale::setDefault(QLocale::c());
        return r;
    };
    // 32 stars, the title with a space on each side (13 characters) and 33 stars make 78; the odd
    // star goes to the right.
    const std::string banner = std::string(32, '*') + " Saving Data " + std::string(33, '*');

    // The result is a function, not a value, so each row is evaluated inside the loop, in table
    // order.
    struct Case {
        const char* what;
        std::function<std::string()> actual;
        std::string expected;
    };
    // CheckReservedFileName gives 6 for the names that raise the question and 1 for those that
    // pass. Matching ignores case, as work.qel is reported as WORK.QEL. An integer entry is judged
    // by its form as well: 3.0 is refused although 3 lies in 0 to 10.
    const Case cases[] = {
        {"extension of a dotted folder stays", [] { return RemoveFileExt("/data.old/plots"); },
         "/data.old/plots"},
        {"extension removed", [] { return RemoveFileExt("/data/plots.qel"); }, "/data/plots"},
        {"file title", [] { return FileTitle("/data/plots.qel"); }, "plots"},
        {"work.qel asks", [] { return std::to_string(CheckReservedFileName("/x/work.qel")); }, "6"},
        {"advisor7.opt asks", [] { return std::to_string(CheckReservedFileName("/x/advisor7.opt")); }, "6"},
        {"GROUPS3.TMP passes", [] { return std::to_string(CheckReservedFileName("/x/GROUPS3.TMP")); }, "1"},
        {"user file passes", [] { return std::to_string(CheckReservedFileName("/x/meadow.qel")); }, "1"},
        {"recent list keeps the four newest", addFive, "4 f5.qel f2.qel"},
        {"0.5 in 0..1", [] { return yesNo(CheckRealEdit("0.5", false, 0, 1)); }, "true"},
        {"1.0000001 in 0..1", [] { return yesNo(CheckRealEdit("1.0000001", false, 0, 1)); }, "false"},
        {"blank allowed", [] { return yesNo(CheckRealEdit("", true, 0, 1)); }, "true"},
        {"blank not allowed", [] { return yesNo(CheckRealEdit("", false, 0, 1)); }, "false"},
        {"integer 3.0", [] { return yesNo(CheckIntegerEdit("3.0", 0, 10, false)); }, "false"},
        {"integer 3", [] { return yesNo(CheckIntegerEdit("3", 0, 10, false)); }, "true"},
        {"de_DE dot to comma",
         [&] { return inGerman([] { return DotToLocalDecimal(std::string_view("2.5")); }); }, "2,5"},
        {"de_DE comma to dot",
         [&] { return inGerman([] { return LocalDecimalToDot(std::string_view("2,5")); }); }, "2.5"},
        {"de_DE real entry",
         [&] { return inGerman([] { return yesNo(CheckRealEdit("0,25", false, 0, 1)); }); }, "true"},
        {"banner", [] { return TitleBanner("Saving Data"); }, banner},
        {"long banner is not cut", [] { return std::to_string(TitleBanner(std::string(80, 'x')).size()); },
         "82"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;

    // What the refusals said.
    QStringList texts;
    // Several rows leave messages in the one ui, so the texts are searched for rather than
    // compared by position.
    for (const auto& m : ui.messages)
        texts << m.text;
    EXPECT_TRUE(
        texts.contains("WORK.QEL is a reserved name used by Tavrel.\rDo you wish to select another file?"));
    EXPECT_TRUE(texts.contains("Value not in the range\r\r0 to 1"));
    EXPECT_TRUE(texts.contains("Value not in the range\r\r0 to 10"));
}

TEST_F(UtilsUi, ReservedWorkFileOpenedAsWrittenOffersACopy) {
    // The lower-case spelling passes with 0 and no question; the upper-case one further down asks.
    EXPECT_EQ(ReservedFileNameMsg(tavrel::app::Session::current().slotTable(), "/w/work.qel", MainSlot), 0);
    EXPECT_TRUE(ui.messages.isEmpty());

    tavrel::app::Session::current().slotTable().record(MainSlot).path = "/before/m.qel";
    // Notes which slot it was asked to save and reports failure, which forces ReservedFileNameMsg
    // to undo its change of the path. The -1 would show that it was not called at all.
    struct FailingSaveAs : SlotSaverHost {
        int savedSlot = -1;
        bool saveSlotAs(int slot) override {
            savedSlot = slot;
            return false;
        }
    } saver;
    SlotSaver() = &saver;
    // Yes accepts the copy and so leads on to saveSlotAs.
    ui.buttonAnswers.push_back(platform::Yes);
    EXPECT_EQ(ReservedFileNameMsg(tavrel::app::Session::current().slotTable(), "/w/WORK.QEL", MainSlot), 1);
    EXPECT_EQ(
        ui.lastMessage(),
        "WORK.QEL is a reserved filename used by Tavrel.\rDo you wish to copy WORK.QEL to another file?");
    EXPECT_EQ(saver.savedSlot, MainSlot);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(MainSlot).path,
              "/before/m.qel"); // Save As failed: restored
    // The hook outlives this test but saver does not, so the pointer has to be cleared here.
    SlotSaver() = nullptr;
}

TEST_F(UtilsUi, FileInUseBySlot) {
    const QString path = QString::fromStdString(dir.file("m.qel").string());
    EXPECT_EQ(IsFileInUse(tavrel::app::Session::current().slotTable(), path), 1);
    // The record alone makes the file count as in use; no window is opened. The result goes from 1
    // to 2 once the user cancels.
    tavrel::app::Session::current().slotTable().record(SecondSlot).path = path.toStdString();
    tavrel::app::Session::current().slotTable().record(SecondSlot).fileName = "m.qel";
    ui.buttonAnswers.push_back(platform::Cancel);
    EXPECT_EQ(IsFileInUse(tavrel::app::Session::current().slotTable(), path), 2);
    EXPECT_EQ(ui.lastMessage(),
              path + "\ris currently in use by Tavrel.\rDo you wish to select another file?");
}

TEST_F(UtilsUi, WritableFileChecks) {
    const auto file = dir.file("out.txt");
    const QString path = QString::fromStdString(file.string());
    // The result is true when the file is blocked, the reverse of what the name suggests, so false
    // here means go ahead.
    EXPECT_FALSE(CheckFileWritable(path)); // missing: may be written
    testsupport::writeFileBytes(file, "x");
    EXPECT_FALSE(CheckFileWritable(path));

    // Held by another program: No gives up, Yes retries.
    const int holder = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // After Yes the lock is still held, so the question comes again and No ends it: two messages.
    ui.buttonAnswers = {platform::Yes, platform::No};
    EXPECT_TRUE(CheckFileWritable(path));
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(
        ui.lastMessage().contains("opened and locked by another program.\rYou must close out.txt in other "
                                  "program\rbefore continuing.\rDo you wish to continue now?"));
    ::close(holder);

    ::chmod(file.c_str(), 0444);
    EXPECT_TRUE(CheckFileWritable(path));
    EXPECT_EQ(ui.lastMessage(),
              path + "\ris marked as read-only.\rYou must unmark out.txt as read-only before continuing.");
    ::chmod(file.c_str(), 0644);
}

TEST_F(UtilsUi, GraphFileThatCannotBeOpened) {
    long points = -1;
    int axes = -1;
    EXPECT_FALSE(GetGraphFileDimensions("/no/such/GRAPHROW.GPH", points, axes));
    EXPECT_EQ(ui.lastMessage(), "File access error /no/such/GRAPHROW.GPH");
}

TEST_F(UtilsUi, ReopenMenuEntries) {
    ReopenOptions() = {4, false};
    QMenu submenu;
    // Has a menu for the second slot alone and keeps the path of the entry that was clicked.
    struct SecondSlotMenu : ReopenMenuHost {
        QMenu* submenu = nullptr;
        QString clicked;
        QMenu* reopenMenu(int kind) override { return kind == SecondSlot ? submenu : nullptr; }
        void reopenFile(int, const QString& path) override { clicked = path; }
    } host;
    host.submenu = &submenu;
    // Set before the list is filled, because AddToRecentList rebuilds the menu through this host;
    // the actions checked below exist without a call to BuildReopenMenu.
    ReopenHost() = &host;
    RecentList list;
    for (int i = 0; i < 3; ++i)
        testsupport::writeFileBytes(dir.file("s" + std::to_string(i) + ".qel"), "x");
    list.push_back(dir.file("gone.qel").string()); // pruned: the file is missing
    for (int i = 0; i < 3; ++i)
        AddToRecentList(tavrel::app::Session::current().folders(), SecondSlot, list,
                        QString::fromStdString(dir.file("s" + std::to_string(i) + ".qel").string()));
    // The missing file was dropped, which leaves three entries of four. An assertion, since the
    // next lines index into the actions.
    ASSERT_EQ(submenu.actions().size(), 3);
    // Labels count from 1 and object names from 0, so the middle entry is number 2 in the menu but
    // named Reopen1.
    EXPECT_EQ(submenu.actions()[0]->text(), "&1 s2.qel");
    EXPECT_EQ(submenu.actions()[2]->text(), "&3 s0.qel");
    EXPECT_EQ(submenu.actions()[1]->objectName(), "Reopen1");
    // The host receives the whole path although the label shows only the file name.
    submenu.actions()[1]->trigger();
    EXPECT_EQ(host.clicked.toStdString(), dir.file("s1.qel").string());
    ReopenOptions().showPaths = true;
    // Actions keep the text they were built with, so the changed option shows only after a
    // rebuild.
    BuildReopenMenu(SecondSlot, list);
    EXPECT_EQ(submenu.actions()[0]->text().toStdString(), "&1 " + dir.file("s2.qel").string());
    // Host and submenu are locals, so the hook must let go of them before they are destroyed.
    ReopenHost() = nullptr;
    ReopenOptions() = {};
}

TEST_F(UtilsUi, AppendFailureIsReported) {
    // The message names the source that could not be read, not the target.
    EXPECT_FALSE(AppendFile("/no/such/source.txt", QString::fromStdString(dir.file("t.txt").string())));
    EXPECT_EQ(ui.lastMessage(), "Could not append\r\r/no/such/source.txt");
}

} // namespace

// The refusals and questions about a slot's column types, the batch guard,
// the error-file check and the local folder for remote paths.
#include "matrix/RunErrorHost.h"
#include "session/core/Session.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"

#include "FakeUi.h"
#include "TempDir.h"

#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavrel::app;

namespace {

class Refusals : public ::testing::Test {
  protected:
    void TearDown() override {
        tavrel::app::Session::current().slotTable().record(SecondSlot).window = nullptr;
        tavrel::app::Session::current().slotTable().record(SecondSlot).columnTypes.clear();
        BatchPlaying() = false;
    }
    SlotWindow window;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
};

TEST_F(Refusals, CategoricalColumnsAreRefusedWithTheSlotName) {
    TChildParams& second = tavrel::app::Session::current().slotTable().record(SecondSlot);
    second.window = &window;
    second.columnTypes = {"Q", "C"};
    EXPECT_FALSE(
        RejectSeveralCategoricalForDistance(tavrel::app::Session::current().slotTable(), SecondSlot));
    EXPECT_FALSE(RejectAllCategorical(tavrel::app::Session::current().slotTable(), SecondSlot));
    EXPECT_TRUE(ui.messages.isEmpty());

    EXPECT_TRUE(RejectCategoricalForDistance(tavrel::app::Session::current().slotTable(), SecondSlot));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].kind, platform::MsgKind::Error);
    EXPECT_EQ(ui.messages[0].buttons, unsigned(platform::Ok | platform::Help));
    EXPECT_TRUE(ui.lastMessage().startsWith(
        "Second Matrix has at least one categorical variable.\r"
        "Categorical variables are compatible only with\rGower distance measures.\r"
        "\rIf you wish to do this"));
    EXPECT_TRUE(ui.lastMessage().endsWith(
        "Or convert the variable to Binary:\r\tModify Data | Categorical To Binary"));
    EXPECT_TRUE(RejectCategoricalForMath(tavrel::app::Session::current().slotTable(), SecondSlot));

    second.columnTypes = {"C", "C"};
    EXPECT_TRUE(RejectAllCategorical(tavrel::app::Session::current().slotTable(), SecondSlot));
    EXPECT_EQ(ui.lastMessage(), "Second Matrix has all categorical variable.\rCategorical variables cannot "
                                "be used mathematically.\r");
}

// A refusal looks at the slot table it is given: a table of its own with a
// categorical column refuses, while the session's slot stays quiet.
TEST_F(Refusals, TheGivenTableDecides) {
    SlotTable own;
    own.record(SecondSlot).window = &window;
    own.record(SecondSlot).columnTypes = {"C", "C"};
    SlotTable& sessions = Session::current().slotTable();
    sessions.record(SecondSlot).window = &window;
    sessions.record(SecondSlot).columnTypes = {"Q", "Q"};
    struct Case {
        bool (*reject)(SlotTable&, int);
        const char* start;
    };
    const Case cases[] = {
        {RejectSeveralCategoricalForDistance, "Second Matrix has at least one categorical variable."},
        {RejectCategoricalForDistance, "Second Matrix has at least one categorical variable."},
        {RejectCategoricalForMath, "Second Matrix has at least one categorical variable."},
        {RejectAllCategorical, "Second Matrix has all categorical variable."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.reject(sessions, SecondSlot));
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_TRUE(c.reject(own, SecondSlot));
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.lastMessage().startsWith(c.start)) << c.start;
        ui.messages.clear();
    }
}

TEST_F(Refusals, QuestionsAnswerYesOrNo) {
    ui.buttonAnswers = {platform::No, platform::Yes};
    EXPECT_FALSE(AskRelativizeQuantitativeOnly(tavrel::app::Session::current().slotTable(), 2));
    EXPECT_TRUE(ui.lastMessage().startsWith("Traits Matrix has at least one categorical variable."));
    EXPECT_TRUE(ui.lastMessage().endsWith(
        "Only quantitative variables will be relativized.\r\rDo you want to continue?"));
    EXPECT_TRUE(AskGrayScaleShades(5));
    EXPECT_EQ(ui.lastMessage(), "You're data has 5 categories.\rFor highest Gray Sale contrast,\r"
                                "usually it's best to select the same for Shades.\r\r"
                                "Do you want to change the number of Gray Scale Shades?");
}

TEST_F(Refusals, BatchGuardAndErrorFile) {
    EXPECT_FALSE(RefuseInBatchMode());
    BatchPlaying() = true;
    EXPECT_TRUE(RefuseInBatchMode());
    EXPECT_EQ(ui.lastMessage(), "Cannot run this analysis in batch mode.");

    // The error file is read from the work folder, never from the current
    // folder, which may hold an error file of its own.
    testsupport::TempDir work, elsewhere;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(elsewhere.path().string()));
    testsupport::writeFileBytes(elsewhere.file("TAVREL.ERR"), "Not this one\r\n");
    struct Display : RunErrorHost {
        QString shown;
        void showRunError(const QString& text) override { shown = text; }
    } display;
    RunErrors() = &display;
    for (const std::string& folder : {work.path().string(), work.path().string() + "/"}) {
        SCOPED_TRACE(folder);
        std::filesystem::remove(work.file("TAVREL.ERR"));
        display.shown.clear();
        EXPECT_FALSE(ShowErrorFileIfPresent(folder));
        EXPECT_TRUE(display.shown.isEmpty());
        testsupport::writeFileBytes(work.file("TAVREL.ERR"), "Not enough memory\r\n");
        EXPECT_TRUE(ShowErrorFileIfPresent(folder));
        EXPECT_EQ(display.shown, "Not enough memory\r\n");
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.path()));
    }
    RunErrors() = nullptr;
    QDir::setCurrent(saved);
}

TEST_F(Refusals, RemotePathsAreWrittenFirstToThePrivateTemporaryFolder) {
    testsupport::TempDir temp;
    platform::ScopedSystemSeams seams;
    platform::ScopedSpecialFolders folders;
    const QString tempFolder = QString::fromStdString(temp.path().string());
    platform::specialFolders().temporary = [tempFolder] { return tempFolder; };
    platform::DriveKind kind = platform::DriveKind::Local;
    platform::systemSeams().driveKind = [&](const std::string&) { return kind; };

    QString folder;
    EXPECT_FALSE(TempFolderForRemotePath("/data/m.qel", folder));
    kind = platform::DriveKind::Network;
    ASSERT_TRUE(TempFolderForRemotePath("/mnt/share/m.qel", folder));
    EXPECT_EQ(folder, tempFolder + "/");
    platform::specialFolders().temporary = [] { return QString(); };
    EXPECT_FALSE(TempFolderForRemotePath("/mnt/share/m.qel", folder));
}

} // namespace

// The exchange of two matrix slots: the records change places but not
// their positions, work files follow their slot under the new slot's name,
// and a failed or bad copy leaves slots and files exactly as they were.
#include "main/core/SlotExchange.h"

#include "matrix/core/SlotWindow.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

class SlotExchangeTest : public ::testing::Test {
  protected:
    // Fresh slot records and error lists for each test.
    Session session;

    // Puts a file into slot s: its path, name, geometry and names.
    void fill(int s, const fs::path& file, const std::string& content, SlotWindow* window) {
        writeFileBytes(file, content);
        TChildParams& r = tavrel::app::Session::current().slotTable().record(s);
        r.window = window;
        r.path = file.string();
        r.fileName = file.filename().string();
        r.rowNames = {content};
        r.width = 100 + s;
        r.top = 10 + s;
        r.history = {"history of slot " + std::to_string(s)};
    }
    std::string work(const char* name) const { return (dir.path() / name).string(); }

    // Copies as the program does, or fails at the call numbered failAt, or
    // leaves a short copy at the call numbered shortAt.
    SlotExchange::CopyFile copier() {
        return [this](const std::string& from, const std::string& to) {
            ++calls;
            if (calls == failAt)
                return false;
            std::string bytes = readFileBytes(from);
            if (calls == shortAt)
                bytes.resize(bytes.size() / 2);
            writeFileBytes(to, bytes);
            return true;
        };
    }
    std::size_t filesInWorkFolder() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
            ++n;
        return n;
    }

    testsupport::TempDir dir;
    SlotWindow windowA, windowB;
    int calls = 0, failAt = -1, shortAt = -1;
};

} // namespace

// User files change places with their records; the position's own fields
// (name, geometry, history) and nothing on disk move.
TEST_F(SlotExchangeTest, RecordsChangePlacesButNotTheirPositions) {
    fill(0, dir.file("Plots.qel"), "plots", &windowA);
    fill(2, dir.file("Traits.qel"), "traits", &windowB);
    tavrel::app::Session::current().slotTable().addError(0, 5, 2, 1);
    SlotExchange exchange(session.slotTable(), dir.path().string(), copier());
    ASSERT_TRUE(exchange.Exchange(0, 2));
    EXPECT_EQ(calls, 0);
    const TChildParams& main = tavrel::app::Session::current().slotTable().record(0);
    const TChildParams& traits = tavrel::app::Session::current().slotTable().record(2);
    EXPECT_EQ(main.fileName, "Traits.qel");
    EXPECT_EQ(main.window, &windowB);
    EXPECT_EQ(main.rowNames, std::vector<std::string>{"traits"});
    EXPECT_EQ(traits.fileName, "Plots.qel");
    EXPECT_EQ(traits.window, &windowA);
    EXPECT_EQ(main.name, "Main");
    EXPECT_EQ(main.slotNumber, 0);
    EXPECT_EQ(main.width, 100);
    EXPECT_EQ(main.top, 10);
    EXPECT_EQ(main.history, std::vector<std::string>{"history of slot 0"});
    EXPECT_EQ(traits.name, "Traits");
    EXPECT_EQ(traits.width, 102);
    EXPECT_TRUE(tavrel::app::Session::current().matrixErrors()[0].empty());
    ASSERT_EQ(tavrel::app::Session::current().matrixErrors()[2].size(), 1u);
    EXPECT_EQ(tavrel::app::Session::current().matrixErrors()[2][0].row, 5);
}

// Work files take the number of the slot they end in, whether one or both
// slots hold them; an empty slot can be exchanged too.
TEST_F(SlotExchangeTest, WorkFilesFollowTheirSlotUnderItsName) {
    fill(0, dir.file("WORK.QEL"), "main work", &windowA);
    fill(1, dir.file("WORK2.QEL"), "second work", &windowB);
    SlotExchange exchange(session.slotTable(), dir.path().string(), copier());
    ASSERT_TRUE(exchange.Exchange(0, 1));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).fileName, "WORK.QEL");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).path, work("WORK.QEL"));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).window, &windowB);
    EXPECT_EQ(readFileBytes(work("WORK.QEL")), "second work");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(1).fileName, "WORK2.QEL");
    EXPECT_EQ(readFileBytes(work("WORK2.QEL")), "main work");
    EXPECT_EQ(filesInWorkFolder(), 2u) << "no staged or kept files are left behind";

    // The second slot's work file goes to the empty traits slot as WORK3.
    ASSERT_TRUE(exchange.Exchange(2, 1));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(2).fileName, "WORK3.QEL");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(2).path, work("WORK3.QEL"));
    EXPECT_EQ(readFileBytes(work("WORK3.QEL")), "main work");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(1).window, nullptr);
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(1).fileName.empty());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(1).name, "Second");
}

// A user's file that only bears a work file's name, in a folder of its own,
// changes slots like any other file: the work copy beside it stays put.
TEST_F(SlotExchangeTest, AUserFileNamedLikeAWorkFileIsNotMoved) {
    fs::create_directories(dir.path() / "mine");
    fill(0, dir.file("mine/WORK.QEL"), "user file", &windowA);
    writeFileBytes(work("WORK.QEL"), "work copy");
    fill(1, dir.file("Other.qel"), "other", &windowB);
    SlotExchange exchange(session.slotTable(), dir.path().string(), copier());
    ASSERT_TRUE(exchange.Exchange(0, 1));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(1).path, dir.file("mine/WORK.QEL").string());
    EXPECT_EQ(readFileBytes(work("WORK.QEL")), "work copy");
    EXPECT_FALSE(fs::exists(work("WORK2.QEL")));
}

// A copy that fails, or one that comes out short, at either file: both
// slots and all files stay as they were, and the failure names the file.
TEST_F(SlotExchangeTest, AFailedOrShortCopyChangesNothing) {
    struct Case {
        int failAt, shortAt;
    };
    for (const Case c : {Case{1, -1}, Case{2, -1}, Case{-1, 1}, Case{-1, 2}}) {
        SCOPED_TRACE(testing::Message() << "fail " << c.failAt << " short " << c.shortAt);
        SetUp();
        for (const auto& e : fs::directory_iterator(dir.path()))
            fs::remove(e.path());
        fill(0, dir.file("WORK.QEL"), "main work file", &windowA);
        fill(1, dir.file("WORK2.QEL"), "second work file", &windowB);
        calls = 0;
        failAt = c.failAt;
        shortAt = c.shortAt;
        SlotExchange exchange(session.slotTable(), dir.path().string(), copier());
        EXPECT_FALSE(exchange.Exchange(0, 1));
        EXPECT_EQ(exchange.Failure(), work(calls == 1 ? "WORK.QEL" : "WORK2.QEL"));
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).window, &windowA);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).path, work("WORK.QEL"));
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).rowNames,
                  std::vector<std::string>{"main work file"});
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(1).window, &windowB);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(1).fileName, "WORK2.QEL");
        EXPECT_EQ(readFileBytes(work("WORK.QEL")), "main work file");
        EXPECT_EQ(readFileBytes(work("WORK2.QEL")), "second work file");
        EXPECT_EQ(filesInWorkFolder(), 2u);
    }
}

// Nothing to exchange: the same slot twice, or a slot out of range.
TEST_F(SlotExchangeTest, RefusesPairsThatAreNotTwoMatrixSlots) {
    fill(0, dir.file("Plots.qel"), "plots", &windowA);
    SlotExchange exchange(session.slotTable(), dir.path().string(), copier());
    EXPECT_FALSE(exchange.Exchange(0, 0));
    EXPECT_FALSE(exchange.Exchange(0, 3));
    EXPECT_FALSE(exchange.Exchange(-1, 1));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(0).window, &windowA);
}

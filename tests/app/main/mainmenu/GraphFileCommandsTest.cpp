// Modify Data > Append Graph File from the main menu: the open graph row
// file takes the chosen file's items, and a file of other axes is refused.
#include "MainMenuSupport.h"

#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using GraphFileCommandsTest = MainMenuFixture;

// The refused file is tried before the accepted one. Because the last comparison covers the whole
// row file, it also shows that the refusal left nothing behind in it.
TEST_F(GraphFileCommandsTest, AppendingAGraphFileMergesItsItemsIntoTheRowFile) {
    start();
    const fs::path rows = userFiles() / "Plots.gph";
    const fs::path more = userFiles() / "More.gph";
    const fs::path deep = userFiles() / "Deep.gph";
    // The line after the single point is there to show that an append keeps what follows the
    // points.
    testsupport::writeFileBytes(
        rows, "Plots\r\n      1 points\r\nP1                 1.000       2.000\r\nafter\r\n");
    testsupport::writeFileBytes(more, "More\r\n1 points\r\nQ1                 5.000       6.000\r\n");
    // Three values after the name make three axes, against the two of Plots.gph.
    testsupport::writeFileBytes(deep,
                                "Deep\r\n1 points\r\nQ1                 5.000       6.000       7.000\r\n");
    openThroughMenu(app::RowSlot, rows);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr);

    fakeUi.fileAnswers.push_back(QString::fromStdString(deep.string()));
    fakeUi.messages.clear();
    trigger("ToGraphRow");
    EXPECT_EQ(fakeUi.lastMessage(),
              QStringLiteral("Deep.gph has 3 axes.\rPlots.gph has 2 axes.\r\rAxes must match"));

    fakeUi.fileAnswers.push_back(QString::fromStdString(more.string()));
    trigger("ToGraphRow");
    // The count goes from 1 to 2 in its padded field, and Q1 lands behind P1 but ahead of the
    // trailing line.
    EXPECT_EQ(testsupport::readFileBytes(rows),
              "Plots\r\n      2 points\r\nP1                 1.000       2.000\r\n"
              "Q1                 5.000       6.000\r\nafter\r\n");
    // The append is also logged in the work folder's RESULT.TXT, under the name of the added file.
    EXPECT_NE(testsupport::readFileBytes(work() / "RESULT.TXT").find("More.gph"), std::string::npos);
}

} // namespace

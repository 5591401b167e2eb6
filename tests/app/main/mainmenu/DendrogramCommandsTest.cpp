// File > Open > Dendrogram and its Reopen entry from the main menu: the
// chosen file goes to the top of the dendrogram history, the Graph menu's
// Cluster Dendrogram is enabled, and the window shows that file.
#include "MainMenuSupport.h"

#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "main/window/TMainForm.h"
#include "base/core/RecentFileList.h"
#include "options/core/SettingsRecords.h"
#include "tavrel/DendrogramFiles.h"

#include "TempDir.h"

#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using DendrogramCommandsTest = MainMenuFixture;

// Builds the bytes of a small dendrogram file with CRLF line ends: a "Dendprep" line, the title, a
// count of 3, the names A, B and C, two lines that pair item numbers with a value (1 and 2 at 0.5,
// 1 and 3 at 2.0), and a closing line of 2, 3 and -3. Only the title varies, so two files made
// here differ in nothing else.
std::string threeItems(const char* title) {
    using namespace tavrel::dendro;
    std::string s = std::string("Dendprep\r\n") + title + "\r\n" + intField(3) + "\r\nA\r\nB\r\nC\r\n";
    s += intField(1) + intField(2) + libraryValueField(0.5) + "\r\n";
    s += intField(1) + intField(3) + libraryValueField(2.0) + "\r\n";
    s += intField(2) + "\r\n" + intField(3) + "\r\n" + intField(-3) + "\r\n";
    return s;
}

TEST_F(DendrogramCommandsTest, OpeningADendrogramFileShowsItAndKeepsItInTheHistory) {
    start();
    const fs::path first = userFiles() / "First.den";
    const fs::path second = userFiles() / "Second.den";
    testsupport::writeFileBytes(first, threeItems("First tree"));
    testsupport::writeFileBytes(second, threeItems("Second tree"));
    QAction* graph = form->action(QStringLiteral("ClusterDendrogram"));
    ASSERT_NE(graph, nullptr);
    // With no file opened yet the command must be off, otherwise the enabled check after the two
    // opens would prove nothing.
    EXPECT_FALSE(graph->isEnabled());

    QStringList shownTitles;
    std::vector<int> rows;
    // The title and row count are read while the dialog is still up, since the window need not
    // outlive the command that made it.
    modalAnswer = [&](QDialog& dialog) {
        if (auto* window = dynamic_cast<graphs::TDendrogramGraphForm*>(&dialog)) {
            window->show();
            shownTitles << window->windowTitle();
            rows.push_back(window->Tree().rowCount());
            window->hide();
        }
        // Each dialog ends as cancelled, even one of another type, so no command is left waiting
        // for an answer.
        dialog.reject();
        return dialog.result();
    };
    // The answer is queued before the trigger because the command asks for its file while it runs.
    for (const fs::path& file : {first, second}) {
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        trigger("OpenDendrogram");
    }
    EXPECT_EQ(shownTitles, (QStringList{QStringLiteral("Cluster Analysis Dendrogram - First.den"),
                                        QStringLiteral("Cluster Analysis Dendrogram - Second.den")}));
    EXPECT_EQ(rows, (std::vector<int>{3, 3}));
    EXPECT_TRUE(fakeUi.fileCaptions.contains(QStringLiteral("Open Dendrogram File")));
    const auto& history = form->sharedSettings().histories["Dendrogram History"];
    ASSERT_EQ(history.size(), 2u);
    // The newest file comes first: First.den was opened, then Second.den, so Second.den stands at
    // index 0.
    EXPECT_EQ(history[0], second.string());
    EXPECT_TRUE(graph->isEnabled());

    // Reopen the first file: back to the top, and shown.
    form->ReOpenClick(app::RecentDendrogram, QString::fromStdString(first.string()));
    EXPECT_EQ(shownTitles.back(), QStringLiteral("Cluster Analysis Dendrogram - First.den"));
    EXPECT_EQ(form->sharedSettings().histories["Dendrogram History"][0], first.string());

    // A file that proves invalid is forgotten: the Graph command goes off.
    testsupport::writeFileBytes(first, "not a dendrogram\r\n");
    // Old messages go first, so that the text checked below can come only from this trigger. The
    // reopen put First.den at the top of the history, and that is the file the command reads.
    fakeUi.messages.clear();
    graph->trigger();
    EXPECT_EQ(fakeUi.lastMessage(),
              QString::fromStdString(first.string()) + QStringLiteral(" invalid dendrogram file."));
    EXPECT_FALSE(graph->isEnabled());
}

} // namespace

// Where the main window offers the repair: when a matrix with format errors
// is opened, from the Edit menu's repair items and from the matrix window's
// popup item.
#include "MainFormFixture.h"
#include "main/window/TMainForm.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"

#include "RepairFixtures.h"
#include "TempDir.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>
#include "BuildPaths.h"

using namespace tavrel::app;
namespace fs = std::filesystem;

// The program started in private folders; each test answers the errors
// window its own way.
class MainFormRepair : public MainFormFixture {};

TEST_F(MainFormRepair, OpenerMenuAndPopupOfferTheErrorsWindow) {
    QStringList listed;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* errors = qobject_cast<TMatrixErrorForm*>(&dialog))
            listed << errors->ErrorLines().value(1);
        dialog.reject();
        return dialog.result();
    };
    const std::string file = root.file("plots.qel").string();
    testsupport::writeFileBytes(file, repairtest::mixedErrorsMatrix());
    TMainForm& form = start();
    shownModals.clear();

    form.ReOpenClick(0, QString::fromStdString(file));
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(MainSlot).window, nullptr);
    ASSERT_EQ(shownModals, QStringList{"Main Matrix Errors"});
    EXPECT_TRUE(listed.front().startsWith("p1          sp2          Q      C5       \"INF\""));

    QAction* item = form.action(QStringLiteral("RepairMain"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(shownModals.size(), 2);

    auto* window =
        dynamic_cast<TMatrixForm*>(tavrel::app::Session::current().slotTable().record(MainSlot).window);
    ASSERT_NE(window, nullptr);
    window->FormatPopupMenuClick(9);
    EXPECT_EQ(shownModals.size(), 3);
    EXPECT_EQ(shownModals.back(), "Main Matrix Errors");
    stop();
}

// Copy to Results of the errors window when the results file cannot be
// replaced (a folder stands in its place): "File access error <file>" adds
// why, and what stands in the way is left as it was.
TEST_F(MainFormRepair, ErrorsThatCannotBeCopiedToTheResultsSayWhy) {
    const fs::path results = work() / "RESULT.TXT";
    std::string message;
    modalAnswer = [&](QDialog& dialog) {
        if (qobject_cast<TMatrixErrorForm*>(&dialog)) {
            std::error_code ec;
            fs::remove(results, ec);
            fs::create_directories(results);
            testsupport::writeFileBytes(results / "inside.txt", "kept");
            fakeUi.messages.clear();
            dialog.findChild<QPushButton*>(QStringLiteral("ResultsButton"))->click();
            message = fakeUi.lastMessage().toStdString();
        }
        dialog.reject();
        return dialog.result();
    };
    const std::string file = root.file("plots.qel").string();
    testsupport::writeFileBytes(file, repairtest::mixedErrorsMatrix());
    TMainForm& form = start();
    form.ReOpenClick(MainSlot, QString::fromStdString(file));
    EXPECT_EQ(message, "File access error " + results.string() + ":\rIs a directory.");
    EXPECT_EQ(testsupport::readFileBytes(results / "inside.txt"), "kept");
    for (const auto& entry : fs::directory_iterator(work())) {
        if (entry.path().filename().string().find("RESULT") != std::string::npos) {
            EXPECT_EQ(entry.path(), results);
        }
    }
    stop();
}

namespace {

std::string fromHex(const char* hex) {
    std::string bytes;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

// The head of a matrix file of `rows` plots and one quantitative species,
// sp1, up to the first plot's name.
std::string oneSpeciesHead(double rows) {
    namespace qel = tavrel::qel;
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, rows);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, 1);
    qel::appendLabel(b, 1, 1, "species");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 1, 3, "sp1");
    qel::appendLabel(b, 0, 4, "p1");
    return b;
}

} // namespace

TEST_F(MainFormRepair, DamagedMatricesOpenWithoutEndingTheProgram) {
    QStringList lastLines;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* errors = qobject_cast<TMatrixErrorForm*>(&dialog))
            lastLines << errors->ErrorLines().constLast();
        dialog.reject();
        return dialog.result();
    };

    // A sound header and one data row, then a cell at column 0xFFFFFFFF
    // (once about 100 GB of errors) or at row 0xFFFFFFFF (a 32 GiB index).
    auto damaged = [](const char* record) {
        std::string b = oneSpeciesHead(1);
        tavrel::qel::appendNumber(b, 1, 4, 2);
        b += fromHex(record);
        tavrel::qel::appendEof(b);
        return b;
    };
    // Missing cells by the hundred thousand: listed up to the cap, the rest
    // counted in the list's last line.
    std::string wide = oneSpeciesHead(2);
    {
        namespace qel = tavrel::qel;
        qel::appendNumber(wide, 150000, 4, 2);
        qel::appendLabel(wide, 0, 5, "p2");
        qel::appendNumber(wide, 1, 5, 2);
        qel::appendEof(wide);
        wide.resize(wide.size() + 150000 * 12, '\0'); // room for the columns
    }
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"farcolumn.qel", damaged("0e001000ffffffff04000000000000000000f03f")},
        {"farrow.qel", damaged("0e00100000000000ffffffff000000000000f03f")},
        {"wide.qel", wide},
    };
    // A list of more than 1,000 errors is built under the gauge, which the
    // program loads from its own folder.
    std::filesystem::copy_file(std::filesystem::path(TAVREL_PROGRAM_DIR) / "progressgauge7.so",
                               root.path() / "prog" / "progressgauge7.so");
    TMainForm& form = start();
    QAction* open = form.action(QStringLiteral("OpenMain"));
    ASSERT_NE(open, nullptr);
    for (const auto& f : files) {
        const std::string path = root.file(f.name).string();
        testsupport::writeFileBytes(path, f.bytes);
        fakeUi.fileAnswers.push_back(QString::fromStdString(path));
        open->trigger();
        QApplication::processEvents();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(MainSlot).window, nullptr) << f.name;
        EXPECT_LE(tavrel::app::Session::current().matrixErrors()[MainSlot].size(), 100000u) << f.name;
        if (f.name != std::string("wide.qel")) {
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Damaged matrix file: ") +
                                                QString::fromStdString(path) +
                                                QStringLiteral("\r\rIts cells cannot be shown."));
        }
    }
    // 149,999 missing in row 4, 149,999 in row 5; 100,000 listed.
    EXPECT_EQ(tavrel::app::Session::current().unlistedMatrixErrors()[MainSlot], 2u * 149999u - 100000u);
    QStringList shown;
    for (const auto& m : fakeUi.messages)
        shown << m.text;
    ASSERT_FALSE(lastLines.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lastLines.constLast(), QStringLiteral("199998 more errors are not listed."));
    stop();
}

// A matrix with format errors opened in a slot that held another file: the
// errors window names the file it lists, as the title spells it, not the
// file the slot held before.
TEST_F(MainFormRepair, TheErrorsWindowNamesTheFileItIsAbout) {
    QStringList named;
    modalAnswer = [&](QDialog& dialog) {
        if (qobject_cast<TMatrixErrorForm*>(&dialog))
            named << dialog.windowTitle() + QStringLiteral(": ") +
                         dialog.findChild<QLabel*>(QStringLiteral("TheFile"))->text();
        dialog.reject();
        return dialog.result();
    };
    // A sound matrix of 2 plots and 1 quantitative variable.
    std::string sound;
    namespace qel = tavrel::qel;
    qel::appendBof(sound);
    qel::appendNumber(sound, 0, 0, 2);
    qel::appendLabel(sound, 1, 0, "plot");
    qel::appendNumber(sound, 0, 1, 1);
    qel::appendLabel(sound, 1, 1, "var");
    qel::appendLabel(sound, 1, 2, "Q");
    qel::appendLabel(sound, 1, 3, "depth");
    qel::appendLabel(sound, 0, 4, "p1");
    qel::appendNumber(sound, 1, 4, 1.5);
    qel::appendLabel(sound, 0, 5, "p2");
    qel::appendNumber(sound, 1, 5, 2.5);
    qel::appendEof(sound);
    const std::string before = root.file("mea_env.qel").string();
    testsupport::writeFileBytes(before, sound);
    const std::string damaged = root.file("brycesite sité.qel").string();
    testsupport::writeFileBytes(damaged, repairtest::mixedErrorsMatrix());
    TMainForm& form = start();
    form.ReOpenClick(SecondSlot, QString::fromStdString(before));
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(SecondSlot).window, nullptr);
    ASSERT_TRUE(named.isEmpty());

    form.ReOpenClick(SecondSlot, QString::fromStdString(damaged));
    EXPECT_EQ(named, QStringList{QStringLiteral("Second Matrix Errors: brycesite sité.qel")});
    stop();
}

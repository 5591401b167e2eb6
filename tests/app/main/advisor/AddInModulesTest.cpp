// Tools > Add Module, Remove Module and the add-in entries from the main
// window: the nestedness library that comes with the program runs on the
// example data, and a program add-in at a path with blanks is started
// without a shell and waited for.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "ProgressWindowWatch.h"

#include "main/commands/TAddModuleForm.h"
#include "main/commands/TRemoveModuleForm.h"
#include "base/RecentMenus.h"
#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class AddInModulesTest : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        fs::create_directories(prog / "Add-In Modules");
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "Add-In Modules" / "packtest7.so",
                      prog / "Add-In Modules" / "packtest7.so");
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "dataconvert7.so", prog / "dataconvert7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, prog / "progressgauge7.so");
        app::AddInModuleList().clear();
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs << dialog.windowTitle();
            if (auto* add = dynamic_cast<TAddModuleForm*>(&dialog)) {
                ControlOf<QPushButton>(*add, "BrowseBtn")->click();
                memoShown = ControlOf<QPlainTextEdit>(*add, "AddInMemo")->isVisibleTo(add);
                memoText = ControlOf<QPlainTextEdit>(*add, "AddInMemo")->toPlainText();
            } else if (auto* remove = dynamic_cast<TRemoveModuleForm*>(&dialog)) {
                listed = ControlOf<QListWidget>(*remove, "ModuleListBox")->count();
                for (int row : removeRows)
                    ControlOf<QListWidget>(*remove, "ModuleListBox")->item(row)->setSelected(true);
                ControlOf<QPushButton>(*remove, "OKButton")->click();
                return remove->result();
            }
            dialog.accept();
            return dialog.result();
        };
    }
    void trigger(const QString& name) {
        QAction* a = form->action(name);
        if (!a) {
            for (QAction* entry : form->menu(QStringLiteral("ToolsMenu"))->actions())
                if (entry->objectName() == name)
                    a = entry;
        }
        ASSERT_NE(a, nullptr) << name.toStdString();
        form->UpdateMenus();
        ASSERT_TRUE(a->isEnabled()) << name.toStdString();
        a->trigger();
        settle();
    }
    void addModule(const fs::path& file) {
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        trigger(QStringLiteral("AddModule"));
    }
    void openMain(const char* example) {
        const fs::path file = userFiles() / example;
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / example, file);
        form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }
    QStringList toolsEntries() const {
        QStringList out;
        for (QAction* a : form->menu(QStringLiteral("ToolsMenu"))->actions())
            if (a->objectName().startsWith(QStringLiteral("AddIn")) && !a->isSeparator())
                out << a->text();
        return out;
    }

    QStringList shownDialogs;
    bool memoShown = false;
    QString memoText;
    int listed = -1;
    std::vector<int> removeRows;
};

} // namespace

TEST_F(AddInModulesTest, NestednessRunsFromTheToolsMenuOnTheExampleData) {
    start();
    const fs::path module = docs() / "Add-In Modules" / "packtest7.so";
    ASSERT_TRUE(fs::exists(module)); // the first-start copy
    testsupport::writeFileBytes(docs() / "Add-In Modules" / "packtest7.txt",
                                "Nestedness of the main matrix\r\n");
    addModule(module);
    EXPECT_TRUE(memoShown);
    EXPECT_EQ(memoText.trimmed(), QStringLiteral("Nestedness of the main matrix"));
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("packtest7 added to Tools.  Select Tools to run."));
    ASSERT_EQ(app::AddInModuleList().size(), 1u);

    // The same file by another spelling of its path is not added again.
    fakeUi.messages.clear();
    addModule(docs() / "Add-In Modules" / "." / ".." / "Add-In Modules" / "packtest7.so");
    EXPECT_EQ(app::AddInModuleList().size(), 1u);
    EXPECT_TRUE(fakeUi.messages.isEmpty());

    // Without a matrix the entry is disabled.
    form->UpdateMenus();
    QAction* entry = nullptr;
    for (QAction* a : form->menu(QStringLiteral("ToolsMenu"))->actions())
        if (a->objectName() == QLatin1String("AddIn0"))
            entry = a;
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());

    openMain("Community.qel");
    // A WORK2.CSV of an earlier run is not left for the add-in to read.
    testsupport::writeFileBytes(work() / "WORK2.CSV", "stale\r\n");
    // The conversion of the matrix and the add-in find and leave their
    // files in the work folder whatever folder is current.
    testsupport::TempDir elsewhere;
    fs::current_path(elsewhere.path());
    trigger(QStringLiteral("AddIn0"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Run Add-In packtest7.so")))
        << shownDialogs.join(", ").toStdString();
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
    EXPECT_TRUE(fs::exists(work() / "WORK.CSV"));
    EXPECT_FALSE(fs::exists(work() / "WORK2.CSV"));
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find("Nestedness Analysis"), std::string::npos) << report;
    EXPECT_NE(report.find("Discrepancy observed"), std::string::npos);
}

// With the real progress gauge: the conversion of the matrix and the
// add-in library show one window, whose bar only moves forward.
TEST_F(AddInModulesTest, TheConversionAndTheAddInShowOneProgressWindow) {
    fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "progressgauge7.so",
                  root.path() / "prog" / "progressgauge7.so", fs::copy_options::overwrite_existing);
    start();
    addModule(docs() / "Add-In Modules" / "packtest7.so");
    openMain("Community.qel");
    std::vector<int> values;
    QStringList statuses;
    ProgressWindowWatch watch([&](QWidget* window) {
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
        ASSERT_TRUE(bar && status);
        QObject::connect(bar, &QProgressBar::valueChanged, window, [&values, &statuses, status](int value) {
            values.push_back(value);
            statuses << status->text();
        });
    });
    trigger(QStringLiteral("AddIn0"));

    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    EXPECT_NE(testsupport::readFileBytes(work() / "RESULT.TXT").find("Nestedness Analysis"),
              std::string::npos);
    EXPECT_EQ(watch.windows, 1);
    EXPECT_EQ(watch.shows, 1);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << statuses.join('|').toStdString();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Writing WORK.CSV"))) << statuses.join('|').toStdString();
}

TEST_F(AddInModulesTest, AProgramAtAPathWithBlanksRunsInTheWorkFolderAndIsWaitedFor) {
    start();
    const fs::path folder = userFiles() / "My Add Ins";
    fs::create_directories(folder);
    const fs::path program = folder / "copy work file";
    // It sleeps before writing, so only a runner that waits sees its output;
    // its arguments are none, so a shell would not matter to it.
    testsupport::writeFileBytes(
        program, "#!/bin/sh\nsleep 0.5\n{ printf 'Program add-in ran with %s arguments\\r\\n' \"$#\";"
                 " head -c 40 WORK.CSV; } > RESULT.TXT\n");
    fs::permissions(program, fs::perms::owner_all);
    addModule(program);
    ASSERT_EQ(app::AddInModuleList().size(), 1u);
    openMain("Community.qel");
    trigger(QStringLiteral("AddIn0"));
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find("Program add-in ran with 0 arguments"), std::string::npos) << report;
    // The program read the comma-separated main matrix.
    EXPECT_NE(report.find(','), std::string::npos) << report;
}

// An add-in that leaves two result matrices, the first of which the
// conversion cannot read: that failure is the run's, shown with its reason,
// and the second matrix is not taken up as if all had gone well.
TEST_F(AddInModulesTest, AResultMatrixThatCannotBeReadFailsTheRun) {
    start();
    const fs::path program = userFiles() / "two results";
    testsupport::writeFileBytes(program, "#!/bin/sh\nprintf '1,Plots\\r\\n' > TEMP.CSV\n"
                                         "printf '2,Plots\\r\\n1,Species\\r\\n,Q\\r\\n,Sp1\\r\\n"
                                         "P1,1\\r\\nP2,2\\r\\n' > TEMP2.CSV\n"
                                         "printf 'Two results\\r\\n' > RESULT.TXT\n");
    fs::permissions(program, fs::perms::owner_all);
    addModule(program);
    openMain("Community.qel");
    fakeUi.messages.clear();
    trigger(QStringLiteral("AddIn0"));
    QStringList errors;
    for (const auto& m : fakeUi.messages)
        if (m.kind == platform::MsgKind::Error)
            errors << m.text;
    EXPECT_TRUE(errors.join('|').contains(QStringLiteral("The file ends within its header rows.")))
        << errors.join('|').toStdString();
    EXPECT_TRUE(fs::exists(work() / "TAVREL.ERR"));
    EXPECT_FALSE(fs::exists(work() / "TEMP2.QEL"));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
}

TEST_F(AddInModulesTest, RemovingTheSecondAndFourthKeepsTheOthersInOrder) {
    start();
    std::vector<fs::path> modules;
    for (const char* name : {"a.so", "b.so", "c.so", "d.so"}) {
        modules.push_back(userFiles() / name);
        testsupport::writeFileBytes(modules.back(), "x");
        addModule(modules.back());
    }
    ASSERT_EQ(app::AddInModuleList().size(), 4u);
    removeRows = {1, 3};
    trigger(QStringLiteral("RemoveModule"));
    EXPECT_EQ(listed, 4);
    ASSERT_EQ(app::AddInModuleList().size(), 2u);
    EXPECT_EQ(app::AddInModuleList()[0], modules[0].string());
    EXPECT_EQ(app::AddInModuleList()[1], modules[2].string());
    EXPECT_EQ(toolsEntries(), (QStringList{QStringLiteral("&1 a"), QStringLiteral("&2 c")}));

    // Nothing selected: the box, and Cancel there closes with nothing removed.
    removeRows.clear();
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    trigger(QStringLiteral("RemoveModule"));
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Nothing selected.  Select one or more items in list."));
    EXPECT_EQ(app::AddInModuleList().size(), 2u);
}

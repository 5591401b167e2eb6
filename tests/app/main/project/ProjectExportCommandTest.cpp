// File > Export > Project from the real main window: the copy names no
// folder of the sender's, the export asks about open work only when that
// work can go into the copy, and a Cancel says that nothing was exported.
#include "MainFormFixture.h"

#include "base/DialogControls.h"
#include "main/project/TExportProjectForm.h"
#include "main/project/TModifiedForm.h"
#include "options/core/OptionValues.h"

#include "PathText.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ProjectExportCommand : public MainFormFixture {
  protected:
    void open(TMainForm& f, const char* command, const fs::path& file) {
        fakeUi.fileAnswers.push_back(qs(file));
        triggerMenu(f, command);
    }
    // File > Export > Project into `out`, the source project chosen with
    // the dialog's Browse when `source` is given; the unsaved-file
    // questions are noted and answered with `answer`.
    void exportTo(TMainForm& f, const fs::path& out, const fs::path& source = {}, int answer = 7) {
        modalAnswer = [this, out, source, answer](QDialog& dialog) {
            if (auto* form = dynamic_cast<TExportProjectForm*>(&dialog)) {
                if (!source.empty()) {
                    fakeUi.fileAnswers.push_back(qs(source));
                    form->ProjectFolderBrowseButtonClick();
                }
                fakeUi.fileAnswers.push_back(qs(out));
                form->DestinationButtonClick();
                form->done(QDialog::Accepted);
                return form->result();
            }
            if (qobject_cast<TModifiedForm*>(&dialog)) {
                ++questions;
                dialog.done(answer);
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
        fakeUi.messages.clear();
        triggerMenu(f, "ExportProject");
        TExportProjectForm::LastExportFolder().clear();
    }
    int questions = 0;
};

} // namespace

// A project saved with the paths a sender's work leaves in it (the file
// last imported with its species file, the export's work file, the program
// folder, the project and its matrices, the file the dendrogram window last
// showed) is exported and the copy read line by line: no line names a
// folder of the sender's, and the main matrix is named by its bare name.
TEST_F(ProjectExportCommand, TheCopyNamesNoFolderOfTheSenders) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "Community.qel", 6, 3);
    open(f, "OpenMain", main);
    app::OptionValues& ov = session.options();
    ov.ImportName = (userFiles() / "varespec.csv").string();
    ov.SpeciesFile = (userFiles() / "species.txt").string();
    ov.ExportName = (userFiles() / "out.csv").string();
    ov.ImportExportWorkFile = (userFiles() / "data" / "Community.qel").string();
    ov.ExecutablePath = (root.path() / "program").string() + "/";
    ov.MainMatrix = main.string();
    ov.Project = (userFiles() / "Field.7prj").string();
    std::ofstream(work() / "DENDPREP.DEN") << "tree";
    f.sharedSettings().graphWindowFiles[0] = (work() / "DENDPREP.DEN").string();
    open(f, "SaveAsProject", userFiles() / "Field.7prj");
    ASSERT_TRUE(fs::exists(userFiles() / "Field.7prj"));
    const std::string saved = testsupport::readFileBytes(userFiles() / "Field.7prj");
    ASSERT_NE(saved.find(ov.ImportName), std::string::npos) << "the sender's project keeps its paths";

    const fs::path out = root.path() / "export";
    exportTo(f, out);
    EXPECT_EQ(questions, 0) << "nothing open was unsaved";
    ASSERT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Files successfully exported.")))
        << fakeUi.lastMessage().toStdString();
    std::istringstream copy(testsupport::readFileBytes(out / "Field.7prj"));
    const std::string sender = root.path().string();
    int lineNumber = 0;
    bool mainNamed = false;
    for (std::string line; std::getline(copy, line);) {
        ++lineNumber;
        EXPECT_EQ(line.find(sender), std::string::npos) << "line " << lineNumber << ": " << line;
        mainNamed = mainNamed || line == "File=Community.qel\r";
    }
    EXPECT_TRUE(mainNamed);
    EXPECT_TRUE(fs::exists(out / "Community.qel"));
}

// With unsaved work in the open project, Cancel at the first question
// says that nothing was exported, and nothing is. Another project, which
// holds none of the open work, is exported without a question.
TEST_F(ProjectExportCommand, ACancelSaysSoAndAnotherProjectAsksNothing) {
    TMainForm& f = start();
    const fs::path first = writeMatrix(userFiles() / "a.qel", 6, 3);
    open(f, "OpenMain", first);
    open(f, "SaveAsProject", userFiles() / "Other.7prj");
    open(f, "SaveAsProject", userFiles() / "Open.7prj");
    open(f, "OpenSecond", writeMatrix(userFiles() / "b.qel", 6, 2));
    ASSERT_TRUE(f.projectModified());

    const fs::path out = root.path() / "export";
    fakeUi.buttonAnswers = {platform::Cancel};
    exportTo(f, out);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Export Project cancelled: nothing was exported."));
    EXPECT_FALSE(fs::exists(out / "Open.7prj"));

    fakeUi.buttonAnswers.clear();
    questions = 0;
    exportTo(f, out, userFiles() / "Other.7prj");
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Files successfully exported.")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fs::exists(out / "Other.7prj"));
    EXPECT_TRUE(f.projectModified()) << "the open project's changes stay";
}

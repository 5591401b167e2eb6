// A first and a second start of the program in private folders.
#include "options/core/OptionValues.h" // before Qt, whose 'slots' macro it would meet
#include "session/core/Session.h"

#include "MainFormFixture.h"

#include "main/core/OptionsFileStore.h"

#include "main/project/SlotPanel.h"
#include "main/core/FileAssociations.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"
#include "base/core/IniFile.h"

#include <QMdiArea>
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {
// Counts regular files directly in the folder, without going into subfolders.
int countFiles(const fs::path& folder) {
    int n = 0;
    // With an error code the iterator's constructor does not throw. A missing folder yields an
    // empty range, so the result is 0.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}
} // namespace

using StartupTest = MainFormFixture;

TEST_F(StartupTest, FirstStartMakesFoldersCopiesExamplesAndWritesSettingsOnClose) {
    // Guards the premise: if the work folder already existed, the checks below would not show that
    // the start creates it.
    ASSERT_FALSE(fs::exists(work()));
    TMainForm& f = start();
    EXPECT_TRUE(fs::is_directory(work()));
    // The work folder is kept with a trailing slash, so a file name can be added to it directly.
    EXPECT_EQ(tavrel::app::Session::current().folders().workFolder, work().string() + "/");
    EXPECT_TRUE(fs::is_directory(docs() / "Projects"));
    EXPECT_TRUE(fs::is_directory(docs() / "Batch"));
    EXPECT_EQ(countFiles(docs() / "Example Data"), 2);
    EXPECT_TRUE(fs::is_regular_file(docs() / "Example Data" / "Community.qel"));
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Tavrel 7.04")));
    // Starting alone writes no settings. The file appears only after the close below.
    EXPECT_FALSE(fs::exists(work() / "TAVREL7.ini"));

    ASSERT_TRUE(stop());
    EXPECT_TRUE(fs::is_regular_file(work() / "TAVREL7.ini"));
    EXPECT_TRUE(fs::is_regular_file(work() / "TAVREL7.OPT"));
    // No temporary file of the settings or options writes is left behind.
    for (const auto& e : fs::directory_iterator(work()))
        EXPECT_TRUE(e.path().filename() == "TAVREL7.ini" || e.path().filename() == "TAVREL7.OPT") << e.path();

    // The example data is copied once: what the user removed stays removed.
    fs::remove(docs() / "Example Data" / "Environment.qel");
    start();
    EXPECT_EQ(countFiles(docs() / "Example Data"), 1);
    stop();
}

TEST_F(StartupTest, SecondStartReopensTheSameMatricesInTheSameSlots) {
    const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 5, 4);
    const fs::path secondFile = writeMatrix(userFiles() / "PlotsEnv.qel", 5, 2);
    TMainForm& f = start();
    // Each answer is queued right before the click that uses it, which ties Plots.qel to the main
    // slot and PlotsEnv.qel to the second.
    fakeUi.fileAnswers.push_back(qs(mainFile));
    f.slotFiles().OpenAMatrixClick(app::MainSlot);
    fakeUi.fileAnswers.push_back(qs(secondFile));
    f.slotFiles().OpenAMatrixClick(app::SecondSlot);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr)
        << fakeUi.lastMessage().toStdString();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows, 5);
    ASSERT_TRUE(stop());
    // Closing the windows forgets the files in memory; the settings file has them.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName, "");

    // The settings are read from disk with a separate IniFile, so these checks do not depend on
    // anything the program still holds in memory.
    app::IniFile ini;
    ASSERT_TRUE(ini.load((work() / "TAVREL7.ini").string()));
    // The open file and the newest history entry are stored separately, under different sections,
    // and both hold the full path.
    EXPECT_EQ(ini.readString("Main Window", "File"), mainFile.string());
    EXPECT_EQ(ini.readString("Main History", "File0"), mainFile.string());

    // No file answer is queued for this start, so the two matrices can only come from the saved
    // settings.
    TMainForm& g = start();
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, mainFile.string());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName, "PlotsEnv.qel");
    // Two subwindows, one for each restored matrix: the empty traits slot must not get a window.
    EXPECT_EQ(g.mdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(g.panel(app::MainSlot)->text().endsWith(QStringLiteral("Plots.qel")));
    EXPECT_TRUE(g.action(QStringLiteral("ReopenMain"))->isEnabled());
    EXPECT_TRUE(g.action(QStringLiteral("CloseSecond"))->isEnabled());
    EXPECT_FALSE(g.action(QStringLiteral("CloseTraits"))->isEnabled());
    stop();
}

TEST_F(StartupTest, AFileGoneSinceTheLastCloseIsNotReopened) {
    const fs::path mainFile = writeMatrix(userFiles() / "Gone.qel", 3, 3);
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(qs(mainFile));
    f.slotFiles().OpenAMatrixClick(app::MainSlot);
    ASSERT_TRUE(stop());
    // Deleted after the settings were written, so they still name a file that no longer exists.
    fs::remove(mainFile);
    start();
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // The missing file is passed over without a message, and the slot simply stays empty.
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    stop();
}

TEST_F(StartupTest, StartedFromARemovableDriveThatFolderIsTheWorkFolder) {
    // The seam is replaced before start(), because the work folder is chosen during the start. It
    // reports a removable drive whatever path it is given.
    platform::systemSeams().driveKind = [](const std::string&) { return platform::DriveKind::Removable; };
    start();
    const std::string cwd = (root.path() / "cwd").string() + "/";
    EXPECT_EQ(tavrel::app::Session::current().folders().workFolder, cwd);
    // The batch folder follows the work folder here, whereas a start from an ordinary drive makes
    // it in the documents folder.
    EXPECT_EQ(form->batchFolder(), QString::fromStdString(cwd + "Batch/"));
    EXPECT_TRUE(fs::is_directory(root.path() / "cwd" / "Batch"));
    stop();
    EXPECT_TRUE(fs::is_regular_file(root.path() / "cwd" / "TAVREL7.ini"));
}

TEST_F(StartupTest, FileAssociationsAreWrittenOnceAndNeverOverwritten) {
    const std::string home = (root.path() / "share").string() + "/";
    // The return value is the number of files written: the desktop entry and the MIME package,
    // both below the given folder.
    ASSERT_EQ(app::WriteFileAssociations(home, "/opt/My Apps/tavrel"), 2);
    const fs::path desktop = root.path() / "share" / "applications" / "tavrel.desktop";
    const std::string text = testsupport::readFileBytes(desktop);
    // The program's path contains a space, so the Exec line must quote it. The %f stands outside
    // the quotes, where the desktop replaces it with the file to open.
    EXPECT_NE(text.find("Exec=\"/opt/My Apps/tavrel\" %f"), std::string::npos);
    EXPECT_NE(text.find("application/x-tavrel-qel"), std::string::npos);
    EXPECT_NE(
        testsupport::readFileBytes(root.path() / "share" / "mime" / "packages" / "tavrel.xml").find("*.7prj"),
        std::string::npos);
    // Different content makes an overwrite visible, even one that would write the same text as
    // before.
    testsupport::writeFileBytes(desktop, "user edited");
    // Even with another program path nothing is written: the count is 0 and the edited entry stays
    // as it is.
    EXPECT_EQ(app::WriteFileAssociations(home, "/other/tavrel"), 0);
    EXPECT_EQ(testsupport::readFileBytes(desktop), "user edited");
}

TEST_F(StartupTest, PreviousVersionOptionsAreOfferedWhenThereAreNone) {
    // The previous version's folder lies beside the per-user data folder.
    const fs::path v6 = root.path() / "data" / "Tavrel 6";
    fs::create_directories(v6);
    // The session's options serve only to produce the older file with a 1 in it. They are set back
    // to 0 below, so a 1 after the start must come from the import.
    tavrel::app::Session::current().options().ClusterTwoWay = 1;
    // An empty string means that the file was written; the ASSERT stops the test otherwise.
    ASSERT_EQ(
        app::WriteProgramOptionsFile(app::Session::current().options(), (v6 / "TAVREL6.opt").string(), '.'),
        "");
    tavrel::app::Session::current().options().ClusterTwoWay = 0;

    // Two answers for two messages: the first says that options were detected, the second asks
    // whether to import them.
    fakeUi.buttonAnswers = {platform::Yes, platform::Yes};
    TMainForm& f = start();
    ASSERT_GE(fakeUi.messages.size(), 2);
    EXPECT_TRUE(fakeUi.messages[0].text.startsWith(QStringLiteral("Version 6 analysis options detected.")));
    EXPECT_EQ(fakeUi.messages[1].text, QStringLiteral("Import your version 6 analyses options?"));
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterTwoWay, 1);
    EXPECT_TRUE(f.action(QStringLiteral("Import6Options"))->isVisible());
    stop();

    // With its own options file the program asks no more.
    fakeUi.messages.clear();
    // Set back to 0 once more, so that the 1 expected after this start shows that the value was
    // read from the program's own file.
    tavrel::app::Session::current().options().ClusterTwoWay = 0;
    start();
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterTwoWay, 1); // read back from TAVREL7.OPT
    stop();
}

// The previous version's file comes from a system that ignores letter
// case: it is found under any spelling of its name.
TEST_F(StartupTest, PreviousVersionOptionsAreFoundWhateverTheirLetterCase) {
    const fs::path v6 = root.path() / "data" / "Tavrel 6";
    fs::create_directories(v6);
    tavrel::app::Session::current().options().ClusterTwoWay = 1;
    // The extension is in capitals here and in small letters in the test before, so both spellings
    // are covered on a file system that tells them apart.
    ASSERT_EQ(
        app::WriteProgramOptionsFile(app::Session::current().options(), (v6 / "TAVREL6.OPT").string(), '.'),
        "");
    tavrel::app::Session::current().options().ClusterTwoWay = 0;

    // No to the first message declines the import during the start. The option stays 0, yet the
    // menu action remains visible so that the import can be made up for later.
    fakeUi.buttonAnswers = {platform::No};
    TMainForm& f = start();
    EXPECT_TRUE(f.action(QStringLiteral("Import6Options"))->isVisible());
    ASSERT_GE(fakeUi.messages.size(), 1);
    EXPECT_TRUE(fakeUi.messages[0].text.startsWith(QStringLiteral("Version 6 analysis options detected.")));
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterTwoWay, 0);
    // A single Yes is enough for the menu action to bring in the option.
    fakeUi.buttonAnswers = {platform::Yes};
    f.startup().Import6OptionsClick();
    EXPECT_EQ(tavrel::app::Session::current().options().ClusterTwoWay, 1);
    stop();
}

TEST_F(StartupTest, AnUnusableWorkFolderAsksForAStartFolder) {
    // A plain file where the per-user data folder should be.
    fs::create_directories(work().parent_path());
    testsupport::writeFileBytes(work(), "not a folder");
    const fs::path chosen = root.path() / "chosen";
    fs::create_directories(chosen);
    // The queue of file answers also serves the folder dialog, so this path is what the user picks
    // there.
    fakeUi.fileAnswers.push_back(qs(chosen));
    TMainForm& f = start();
    // The folder dialog says why it asks and what kind of folder will do.
    ASSERT_EQ(fakeUi.folderExplanations.size(), 1);
    EXPECT_EQ(fakeUi.fileCaptions.front(), QStringLiteral("Start In Folder"));
    EXPECT_EQ(fakeUi.folderExplanations.front(),
              QStringLiteral("Select a folder that you have write privileges to.\n"
                             "Tavrel needs the folder to write temporary files\n"
                             "and you're personal Tavrel preferences."));
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    // The first message confirms the chosen folder by its full path, before the window is in use.
    EXPECT_TRUE(fakeUi.messages[0].text.startsWith(qs(chosen) + QStringLiteral("\ris a valid folder.")));
    // The chosen folder takes over the whole role of the work folder: the batch folder lies in it,
    // and the settings are written there on closing.
    EXPECT_EQ(tavrel::app::Session::current().folders().workFolder, chosen.string() + "/");
    EXPECT_EQ(f.batchFolder(), qs(chosen) + QStringLiteral("/Batch/"));
    EXPECT_TRUE(f.isVisible());
    stop();
    EXPECT_TRUE(fs::is_regular_file(chosen / "TAVREL7.ini"));
}

TEST_F(StartupTest, GivingUpTheStartFolderEndsTheProgramWithoutWriting) {
    fs::create_directories(work().parent_path());
    testsupport::writeFileBytes(work(), "not a folder");
    TMainForm& f = start(); // the folder dialog is cancelled
    settle();
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Exiting Tavrel"));
    // Without a usable folder the window must not stay open.
    EXPECT_FALSE(f.isVisible());
    // The plain file that blocked the work folder must be neither replaced nor changed on the way
    // out.
    EXPECT_EQ(testsupport::readFileBytes(work()), "not a folder");
}

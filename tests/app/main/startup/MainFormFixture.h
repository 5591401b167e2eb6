// A start of the program in private folders: the documents folder, the
// per-user data folder (the work folder), the folder started in, the
// program folder and the example data all live in one temporary folder;
// the drive kind is local, there is no printer, file associations are left
// alone and every message goes to the scripted fake Ui.
#pragma once

#include "main/window/TMainForm.h"
#include "session/core/Session.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class MainFormFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A valid matrix file of `rows` x `columns` with row names R1.. and
    // column names C1..; returns its path.
    std::filesystem::path writeMatrix(const std::filesystem::path& file, int rows, int columns);

    // Copies the named calculation libraries from `from` and the fake
    // progress gauge into the program folder, as an installation has them.
    void installLibraries(const std::filesystem::path& from, std::initializer_list<const char*> libraries);

    // Stand-ins for shipped help pages, in the program folder's help folder,
    // and the address the help service opens for one of them.
    void installHelpPages(std::initializer_list<const char*> pages);
    QUrl helpPageUrl(const char* page) const;

    // Triggers the menu command `name` of `f` as a user picks it (its
    // enabling rule brought up to date first; a test fails on a disabled
    // one) and lets the events it posts run.
    void triggerMenu(TMainForm& f, const char* name);

    // Copies `file` into the user's files and opens the copy from the File
    // menu's `menuItem` ("OpenMain", "OpenSecond", ...) as a user picks it.
    void openFromFileMenu(TMainForm& f, const char* menuItem, const std::filesystem::path& file);

    // Creates the main window and shows it (the start-up sequence runs).
    TMainForm& start();
    // A window on another session (which must be the one in force).
    TMainForm& start(tavrel::app::Session& on);
    // Closes it; true when it closed.
    bool stop();
    static void settle();

    std::filesystem::path docs() const { return root.path() / "docs" / "Tavrel"; }
    std::filesystem::path work() const { return root.path() / "data" / "tavrel"; }
    std::filesystem::path examples() const { return root.path() / "examples"; }
    std::filesystem::path userFiles() const { return root.path() / "files"; }

    testsupport::TempDir root;
    // The test's own program state; it outlives the main window.
    tavrel::app::Session session;
    testsupport::FakeUi fakeUi;
    std::unique_ptr<platform::ScopedUi> scopedUi;
    std::unique_ptr<platform::ScopedSpecialFolders> scopedFolders;
    std::unique_ptr<platform::ScopedSystemSeams> scopedSeams;
    std::unique_ptr<TMainForm> form;
    // The main window's own modal windows (Getting Started) are recorded by
    // caption and answered by `modalAnswer`; by default they are closed as
    // cancelled, as no one can click them in a headless run.
    QStringList shownModals;
    std::function<int(QDialog&)> modalAnswer;
};

// Shared steps of the main-menu tests: a program started with all six slots
// open from files of its own, a printer that writes PDF files, the test
// gauge in the program folder, and a watcher that closes whatever modal
// window a command leaves open (noting its title), as a user pressing
// Cancel would.
#pragma once

#include "MainFormFixture.h"

#include <QAction>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <filesystem>

class MainMenuFixture : public MainFormFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `slot` through its File > Open command with `file`.
    void openThroughMenu(int slot, const std::filesystem::path& file);
    // Opens every slot that is not open (main, second, traits matrices, the
    // two graph files and the result file).
    void openAllSlots();
    // Triggers the named main-menu command as a click would.
    void trigger(const char* name);
    // Triggers, as a click would, every main-menu command but Exit that is
    // shown and enabled with every slot open (reopened before each);
    // returns how many ran.
    int triggerEveryEnabledCommand();

    std::filesystem::path slotFile(int slot) const;
    std::filesystem::path pdf() const { return root.path() / "tmp" / "print.pdf"; }

    QStringList modalTitles; // modal windows closed by the watcher
    int printSetups = 0;
    int printDialogs = 0;
    bool chooseSelection = false; // the print dialog's "Selection" choice
    QTimer* watcher = nullptr;
};

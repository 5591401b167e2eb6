// The main window's side of the narrow interfaces that the matrix windows,
// the slot guards, the Reopen menus and the conversion steps call: each call
// goes to the main window's own command.
#pragma once

#include "base/ReopenMenuHost.h"
#include "matrix/MatrixWindowHost.h"
#include "matrix/RunErrorHost.h"
#include "matrix/SlotSaverHost.h"

class TMainForm;

class MainWindowHosts final : public tavrel::app::MatrixWindowHost,
                              public tavrel::app::SlotSaverHost,
                              public tavrel::app::ReopenMenuHost,
                              public tavrel::app::RunErrorHost {
  public:
    explicit MainWindowHosts(TMainForm& form) : form_(form) {}
    // Makes this window the host of the matrix windows, Save As and the
    // Reopen menus; and, separately, the display of failed steps.
    void registerWindowHosts();
    void registerRunErrorHost();
    // Leaves each interface still registered to this window unregistered.
    ~MainWindowHosts() override;

    bool saveMatrixAs(int slot) override;
    void chooseMatrixFonts() override;
    void chooseNumberFormat() override;
    void goToCell() override;
    void repairMatrix(int slot) override;
    void projectModified() override;
    bool matrixParameters(int slot) override;
    bool editedCheck(int slot) override;
    bool modifiedCheck(int slot) override;
    void matrixWindowClosed(int slot) override;
    void editMenuUpdate() override;
    bool copyFile(const QString& from, const QString& to) override;

    bool saveSlotAs(int slot) override;

    QMenu* reopenMenu(int kind) override;
    void reopenFile(int kind, const QString& path) override;

    void showRunError(const QString& errorText) override;

  private:
    TMainForm& form_;
};

// The repair of a matrix file with format errors, from the matrix errors
// window to the changed matrix: methods 1 and 2 write a repaired copy and
// offer it as the slot's new matrix; methods 3 and 4 take the rows or
// columns with errors out through the data-modification module (and, when
// asked, the same rows or columns of the matching matrix). The slot's own
// file is never written; a removal that fails leaves the slot naming it
// exactly as before.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class GaugeLoader;
class MenuRefresh;
class QWidget;
class SlotGuard;
class TAnalysisRunner;
class TMatrixErrorForm;

class MatrixRepair {
  public:
    // Work-folder files of a repair, deleted when it ends.
    static constexpr const char* RepairFile = "Repair.qel";
    static constexpr const char* RestoreFile = "Restore.qel";

    // Where a repair shows itself: the parent of its windows, the progress
    // gauge of the removals (none: no progress shown) and the user's switch
    // for the beep at the end of a removal.
    struct Surroundings {
        QWidget* parent = nullptr;
        GaugeLoader* gauge = nullptr;
        bool endBeep = false;
    };

    MatrixRepair(TAnalysisRunner& runner, SlotGuard& slotGuard, MenuRefresh& menus, Surroundings surroundings)
        : runner_(runner), slotGuard_(slotGuard), menus_(menus), surroundings_(surroundings) {}

    // Shows the errors window modally; returns QDialog's result. Tests
    // answer the window here.
    std::function<int(TMatrixErrorForm&)> execForm;
    // Re-arranges the matrix windows at the end.
    std::function<void()> arrangeMatrices;

    // The whole repair of the slot's matrix (0 Main, 1 Second, 2 Traits).
    void RepairEmptyDataCells(int slot);

  private:
    bool runRemoval(int slot, int rowCol);

    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    MenuRefresh& menus_;
    Surroundings surroundings_;
};

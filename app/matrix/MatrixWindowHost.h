// What a matrix window asks of the main window: the commands of its format
// menu that the main window runs, the checks before it closes, and the panels
// and menus that follow it.
#pragma once

#include <QString>

namespace tavrel::app {

class MatrixWindowHost {
  public:
    virtual ~MatrixWindowHost() = default;
    virtual bool saveMatrixAs(int slot) = 0;
    virtual void chooseMatrixFonts() = 0;
    virtual void chooseNumberFormat() = 0;
    virtual void goToCell() = 0;
    virtual void repairMatrix(int slot) = 0;
    virtual void projectModified() = 0;
    // The matrix parameters dialog; true on OK.
    virtual bool matrixParameters(int slot) = 0;
    // The "edited" and "modified" checks before a close; false keeps the
    // window open.
    virtual bool editedCheck(int slot) = 0;
    virtual bool modifiedCheck(int slot) = 0;
    // After the window has left its slot: panels and menus follow.
    virtual void matrixWindowClosed(int slot) = 0;
    virtual void editMenuUpdate() = 0;
    // Copies a file as the analysis runner does (the local copy).
    virtual bool copyFile(const QString& from, const QString& to) = 0;
};

// The host of the matrix windows; null while there is no main window (a
// window alone skips these steps and copies with QFile::copy).
MatrixWindowHost*& MatrixHost();

} // namespace tavrel::app

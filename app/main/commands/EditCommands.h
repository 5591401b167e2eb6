// The Edit menu's own commands and the Fonts dialog: Copy and Select All in
// the active matrix or text window, Search Results in the result window, and
// the screen and printer fonts of matrix and text windows.
#pragma once

#include "main/hosts/MenuRefresh.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include "main/commands/MatrixSlotOutput.h"

class QWidget;

namespace tavrel::app {
class TMatrixForm;
}

class EditCommands {
  public:
    explicit EditCommands(HostSet<MenuRefresh, WindowHost, tavrel::app::Session> hosts)
        : menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    // Opening the Edit menu: the copy state, then the menus' enabling.
    void EditClick();
    // "&Copy" follows the active window: a matrix in edit mode, a matrix
    // with more than one cell selected, or a text half with selected text.
    void UpdateCopy();
    void Copy1Click();
    void SelectAllClick();
    // "&Search Results": the find-and-replace dialog on the result window.
    void Find1Click();
    // The Fonts dialog; after OK the open matrix and text windows take the
    // new screen fonts.
    void ScreenPrinterFonts();

    // The selected block of a matrix window's grid in file coordinates
    // (data columns from 1, data rows from 4), cut to the data cells;
    // `cells` gets the number of selected grid cells.
    static MatrixRange SelectedRange(tavrel::app::TMatrixForm& form, int* cells = nullptr);

  private:
    // The slot window that is the active child, or null.
    QWidget* activeChild() const;

    MenuRefresh& menus_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};

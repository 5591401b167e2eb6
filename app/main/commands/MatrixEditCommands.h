// The main window's commands that change a matrix by hand: editing mode of
// a matrix window (start, end, and the write of the grid as a matrix
// file), the matrix parameters, and going to a cell.
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/MenuRefresh.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include <QString>

class MatrixEditCommands {
  public:
    explicit MatrixEditCommands(HostSet<WorkHost, MenuRefresh, WindowHost, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), menus_(hosts.get<MenuRefresh>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    // Edit > Edit Matrix: the window of the slot takes typed texts.
    void EditMatrixClick(int slot);
    // Leaves editing mode; the typed texts are dropped.
    void EndEditing(int slot);
    // Edit > End Editing Matrix: the "edited" check first.
    void MatrixEndEditClick(int slot);
    // Writes the current slot's window, as the grid shows it, into `path`.
    // True on success.
    bool SaveEdit(const QString& path);

    // Edit > Matrix Parameters.
    void MatrixParametersClick(int slot);
    // The parameters dialog alone; true on OK (the values are in the slot).
    bool MatrixParamsDialog(int slot);

    // Tools > Go To Cell and the matrix popup's item.
    void GoToCellClick(int slot);

  private:
    WorkHost& work_;
    MenuRefresh& menus_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};

// The File menu's printing: "&Print" of any slot (the selection or the whole
// file, with progress and cancel) and "Pri&nt Setup", on the program's one
// printer (PrintSeam).
#pragma once

#include "main/hosts/WorkHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"

class PrintCommands {
  public:
    explicit PrintCommands(HostSet<WorkHost, WindowHost, tavrel::app::Session> hosts)
        : work_(hosts.get<WorkHost>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    // Prints slot `tag` (0-5), or RESULT.TXT of the result slot for 6.
    // False when nothing was printed (busy, no window, cancelled, failed).
    bool PrintAFile(int tag);
    void PrintSetupClick();

  private:
    WorkHost& work_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};

// The main window's species-area commands: the open command of the File
// menu, the Graph menu's window command, the recent-list entry, and the
// file that a run of accumcurves7 leaves.
#pragma once

#include "main/commands/DataFileWindowCommands.h"

class SpeciesAreaCommands : public DataFileWindowCommands {
  public:
    explicit SpeciesAreaCommands(Hosts hosts);
};

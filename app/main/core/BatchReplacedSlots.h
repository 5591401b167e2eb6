// Which open slots playing a batch set replaces: the result file (every
// command starts from an empty RESULT.TXT), the graph files of commands
// that create a graph, the matrices that a command reopens from its own
// file, and the matrices a module hands back as a temporary matrix or an
// import brings in. Asked before the set plays, since no question may be
// shown while it plays.
#pragma once

#include "main/core/BatchCommandFile.h"
#include "matrix/core/TChildParams.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel::app {

// `commands`: the commands of the rows marked to run, in row order;
// `matrixFiles`: the files of the main, second and traits slots before the
// play. Entry k is true when slot k is replaced by the play.
std::array<bool, SlotCount> BatchReplacedSlots(const std::vector<BatchCommandRecord>& commands,
                                               std::array<std::string, 3> matrixFiles);

} // namespace tavrel::app

// The questions a command asks before its run: each output window's unsaved
// work (results, graph files) that the run replaces, then the launch's own
// questions about the matrices (typed cells, a file changed on disk), in one
// round. The answers take effect only when every one passed: a run refused
// or cancelled at any of them has let nothing go, and the next command
// asks again.
#pragma once

#include <functional>
#include <initializer_list>

class SlotGuard;
class TAnalysisRunner;

// False when the user cancelled or refused; the run must not start.
bool AskRunQuestions(SlotGuard& guard, TAnalysisRunner& runner, std::initializer_list<int> outputs);
// The same for a command that runs no library (the graph windows'
// statistics, say): `ready` is the command's own last check, asked after
// the windows' questions; a false there lets nothing go either.
bool AskRunQuestions(SlotGuard& guard, std::initializer_list<int> outputs,
                     const std::function<bool()>& ready);

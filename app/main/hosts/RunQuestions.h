// The questions a command asks before its run: each output window's unsaved
// work (results, graph files) that the run replaces, then the launch's own
// questions about the matrices (typed cells, a file changed on disk), in one
// round. The answers take effect only when every one passed: a run refused
// or cancelled at any of them has let nothing go, and the next command
// asks again.
#pragma once

#include <initializer_list>

class SlotGuard;
class TAnalysisRunner;

// False when the user cancelled or refused; the run must not start.
bool AskRunQuestions(SlotGuard& guard, TAnalysisRunner& runner, std::initializer_list<int> outputs);

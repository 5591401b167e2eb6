// The exchange of two matrix slots (main, second, traits): File | Switch
// Matrix uses it for each pair of files the user swapped, and projects
// reuse it. A slot whose file is the work copy of its own position (WORK.QEL
// for the main slot, WORK2.QEL for the second, WORK3.QEL for the traits)
// takes its work file along under the name of its new position, so that a
// work file always bears the number of the slot it ends up in and the next
// run's work copy cannot overwrite a file a slot still shows.
//
// The files are copied first beside their destinations and each copy is
// checked (it exists and has its source's size); only then are they put in
// place by renames within the work folder, each destination's old file kept
// aside until all are in place. A failed copy or rename undoes what was
// done: both slots, their records and their files stay as they were.
#pragma once

#include <functional>
#include <string>

namespace tavrel::app {

struct SlotTable;

class SlotExchange {
  public:
    // Copies `from` to `to`, false on failure (it reports its own message).
    using CopyFile = std::function<bool(const std::string& from, const std::string& to)>;

    SlotExchange(SlotTable& table, std::string workFolder, CopyFile copy);

    // Exchanges slots a and b (0, 1 or 2, different): the work files as
    // above, then the two slot records whole except what belongs to the
    // position (number, name, geometry, file history), and their lists of
    // format errors. False when a file could not be copied or moved; nothing
    // has changed then and Failure() names the file.
    bool Exchange(int a, int b);

    const std::string& Failure() const { return failure_; }

  private:
    struct Move {
        std::string from, to, staged, kept;
        bool placed = false, keptOld = false;
    };
    bool moveFiles(Move* moves, int count);

    SlotTable& table_;
    std::string workFolder_;
    CopyFile copy_;
    std::string failure_;
};

} // namespace tavrel::app

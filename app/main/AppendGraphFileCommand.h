// Modify Data > Append Graph File: the items of a chosen graph file are
// added to the graph row or column file of the slot, which is written again
// (through a temporary file) and reopened.
#pragma once

class TMainForm;

class AppendGraphFileCommand {
  public:
    explicit AppendGraphFileCommand(TMainForm& form) : form_(form) {}
    // slot: 3 graph row file, 4 graph column file.
    void AppendGraphFileClick(int slot);

  private:
    TMainForm& form_;
};

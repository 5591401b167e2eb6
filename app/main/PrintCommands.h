// The File menu's printing: "&Print" of any slot (the selection or the whole
// file, with progress and cancel) and "Pri&nt Setup", on the program's one
// printer (PrintSeam).
#pragma once

class TMainForm;

class PrintCommands {
  public:
    explicit PrintCommands(TMainForm& main) : main_(main) {}

    // Prints slot `tag` (0-5), or RESULT.TXT of the result slot for 6.
    // False when nothing was printed (busy, no window, cancelled, failed).
    bool PrintAFile(int tag);
    void PrintSetupClick();

  private:
    TMainForm& main_;
};

// The File menu's printing: "&Print" of any slot (the selection or the whole
// file, with progress and cancel) and "Pri&nt Setup". One printer serves the
// program, so that the set-up chosen once holds for every later print.
#pragma once

#include <functional>

class QPrinter;
class TMainForm;

class PrintCommands {
  public:
    explicit PrintCommands(TMainForm& main) : main_(main) {}

    // The program's printer.
    static QPrinter& Printer();

    // Shows the print dialog for `printer`, offering "Selection" when
    // `selectionOffered`; true on OK, with `selection` set when the user
    // chose it. Empty: the Qt print dialog. Tests answer it here (a PDF
    // file), as no one can click a dialog in a headless run.
    static std::function<bool(QPrinter& printer, bool selectionOffered, bool& selection)>&
    PrintDialogRunner();
    // The printer set-up dialog; empty: the Qt page set-up dialog.
    static std::function<bool(QPrinter& printer)>& PrintSetupRunner();

    // Prints slot `tag` (0-5), or RESULT.TXT of the result slot for 6.
    // False when nothing was printed (busy, no window, cancelled, failed).
    bool PrintAFile(int tag);
    void PrintSetupClick();

  private:
    TMainForm& main_;
};

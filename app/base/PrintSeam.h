// The program's one printer and the dialogs that set it up. One printer
// serves the program, so that the set-up chosen once holds for every later
// print of a slot or a graph.
#pragma once

#include <functional>

class QPrinter;

class PrintSeam {
  public:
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
};

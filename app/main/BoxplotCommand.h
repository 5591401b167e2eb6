// "Graph | Boxplot": the checks before the box plot, its set-up dialog, the
// descriptive title and showing the window modally.
#pragma once

class TMainForm;

namespace graphs {
class TBoxplotGraphForm;
}

class BoxplotCommand {
  public:
    explicit BoxplotCommand(TMainForm& form) : form_(form) {}

    // `slot`: 0 main, 1 second, 2 traits.
    void BoxplotClick(int slot);
    // The window, created on first use as a child of the main window.
    graphs::TBoxplotGraphForm& Window();

  private:
    TMainForm& form_;
};

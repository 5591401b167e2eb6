// Advisor > Wizard: opens the advisor window on the question tree of the
// program folder, runs the steps it recommends through the main window's
// step dispatch, and offers to copy the record of the steps into the
// results.
#pragma once

class TMainForm;

class AdvisorCommands {
  public:
    explicit AdvisorCommands(TMainForm& form) : form_(form) {}

    void WizardClick();

  private:
    void copyStepsToResults(bool runCompleted);

    TMainForm& form_;
};

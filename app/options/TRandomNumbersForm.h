// The random-numbers dialog shown after the set-up of an analysis with a
// randomization test: where seeds come from, the user's seed and the number
// of runs. The caller fills the controls, the defaults and the minimum runs,
// shows it and copies the texts back on OK.
#pragma once

#include "options/SetupDialog.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class RadioGroup;

class TRandomNumbersForm : public SetupDialog {
    Q_OBJECT
  public:
    explicit TRandomNumbersForm(QWidget* parent = nullptr);

    RadioGroup* SourceRadioGroup;
    QLabel* UserSeedLabel;
    QLineEdit* SeedOneEdit;
    QLabel* RandomizedRunsLabel;
    QLineEdit* RandomizationRunsEdit;

    // What "&Defaults" restores: the source, and the runs text.
    std::uint16_t DefaultSource = 0;
    QString DefaultRuns;

    void SetMinimumRuns(int minimum) { minimumRuns_ = minimum; }
    void SetRunsEnabled(bool enabled);
    bool RunsEnabled() const;
    // Source, seed and runs into the controls.
    void Load(std::uint16_t source, const QString& seed, const QString& runs);
    void ApplySource();

  protected:
    bool ChecksPass() override;
    void LoadDefaults() override;

  private:
    int minimumRuns_ = 1;
};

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

    // What "&Defaults" restores: the source, and the runs text.
    void SetDefaults(std::uint16_t source, const QString& runs);
    void SetMinimumRuns(int minimum) { minimumRuns_ = minimum; }
    void SetRunsEnabled(bool enabled);
    bool RunsEnabled() const;
    // Source, seed and runs into the controls.
    void Load(std::uint16_t source, const QString& seed, const QString& runs);
    void ApplySource();
    // What the controls hold: the source (none chosen is 0), the seed and
    // the runs as typed.
    std::uint16_t Source() const;
    QString Seed() const;
    QString Runs() const;

  protected:
    bool ChecksPass() override;
    void LoadDefaults() override;

  private:
    int minimumRuns_ = 1;
    std::uint16_t defaultSource_ = 0;
    QString defaultRuns_;
    RadioGroup* source_;
    QLabel* seedLabel_;
    QLineEdit* seed_;
    QLabel* runsLabel_;
    QLineEdit* runs_;
};

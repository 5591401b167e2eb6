// Set-up of non-metric multidimensional scaling on four pages: autopilot,
// distance measure, the parameters of the search with the source of the
// starting coordinates, and the output options. The page in front when the
// dialog closes is where it opens next time while the program runs.
#pragma once

#include "options/OptionsDialog.h"

#include <array>
#include <functional>
#include <vector>

class QTabWidget;
namespace tavrel::app {
struct TNmsOptions;
}

class TNMSSetupForm : public TableOptionsDialog {
    Q_OBJECT
  public:
    explicit TNMSSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           AnalysisCommandsHost& host, QWidget* parent = nullptr);
    ~TNMSSetupForm() override;

    enum Page { AutopilotPage, DistancePage, ParameterPage, OutputPage };

    void ApplyEnableRules();
    // The page that the next showing opens at.
    static int& RememberedPage();

    // Every close, OK or Cancel, remembers the page in front.
    void done(int result) override;

  protected:
    bool ChecksPass() override;
    void Store() override;
    void LoadDefaults() override;
    void LoadAllDefaults() override;

  private:
    bool RefuseOn(int page, QWidget* widget);

    bool squareMain_ = false;
    QTabWidget* pages_;
    QCheckBox* autopilot_;
    RadioGroup* distance_;
    FileChoice* graphFile_;
    // The controls of each page, bound to their fields.
    std::array<FieldBindings<tavrel::app::TNmsOptions>, OutputPage + 1> fields_;
    std::function<void()> enableRules_;
    // The checks of the parameter page in order; a failed one has shown its
    // message and focused its control.
    std::vector<std::function<bool()>> parameterChecks_;
};

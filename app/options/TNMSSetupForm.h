// Set-up of non-metric multidimensional scaling on four pages: autopilot,
// distance measure, the parameters of the search with the source of the
// starting coordinates, and the output options. The page in front when the
// dialog closes is where it opens next time while the program runs.
#pragma once

#include "options/OptionsDialog.h"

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

    QTabWidget* NMSPageControl;
    QCheckBox* AutopilotCheckBox;
    RadioGroup* SpeedRadioGroup;
    RadioGroup* DistanceRadioGroup;
    RadioGroup* NMSTieHandlingRadioGroup;
    QCheckBox* MainMatrixCheckBox;
    QLineEdit* AxesEdit;
    QLineEdit* RealRunsEdit;
    QLineEdit* StableEdit;
    QLineEdit* LastNEdit;
    QLineEdit* MaxIterationsEdit;
    QCheckBox* StepDownCheckBox;
    QLineEdit* StepLengthEdit;
    RadioGroup* CoordinatesRadioGroup;
    FileChoice* GraphFile;
    QCheckBox* WriteDistanceCheckBox;
    QCheckBox* WriteCoordinatesCheckBox;
    QCheckBox* ListStressCheckBox;
    QCheckBox* WriteConfigurationCheckBox;
    QCheckBox* PlotDistanceCheckBox;
    QCheckBox* RandomizationTestCheckBox;
    QCheckBox* LogListCheckBox;
    QCheckBox* StressCheckBox;
    QCheckBox* GraphColCheckBox;
    RadioGroup* RotationRadioGroup;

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
    void LoadPage(int page, const tavrel::app::TNmsOptions& values);
    bool RefuseOn(int page, QWidget* widget);

    bool squareMain_ = false;
};

// "Contour Overlay Q Variable": the variable of the contour overlay and
// how its surface is fitted. Every change of a fitting choice fits the
// surface anew and shows the fit (R2, cross-validated xR2, the flexibility
// table of a search) and the range of the variable and of the surface; OK
// leaves a valid grid for the window to draw.
#pragma once

#include "graphs/ordination/OverlayDialogParts.h"

#include <QDialog>
#include "help/core/HelpTopics.h"
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

namespace graphs {

struct GraphState;

class ContourCommands;

class TContourOverlayForm : public QDialog {
    Q_OBJECT
  public:
    TContourOverlayForm(GraphState& state, ContourCommands& contours, QWidget* parent = nullptr);

    QListWidget* QVarsListBox = nullptr;
    QLineEdit* TitleContourEdit = nullptr;
    QLabel *VariableMinLabel = nullptr, *VariableMaxLabel = nullptr;
    QLabel *ContourMinLabel = nullptr, *ContourMaxLabel = nullptr;
    QLabel *R2Label = nullptr, *xR2Label = nullptr;
    QPlainTextEdit* TableMemo = nullptr;
    QCheckBox* CalcR2CheckBox = nullptr;
    QCheckBox *IncludeR2CheckBox = nullptr, *IncludeXR2CheckBox = nullptr;
    RadioGroup* ContourFlexibilityTypeRadioGroup = nullptr;
    QLineEdit* ContourFlexibilityEdit = nullptr;
    QLabel* FlexLabel = nullptr;
    QPushButton* FlexUpdateButton = nullptr;
    RadioGroup* ContourSparseDataTypeRadioGroup = nullptr;
    QLineEdit* ContourMinToPlotEdit = nullptr;
    QLabel* MinToPlotLabel = nullptr;
    QPushButton* MinToPlotUpdateButton = nullptr;
    QLineEdit* ContourStdDevEdit = nullptr;
    QPushButton* StdDevUpdateButton = nullptr;
    QPushButton* AppendButton = nullptr;  // "Add To Results"
    QPushButton* CalcAllxR2Btn = nullptr; // "Calculate All xR²"
    QPushButton* DefaultsButton = nullptr;
    QPushButton* PreferencesButton = nullptr;

    // Fits and grids with the dialog's values (the list, the radio groups
    // and the Update buttons run it).
    void ContourChange();
    // The flexibility table of every listed variable (Optimize only).
    void GetAllxR2Values();
    // Writes the table into the result file and shows it there.
    void AppendButtonClick();
    // The factory fitting choices, then a new fit.
    void DefaultsButtonClick();
    // The graph preferences on their contour page, then a new fit with
    // whatever they changed.
    void PreferencesButtonClick();
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    GraphState& state_;
    OverlayFitControls fit_;
    void GetContourValues();
    void ControlClick();
    void appendTable(const QString& name);
    bool chosenEntry(int& slot, int& column) const;
    float pointCount() const;
    ContourCommands& c_;
    int mainCount_ = 0;
    bool fitted_ = false;
    bool updated_ = false;
    bool activated_ = false;
    QString r2Text_, xr2Text_;
    help::Topic helpTopic_ = help::ContourOverlay;
};

} // namespace graphs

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

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace graphs {

struct GraphState;

class ContourCommands;

class TContourOverlayForm : public QDialog {
    Q_OBJECT
  public:
    TContourOverlayForm(GraphState& state, ContourCommands& contours, QWidget* parent = nullptr);

    // Fits and grids with the dialog's values (the list, the radio groups
    // and the Update buttons run it).
    void ContourChange();
    // The flexibility table of every listed variable (Optimize only).
    void GetAllxR2Values();
    // Writes the table into the result file and shows it there.
    void AppendButtonClick();
    // The graph preferences on their contour page, then a new fit with
    // whatever they changed.
    void PreferencesButtonClick();
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // The readouts over the flexibility table, in the order shown.
    enum Readout { VariableMinimum, VariableMaximum, ContourMinimum, ContourMaximum, R2, XR2, ReadoutCount };
    // The graph settings with the dialog's choices in them.
    TGraphOptions optionsChosen() const;
    void hideReadouts();
    void GetContourValues();
    void ControlClick();
    void appendTable(const QString& name);
    bool chosenEntry(int& slot, int& column) const;
    float pointCount() const;
    GraphState& state_;
    ContourCommands& c_;
    OverlayFitControls fit_;
    FieldBindings<TGraphOptions> fields_;
    QListWidget* variables_;
    QLineEdit* title_;
    std::array<QLabel*, ReadoutCount> readouts_{};
    QPlainTextEdit* table_;
    QPushButton* append_;
    QPushButton* calculateAll_;
    int mainCount_ = 0;
    bool fitted_ = false;
    bool updated_ = false;
    bool activated_ = false;
    QString r2Text_, xr2Text_;
    help::Topic helpTopic_ = help::ContourOverlay;
};

} // namespace graphs

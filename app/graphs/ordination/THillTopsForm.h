// "Hilltops Overlay Q Variable": up to 32 variables whose hill tops the
// graph shows, how they are fitted, and how the patches and their legend
// look. OK stores the choices; the window then fits one grid per variable.
#pragma once

#include "graphs/ordination/OverlayDialogParts.h"

#include <QDialog>
#include "help/core/HelpTopics.h"

#include <cstddef>
#include <vector>

class QImage;
class QLabel;
class QListWidget;

namespace graphs {

struct GraphState;

class HillTopCommands;
class WeightPickerList;

class THillTopsForm : public QDialog {
    Q_OBJECT
  public:
    THillTopsForm(GraphState& state, HillTopCommands& hills, QWidget* parent = nullptr);

    // The weight of the patches' border as last picked.
    int borderWeight() const;
    // Three hills over sample points, blended as the graph blends them
    // with the dialog's transparency, colours and border.
    QImage preview() const;

    void done(int result) override;

  private:
    // The graph settings with the dialog's choices in them.
    TGraphOptions optionsChosen() const;
    void redrawPreview();
    void GroupsSymbolOrderButtonClick();
    void GrayScaleButtonClick();
    std::vector<QString> chosenNames() const;
    GraphState& state_;
    HillTopCommands& h_;
    OverlayFitControls fit_;
    FieldBindings<TGraphOptions> fields_;
    QListWidget* variables_;
    QLabel* preview_;
    WeightPickerList* weights_;
    int borderWeight_ = 1;
    int mainCount_ = 0;
    std::size_t pointCount_ = 0;
    help::Topic helpTopic_ = help::HillTops;
};

} // namespace graphs

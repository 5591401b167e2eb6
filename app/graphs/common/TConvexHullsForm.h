// "Convex Hulls": how group hulls are drawn (outlines or translucent fills,
// border weight and colour). Serves the ordination graph and the
// scatterplot window; the settings live in the shared graph options.
#pragma once

#include "base/FieldBindings.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QDialog>
#include "help/core/HelpTopics.h"
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMouseEvent;
class QPushButton;

namespace graphs {

struct GraphState;
class WeightPickerList;

class TConvexHullsForm : public QDialog {
    Q_OBJECT
  public:
    // state: the graph state whose options hold the hull settings the dialog
    // shows and stores on OK, and whose shades the grey-scale preview uses.
    // background and foreground: the owner's graph colours (TColor values).
    TConvexHullsForm(GraphState& state, QWidget* parent = nullptr, unsigned background = 0xFFFFFF,
                     unsigned foreground = 0);

    // The border weight chosen (1..9).
    int weight() const { return weight_; }

    // What the dialog takes from its owner window: its one-colour shading
    // switch (shown as "One color shading" and set from it on every
    // close), its "Graph Color" and row symbol colour number, read again
    // after its preferences dialog, which `preferences` opens. Without an
    // owner the dialog serves the ordination graph.
    struct Owner {
        bool* grayScale = nullptr;
        std::function<int()> background;
        std::function<int()> symbolColor;
        std::function<void()> preferences;
        std::vector<std::string>* categoryNames = nullptr;
    };
    void setOwner(Owner owner);

    void DefaultsButtonClick();
    // Colour of a category's hull under the dialog's choices; the
    // foreground colour when `contrast`.
    TColor GetHullColor(int category, bool contrast) const;
    void GroupsSymbolOrderButtonClick();
    void GrayScaleButtonClick();
    void PreferencesButtonClick();
    // The preview: three overlapping hulls blended as the graph blends them.
    QImage preview() const;

    void done(int result) override;

  private:
    void refresh();
    void takeOwnerColours();
    void mousePressEvent(QMouseEvent* e) override;
    GraphState& state_;
    TGraphOptions& options_;
    // The hull settings bound to their controls, and what follows them: the
    // controls each enables and the border sample.
    FieldBindings<TGraphOptions> fields_;
    std::function<void()> showChoices_;
    QCheckBox* grayScale_; // "One color shading", the owner's
    QPushButton* preferences_;
    WeightPickerList* weights_;
    QLabel* preview_;
    const ColorTables& tables_;
    unsigned background_, foreground_;
    int backgroundSetting_ = 0, symbolColor_ = 4;
    int weight_ = 1;
    help::Topic helpTopic_ = help::ConvexHulls;
    Owner owner_;
};

} // namespace graphs

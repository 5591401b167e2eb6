// What every command group of the 2D ordination graph works on: the
// window's model, the view the window implements, the graph state and the
// rest of the program's state. The window hands one set to all its groups.
#pragma once

#include <functional>

namespace graphs {

struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;

struct OrdinationCommandParts {
    OrdinationModel& model;
    OrdinationView& view;
    GraphState& state;
    const GraphSessionParts& parts;
};

class OrdinationCommandBase {
  protected:
    explicit OrdinationCommandBase(const OrdinationCommandParts& p)
        : model_(p.model), view_(p.view), state_(p.state), parts_(p.parts) {}

    // The scatterplot with the overlay just switched on: drawn anew when it
    // is not showing, else the overlay's layer joins it.
    void showWithLayer(const std::function<void()>& installLayer);
    // The graph preferences, opened on page `tab`.
    void openPreferencesAt(int tab);

    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
};

} // namespace graphs

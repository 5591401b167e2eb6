// The ordination graph's plexus lines: weak and strong association lines
// between the species points, from the main matrix's presences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

class GdiCanvas;
struct GraphSessionParts;
struct GraphState;
struct OrdinationModel;
class OrdinationView;
struct ScatterLayoutResult;

class PlexusCommands {
  public:
    PlexusCommands(OrdinationModel& model, OrdinationView& view, GraphState& state,
                   const GraphSessionParts& parts)
        : model_(model), view_(view), state_(state), parts_(parts) {}

    void PlexusWeakSpeedButtonClick();
    void PlexusStrongSpeedButtonClick();
    void InstallLayer();
    // The class of every species pair; false (after saying why) when the
    // main matrix does not fit the graph or holds a negative value.
    bool CalcPlexusLines();
    const std::vector<std::uint8_t>& Classes() const { return classes_; }

  private:
    void draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift);
    OrdinationModel& model_;
    OrdinationView& view_;
    GraphState& state_;
    const GraphSessionParts& parts_;
    std::vector<std::uint8_t> classes_;
    std::string key_;    // the settings and matrix the classes were made for
    std::string failed_; // a failure already reported for this key
};

} // namespace graphs

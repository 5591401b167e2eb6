// The ordination graph's plexus lines: weak and strong association lines
// between the species points, from the main matrix's presences.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

class GdiCanvas;
struct ScatterLayoutResult;

class PlexusCommands : private OrdinationCommandBase {
  public:
    PlexusCommands(const OrdinationCommandParts& p) : OrdinationCommandBase(p) {}

    void PlexusWeakSpeedButtonClick();
    void PlexusStrongSpeedButtonClick();
    void InstallLayer();
    // The class of every species pair; false (after saying why) when the
    // main matrix does not fit the graph or holds a negative value.
    bool CalcPlexusLines();
    const std::vector<std::uint8_t>& Classes() const { return classes_; }

  private:
    void draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift);
    std::vector<std::uint8_t> classes_;
    std::string key_;    // the settings and matrix the classes were made for
    std::string failed_; // a failure already reported for this key
};

} // namespace graphs

// Colours of the three-dimensional graph: its own background setting
// ("ThreeD Color") and symbol colours, with the group colour and shade
// orders shared by every graph window.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TOrdination3DOptions.h"

namespace graphs {

struct GraphState;

// A colour index 0..31 on the 3D graph's background.
TColor Ordination3DResolve(const ColorTables& tables, const TOrdination3DOptions& o, int index);
// The symbol colour of a row point of category `category` (-1: no group
// coding): the one foreground colour in black and white, the category's
// colour or shade while colour coding is on, else "Color Symbols Row".
TColor GetOrdination3DColorCode(const GraphState& state, const TOrdination3DOptions& o, int category,
                                bool blackAndWhite);
// Lines and column symbols: a shade under one-colour shading with shades
// for lines and a grouping variable, else the resolved index.
TColor GetOrdination3DContastColor(const GraphState& state, const TOrdination3DOptions& o, int index,
                                   bool shadesForLines, bool grouped);
TColor Ordination3DBackground(const ColorTables& tables, const TOrdination3DOptions& o, bool blackAndWhite);
TColor Ordination3DForeground(const ColorTables& tables, const TOrdination3DOptions& o);

} // namespace graphs

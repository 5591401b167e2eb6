// Sizes and texts of graph output: the picture size at the save resolution
// and the texts the menus, size panels and resolution dialog show.
#pragma once

#include <string>

namespace graphs {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// (width + 2 × margin) × percent div 100 by (height + 2 × margin) ×
// percent div 100, each at least 1 pixel: a bitmap is never asked for an
// empty or negative size.
PictureSize PictureSizeAt(int width, int height, int margin, int percent);

// " 200% 192 PPI" for 200 % on a 96-PPI screen.
std::string ResolutionText(int percent, int screenPpi);

// " " and the size of a picture of width × height screen pixels at
// `percent`, in `unit` (0 inches, 1 cm, 2 pixels).
std::string GraphSizeText(int width, int height, int percent, int unit, int screenPpi);

// "#.00" formatting of the sizes the dialogs show.
std::string FormatTwoDecimals(double value);

} // namespace graphs

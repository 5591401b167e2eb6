// The picture kinds a graph window saves, numbered as the save dialog's
// filter positions (the window keeps the last one chosen), with their
// filter texts and extensions. PNG, SVG and PDF follow the six classic
// kinds: SVG and PDF are the vector pictures that go into documents on
// Linux.
#pragma once

#include <string>
#include <string_view>

namespace graphs {

enum class PictureType : int {
    Emf = 1,
    Wmf = 2,
    Bmp = 3,
    Jpeg = 4,
    Gif = 5,
    Tiff = 6,
    Png = 7,
    Svg = 8,
    Pdf = 9
};

constexpr int kPictureTypeCount = 9;

struct PictureTypes {
    // "Enhanced Windows Metafile (*.emf)" and so on; empty for a bad number.
    static std::string filterText(int type);
    // "emf", "wmf", "bmp", "jpg", "gif", "tif", "png", "svg", "pdf".
    static std::string extension(int type);
    // The kind whose extension the path ends with (any case; "jpeg" and
    // "tiff" too), or 0.
    static int ofPath(std::string_view path);
    // A number outside 1..9 (from a settings file) gives the factory JPEG.
    static int checked(int type);
};

} // namespace graphs

/*
 * Maps picture type numbers to filter texts and extensions through one table, and paths back to
 * type numbers by their extension.
 */
#include "graphs/common/core/PictureTypes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace graphs {

namespace {

struct Kind {
    const char* filter;
    const char* ext;
};

// Entry i belongs to type i + 1, so the order must follow PictureType; moving a row would change
// what a stored number means.
constexpr std::array<Kind, kPictureTypeCount> kKinds{{
    {"Enhanced Windows Metafile (*.emf)", "emf"},
    {"Windows Metafile (*.wmf)", "wmf"},
    {"Bitmap (*.bmp)", "bmp"},
    {"JPEG (*.jpg)", "jpg"},
    {"GIF (*.gif)", "gif"},
    {"TIFF (*.tif)", "tif"},
    {"PNG (*.png)", "png"},
    {"SVG (*.svg)", "svg"},
    {"PDF (*.pdf)", "pdf"},
}};

} // namespace

std::string PictureTypes::filterText(int type) {
    return type >= 1 && type <= kPictureTypeCount ? kKinds[type - 1].filter : "";
}

std::string PictureTypes::extension(int type) {
    return type >= 1 && type <= kPictureTypeCount ? kKinds[type - 1].ext : "";
}

int PictureTypes::ofPath(std::string_view path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, as in "out.d/plot", which has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return 0;
    std::string ext(path.substr(dot + 1));
    // The unsigned char parameter matters: tolower is undefined for negative char values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "jpeg")
        return static_cast<int>(PictureType::Jpeg);
    if (ext == "tiff")
        return static_cast<int>(PictureType::Tiff);
    for (int i = 0; i < kPictureTypeCount; ++i)
        if (ext == kKinds[i].ext)
            return i + 1;
    return 0;
}

int PictureTypes::checked(int type) {
    return type >= 1 && type <= kPictureTypeCount ? type : static_cast<int>(PictureType::Jpeg);
}

} // namespace graphs

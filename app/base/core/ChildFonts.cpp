#include "base/core/ChildFonts.h"

namespace tavrel::app {

TChildFontSet& ChildFonts() {
    static TChildFontSet fonts;
    return fonts;
}

} // namespace tavrel::app

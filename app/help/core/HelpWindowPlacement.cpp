#include "help/core/HelpWindowPlacement.h"

#include <algorithm>

namespace help {

HelpPlacement PlaceHelpBeside(const ScreenRect& asker, const ScreenRect& screen, const ScreenRect& wanted,
                              int leastWidth, bool askerIsDialog) {
    HelpPlacement out;
    out.asker = asker;
    // The asker as far as it lies on the screen.
    const int askerLeft = std::clamp(asker.x, screen.x, screen.right());
    const int askerRight = std::clamp(asker.right(), screen.x, screen.right());
    const int leftRoom = askerLeft - screen.x;
    const int rightRoom = screen.right() - askerRight;
    const bool right = rightRoom >= leftRoom;
    const int room = right ? rightRoom : leftRoom;
    const int wantedWidth = std::min(wanted.width, screen.width);
    leastWidth = std::min(leastWidth, wantedWidth);

    ScreenRect& h = out.help;
    h.height = std::min(wanted.height, screen.height);
    h.y = std::clamp(asker.y, screen.y, screen.bottom() - h.height);
    if (room >= leastWidth) {
        // Room enough beside it as it stands.
        h.width = std::min(wantedWidth, room);
        h.x = right ? askerRight : askerLeft - h.width;
        return out;
    }
    const int besideWidth = screen.width - asker.width;
    if (askerIsDialog && besideWidth >= leastWidth) {
        // The dialog steps aside, just as far as the help needs.
        h.width = std::min(wantedWidth, besideWidth);
        const int shift = h.width - room;
        out.asker.x = right ? asker.x - shift : asker.x + shift;
        h.x = right ? out.asker.right() : out.asker.x - h.width;
        return out;
    }
    // No room beside it: at the screen's edge on the roomier side.
    h.width = askerIsDialog ? std::max(room, leastWidth) : wantedWidth;
    h.x = right ? screen.right() - h.width : screen.x;
    return out;
}

} // namespace help

// Where the help window goes when a window asks for help: beside that
// window, on the side of the screen with more room, so that the question
// and its help can be read together. A dialog moves aside when that makes
// room; a dialog too wide for both leaves the help at the screen's edge,
// covering as little of it as the help's least width allows. Beside a
// large window (the main window, a graph) without room, the help keeps its
// usual size at the edge.
#pragma once

namespace help {

// A frame rectangle in screen pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; } // exclusive
    int bottom() const { return y + height; }
    bool operator==(const ScreenRect&) const = default;
};

struct HelpPlacement {
    ScreenRect help;  // the help window's frame
    ScreenRect asker; // the asking window's frame, moved or not
};

// `asker`: the frame of the window that asked; `screen`: the screen's work
// area; `wanted`: the help window's usual frame size (its place is ignored);
// `leastWidth`: the narrowest help window still worth reading;
// `askerIsDialog`: the asker is a dialog, which may step aside.
HelpPlacement PlaceHelpBeside(const ScreenRect& asker, const ScreenRect& screen, const ScreenRect& wanted,
                              int leastWidth, bool askerIsDialog);

} // namespace help

/*
 * Translates the scene's primitives, vertices, colours and line widths into immediate-mode OpenGL
 * calls on the current context. Vertices belong between Begin() and End(), whereas LineWidth() has
 * to come before Begin(), because OpenGL rejects a width change inside a pair.
 */
#include "graphs/threed/TGlSceneSink.h"

#include <algorithm>

#include <GL/gl.h>

namespace graphs {

void TGlSceneSink::Begin(ScenePrimitive primitive) {
    switch (primitive) {
    case ScenePrimitive::Lines:
        glBegin(GL_LINES);
        break;
    case ScenePrimitive::LineStrip:
        glBegin(GL_LINE_STRIP);
        break;
    case ScenePrimitive::Triangles:
        glBegin(GL_TRIANGLES);
        break;
    case ScenePrimitive::Quads:
        glBegin(GL_QUADS);
        break;
    }
}

void TGlSceneSink::End() {
    glEnd();
}

void TGlSceneSink::Vertex(float x, float y, float z) {
    glVertex3f(x, y, z);
}

void TGlSceneSink::Color(TColor color) {
    // The tables hold red in the low byte. Opaque: nothing blends.
    const GLubyte rgba[4] = {static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
                             static_cast<GLubyte>((color >> 16) & 0xFF), 255};
    glColor4ubv(rgba);
}

void TGlSceneSink::LineWidth(float width) {
    // OpenGL rejects widths of zero or less, so they become 1. With a limit of 8, a width of 10 is
    // drawn as 8.
    float w = width > 0 ? width : 1.0f;
    if (widestLine_ > 0)
        w = std::min(w, widestLine_);
    glLineWidth(w);
}

} // namespace graphs

// OpenGL for the three-dimensional graph without a window of its own: a
// compatibility-profile context on an offscreen surface renders into a
// framebuffer object the size of the paint box, and the picture is read
// back. Screen, pictures, printing and the GIF recorder therefore get the
// same pixels, and it works on a virtual display.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/threed/core/TOrdination3DCamera.h"
#include "graphs/threed/core/TOrdination3DScene.h"
#include "graphs/threed/core/TSceneRecording.h"

#include <QImage>
#include <QPointF>
#include <QSize>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace graphs {

class TOrdination3DRenderer {
  public:
    TOrdination3DRenderer();
    ~TOrdination3DRenderer();
    TOrdination3DRenderer(const TOrdination3DRenderer&) = delete;
    TOrdination3DRenderer& operator=(const TOrdination3DRenderer&) = delete;

    // Makes the context the first time; false when OpenGL is not to be had
    // (the reason in Error()).
    bool Ready();
    const QString& Error() const { return error_; }

    // Replaces the display list with what `build` sends; returns its result.
    // The calls are kept, so that a picture in tiles can draw them again
    // with wider lines.
    bool Compile(const std::function<bool(TSceneSink&)>& build);
    // How many lists were compiled: frames in between only replay the last.
    int Compiles() const { return compiles_; }
    // One frame of the list through the camera, on `background`.
    QImage Render(const TOrdination3DCamera& camera, QSize size, TColor background);
    // The same frame `tiles` times as wide and high, rendered tile by tile
    // through narrowed frustums at the screen size: a large picture needs
    // no framebuffer larger than the view. Its lines are `tiles` times as
    // wide as on screen, like everything else in it (up to the widest line
    // the OpenGL implementation draws, WidestLine()); each tile is drawn
    // with a border as wide as half the widest line and cut out of it, so
    // that a wide line across a seam keeps its width. Null when a tile fails.
    QImage RenderTiled(const TOrdination3DCamera& camera, QSize size, TColor background, int tiles);
    // Picture positions (y down from the top) of GL points seen through the
    // camera; none for a point outside the view.
    std::vector<std::optional<QPointF>> Project(const TOrdination3DCamera& camera, QSize size,
                                                const std::vector<GlPoint>& anchors);

    // The widest line the OpenGL implementation draws, in pixels (known
    // once Ready() succeeded; 1 before).
    float WidestLine() const { return widestLine_; }

    // After a Render with the same camera and size: which anchors lie more
    // than `margin` GL units farther from the eye than what that frame drew
    // at their pixels. An anchor outside the view is not behind anything.
    std::vector<bool> Behind(const TOrdination3DCamera& camera, QSize size,
                             const std::vector<GlPoint>& anchors, float margin);

  private:
    // The feedback pass: the window position and depth of each anchor. The
    // framebuffer is left bound; the caller releases it.
    std::vector<std::optional<std::array<float, 3>>> Feedback(const TOrdination3DCamera& camera, QSize size,
                                                              const std::vector<GlPoint>& anchors);
    bool MakeCurrent(QSize size);
    // Compiles the kept scene into `list` (made when 0) with line widths
    // times `lineScale`.
    void CompileList(unsigned& list, float lineScale);
    void SetCamera(const TOrdination3DCamera& camera, QSize size);
    void SetModelView(const TOrdination3DCamera& camera);

    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    unsigned displayList_ = 0;
    // The kept scene, and its list with wider lines for tiled pictures
    // (`tiledScale_` 0: none compiled for this scene).
    TSceneRecording scene_;
    unsigned tiledList_ = 0;
    int tiledScale_ = 0;
    float widestLine_ = 1.0f;
    bool failed_ = false;
    int compiles_ = 0;
    QString error_;
    std::vector<float> feedback_;
};

} // namespace graphs

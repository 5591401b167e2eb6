/*
 * Draws a three-dimensional scene off screen with fixed-function OpenGL and hands it back as a
 * QImage. Compile records the scene and turns it into a display list, which Render replays for a
 * camera; RenderTiled replays a second list, with scaled line widths, to put together a larger
 * picture. Project and Behind send anchor points through feedback mode to learn where they fall
 * and whether something drawn hides them. One context and one framebuffer serve all of this, so
 * Behind depends on the depths an earlier Render left there.
 */
#include "graphs/threed/TOrdination3DRenderer.h"

#include "graphs/threed/TGlSceneSink.h"
#include "graphs/threed/core/AnchorFeedback.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <GL/gl.h>
#include <GL/glu.h>

namespace graphs {

namespace {
// Room for 801 anchors at first; a frame that needs more doubles it.
constexpr std::size_t kFirstFeedbackValues = 4808;
// The limit is tested before each doubling, so 4808 doubled twelve times ends at 19693568 values,
// somewhat above these 16777216.
constexpr std::size_t kMostFeedbackValues = std::size_t(1) << 24;
// Clears the colour (a 0x00BBGGRR value) and depth buffers of the frame.
void clearTo(TColor background) {
    glClearColor(static_cast<float>(background & 0xFF) / 255.0f,
                 static_cast<float>((background >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((background >> 16) & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

TOrdination3DRenderer::TOrdination3DRenderer() : feedback_(kFirstFeedbackValues) {}

TOrdination3DRenderer::~TOrdination3DRenderer() {
    // Lists and framebuffer can only be freed with their context current, so the framebuffer goes
    // here, before doneCurrent, and not with the other members.
    if (context_ && surface_ && context_->makeCurrent(surface_.get())) {
        for (unsigned list : {displayList_, tiledList_})
            if (list)
                glDeleteLists(list, 1);
        fbo_.reset();
        context_->doneCurrent();
    }
}

// Makes the context on first use. A failure is remembered and not tried again. Later calls do not
// make the context current, so callers do that themselves.
bool TOrdination3DRenderer::Ready() {
    if (context_)
        return true;
    if (failed_)
        return false;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Display lists, matrix stacks, glBegin and feedback mode are all missing from a core profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create()) {
        failed_ = true;
        error_ = QStringLiteral("No OpenGL context could be made.");
        return false;
    }
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(context->format());
    surface->create();
    if (!surface->isValid() || !context->makeCurrent(surface.get())) {
        failed_ = true;
        error_ = QStringLiteral("The OpenGL context could not be made current.");
        return false;
    }
    // The members are set only after every step has worked, so a non-null context_ means that
    // surface_ is usable too.
    context_ = std::move(context);
    surface_ = std::move(surface);
    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW);
    // Lines are drawn aliased; wider than the range's top they are drawn
    // that wide (Mesa's software rasterizers go to 255 pixels).
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    widestLine_ = std::max(1.0f, range[1]);
    return true;
}

// Binds a framebuffer of the given size, keeping the present one, contents included, if the size
// matches. After success it stays bound until the caller releases it.
bool TOrdination3DRenderer::MakeCurrent(QSize size) {
    if (!Ready() || !context_->makeCurrent(surface_.get()))
        return false;
    size = size.expandedTo(QSize(1, 1));
    if (!fbo_ || fbo_->size() != size) {
        fbo_.reset();
        fbo_ =
            std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!fbo_->isValid()) {
            fbo_.reset();
            return false;
        }
    }
    return fbo_->bind();
}

bool TOrdination3DRenderer::Compile(const std::function<bool(TSceneSink&)>& build) {
    if (!Ready() || !context_->makeCurrent(surface_.get()))
        return false;
    ++compiles_;
    scene_.Clear();
    // The list is compiled even if `build` returns false, from whatever it had recorded by then.
    const bool built = build(scene_);
    CompileList(displayList_, 1.0f);
    // Marks the tiled list as stale: RenderTiled gets that far only with two or more tiles, so 0
    // never matches.
    tiledScale_ = 0;
    glFinish();
    return built;
}

// Replays the recorded scene into a list, so another line scale needs no second call of `build`.
// An existing list keeps its number and has its contents replaced.
void TOrdination3DRenderer::CompileList(unsigned& list, float lineScale) {
    if (!list)
        list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    TGlSceneSink sink(widestLine_);
    scene_.Replay(sink, lineScale);
    glEndList();
}

void TOrdination3DRenderer::SetCamera(const TOrdination3DCamera& camera, QSize size) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect stays 1 whatever the window's shape; RenderTiled cuts its tiles from this same
    // square span and must change along with it.
    gluPerspective(TOrdination3DCamera::FieldOfView, 1.0, TOrdination3DCamera::NearPlane,
                   TOrdination3DCamera::FarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, camera.ViewportBottom(size.height()), size.width(), size.height());
    SetModelView(camera);
}

// Multiplies onto the current matrix, so the caller must first select and reset the model view.
// Points are turned about y, then about x, then moved. An angle of 30 gives 330, a turn of -30.
void TOrdination3DRenderer::SetModelView(const TOrdination3DCamera& camera) {
    glTranslatef(0.0f, camera.PanOffset, camera.ZoomOffset);
    glRotatef(static_cast<float>(360 - camera.VerticalAngle), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(360 - camera.HorizontalAngle), 0.0f, 1.0f, 0.0f);
}

QImage TOrdination3DRenderer::Render(const TOrdination3DCamera& camera, QSize size, TColor background) {
    if (!MakeCurrent(size))
        return {};
    clearTo(background);
    // Takes the framebuffer's size because MakeCurrent raises an empty size to 1 by 1.
    SetCamera(camera, fbo_->size());
    if (displayList_)
        glCallList(displayList_);
    glFinish();
    QImage image = fbo_->toImage().convertToFormat(QImage::Format_RGB32);
    fbo_->release();
    return image;
}

QImage TOrdination3DRenderer::RenderTiled(const TOrdination3DCamera& camera, QSize size, TColor background,
                                          int tiles) {
    if (tiles <= 1)
        return Render(camera, size, background);
    size = size.expandedTo(QSize(1, 1));
    const int w = size.width(), h = size.height();
    QImage picture(w * tiles, h * tiles, QImage::Format_RGB32);
    if (picture.isNull() || !Ready() || !context_->makeCurrent(surface_.get()))
        return {};
    if (tiledScale_ != tiles) {
        CompileList(tiledList_, static_cast<float>(tiles));
        tiledScale_ = tiles;
    }
    // The border round each tile: half the widest line drawn, and a pixel.
    const float widest = std::min(scene_.WidestLine() * static_cast<float>(tiles), widestLine_);
    // A widest line of 12 pixels gives 6 + 1 = 7. Without the border, a line centred just outside
    // a tile would be clipped away, along with the half that reaches into it.
    const int border = static_cast<int>(std::ceil(widest / 2)) + 1;
    // The screen's frustum spans -1..1 on both axes, seen through a viewport
    // lifted by `lift` pixels: the picture's bottom edge stands at
    // -1 - 2 lift / h. Each tile takes 2 / tiles of that span, w by h
    // pixels, and its border as much more as `border` pixels take.
    const double lift = camera.ViewportBottom(h);
    // With h = 300 and a lift of 30 the bottom edge is at -1.2. Two tiles make the step 1, so
    // without borders the columns span -1..0 and 0..1.
    const double bottom0 = -1.0 - 2.0 * lift / h, step = 2.0 / tiles;
    const double bx = border * step / w, by = border * step / h;
    const QSize bordered(w + 2 * border, h + 2 * border);
    for (int i = 0; i < tiles; ++i)
        for (int j = 0; j < tiles; ++j) {
            if (!MakeCurrent(bordered))
                return {};
            clearTo(background);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glFrustum(-1.0 + j * step - bx, -1.0 + (j + 1) * step + bx, bottom0 + i * step - by,
                      bottom0 + (i + 1) * step + by, TOrdination3DCamera::NearPlane,
                      TOrdination3DCamera::FarPlane);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glViewport(0, 0, bordered.width(), bordered.height());
            SetModelView(camera);
            glCallList(tiledList_);
            glFinish();
            const QImage tile = fbo_->toImage().convertToFormat(QImage::Format_RGB32);
            fbo_->release();
            // Tile row 0 is the bottom strip of the picture.
            const int top = (tiles - 1 - i) * h;
            for (int y = 0; y < h; ++y)
                std::memcpy(picture.scanLine(top + y) + static_cast<std::size_t>(j) * w * 4,
                            tile.constScanLine(border + y) + static_cast<std::size_t>(border) * 4,
                            static_cast<std::size_t>(w) * 4);
        }
    return picture;
}

// Transforms and clips the anchors without drawing, so colours and depths stay as they were. On
// success the framebuffer is left bound for the caller to release.
std::vector<std::optional<std::array<float, 3>>>
TOrdination3DRenderer::Feedback(const TOrdination3DCamera& camera, QSize size,
                                const std::vector<GlPoint>& anchors) {
    if (anchors.empty() || !MakeCurrent(size))
        return std::vector<std::optional<std::array<float, 3>>>(anchors.size());
    SetCamera(camera, fbo_->size());
    feedback_.resize(std::max(feedback_.size(), AnchorFeedback::BufferValues(anchors.size())));
    int count = -1;
    // An overflow returns -1: the buffer grows and the pass runs again.
    for (;;) {
        // Set again on each pass, since resizing may move the buffer, and before feedback mode
        // starts, as OpenGL requires.
        glFeedbackBuffer(static_cast<GLsizei>(feedback_.size()), GL_3D, feedback_.data());
        glRenderMode(GL_FEEDBACK);
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            glBegin(GL_POINTS);
            glVertex3f(anchors[i][0], anchors[i][1], anchors[i][2]);
            glEnd();
            // A clipped point returns no vertex, but its marker still arrives with the index. A
            // visible anchor takes six values: token, x, y, z, then marker token and index.
            glPassThrough(static_cast<GLfloat>(i));
        }
        count = glRenderMode(GL_RENDER);
        if (count >= 0 || feedback_.size() >= kMostFeedbackValues)
            break;
        feedback_.resize(feedback_.size() * 2);
    }
    return AnchorFeedback::Parse(feedback_.data(), count, anchors.size());
}

std::vector<std::optional<QPointF>> TOrdination3DRenderer::Project(const TOrdination3DCamera& camera,
                                                                   QSize size,
                                                                   const std::vector<GlPoint>& anchors) {
    std::vector<std::optional<QPointF>> out(anchors.size());
    if (anchors.empty())
        return out;
    const auto positions = Feedback(camera, size, anchors);
    if (!fbo_)
        return out;
    fbo_->release();
    const double height = fbo_->size().height();
    // OpenGL counts y from the bottom and Qt from the top: at height 300, y = 20 becomes 280.
    // Anchors without a position stay empty.
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i])
            out[i] = QPointF((*positions[i])[0], height - (*positions[i])[1]);
    return out;
}

// Compares each anchor with the depth already in the framebuffer, so Render must have run before
// with the same camera and size; another size would replace the framebuffer and its depths.
std::vector<bool> TOrdination3DRenderer::Behind(const TOrdination3DCamera& camera, QSize size,
                                                const std::vector<GlPoint>& anchors, float margin) {
    std::vector<bool> behind(anchors.size(), false);
    if (anchors.empty())
        return behind;
    const auto positions = Feedback(camera, size, anchors);
    if (!fbo_)
        return behind;
    // Window depth back to the distance from the eye (near 1, far 5).
    const double n = TOrdination3DCamera::NearPlane, f = TOrdination3DCamera::FarPlane;
    // Stored depth is not linear, while `margin` is a distance. With near 1 and far 5, depth 0
    // gives 1, 0.5 gives about 1.67 and 1 gives 5.
    auto eye = [n, f](double d) { return 2.0 * f * n / ((f + n) - (2.0 * d - 1.0) * (f - n)); };
    const QSize s = fbo_->size();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!positions[i])
            continue;
        const int x = static_cast<int>((*positions[i])[0]), y = static_cast<int>((*positions[i])[1]);
        // The viewport can be shifted past the framebuffer, so an anchor inside the frustum may
        // still have no pixel to read.
        if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
            continue;
        GLfloat drawn = 1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &drawn);
        // A depth of 1 is the cleared background, which hides nothing. An anchor at distance 3.0
        // behind a surface at 2.9 counts as hidden for a margin of 0.05, but not for 0.2.
        behind[i] = drawn < 1.0f && eye((*positions[i])[2]) - eye(drawn) > margin;
    }
    fbo_->release();
    return behind;
}

} // namespace graphs

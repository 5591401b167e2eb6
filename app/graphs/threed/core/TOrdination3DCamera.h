// The view of the three-dimensional graph: two turning angles, the camera's
// pan and zoom along GL y and GL z, and the lift of the viewport.
#pragma once

namespace graphs {

struct TOrdination3DCamera {
    static constexpr int DefaultVerticalAngle = 340;
    static constexpr int DefaultHorizontalAngle = 45;
    static constexpr float DefaultPanOffset = -0.45f;
    static constexpr float DefaultZoomOffset = -2.95f;
    // Labels of ticks and axes are left out once the camera is this close.
    static constexpr float LabelZoomLimit = -2.9f;
    static constexpr int FieldOfView = 90;
    static constexpr float NearPlane = 1.0f;
    static constexpr float FarPlane = 5.0f;

    int VerticalAngle = DefaultVerticalAngle;     // turn about GL x, degrees
    int HorizontalAngle = DefaultHorizontalAngle; // then about GL y
    float PanOffset = DefaultPanOffset;
    float ZoomOffset = DefaultZoomOffset;
    int ViewportShift = 0; // pixels added to the viewport's lower edge

    bool LabelsInView() const { return ZoomOffset < LabelZoomLimit; }
    // The viewport's lower edge for a picture `height` pixels high: the
    // scene sits a seventh of the height up, so the floor's labels fit.
    int ViewportBottom(int height) const { return height / 7 + ViewportShift; }
};

} // namespace graphs

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Material.h"
#include "platform/Texture.h"
#include "platform/UIGraphic.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

// The styled box of the design documents: rounded corners or an ellipse, a solid or gradient
// fill, an outline, soft shadows, or a window onto a blurred snapshot. A box is a few quads whose
// vertices carry every shape parameter to the shared "UIBox" shader, so all boxes share one
// material and batch together. After changing a field, call SetVerticesDirty (and
// SetMaterialDirty after changing Ramp or BackdropTex).
//
// Vertex contract of one quad (Quad): position = centre +- quad half size; colour = col x tint;
// U0 = (position relative to the unshifted shape's centre, shape half size); U1 = corner radii;
// U2 = p2 (x: 0 fill, 1 outline, 2 box shadow, 3 other shadow, 4 backdrop; y, z: the kind's
// parameters; w: ellipse flag); U3 = gradient; U4 (tangent slot) = radial radii or shadow offset.
class DesignBox : public Platform::UIGraphic {
public:
    struct Shadow {
        // 0 for a document shadow of kind "box", 1 for any other kind.
        int Kind = 0;
        Platform::Vec4 Color{0, 0, 0, 1};
        // UI units, x right and y down as in the design.
        Platform::Vec2 Offset;
        // CSS blur radius; half of it is the standard deviation.
        float Blur = 0;
        float Spread = 0;
    };

    // Corner radii in the order of the design document: top-left, top-right, bottom-right,
    // bottom-left.
    Platform::Vec4 Radius{0, 0, 0, 0};
    bool Ellipse = false;
    bool HasFill = false;
    Platform::Vec4 Fill{1, 1, 1, 1};
    int GradType = 0;
    float GradAngle = 180;
    Platform::Vec4 GradEllipse{50, 50, 50, 50};
    std::shared_ptr<Platform::Texture> Ramp;
    float StrokeWidth = 0;
    Platform::Vec4 StrokeColor{0, 0, 0, 0};
    float StrokeOffset = 0;
    float Blur = 0;
    std::vector<Shadow> Shadows;
    bool Backdrop = false;
    std::shared_ptr<Platform::Texture> BackdropTex;
    bool BackdropFlip = false;

    static constexpr const char* ShaderName = "UIBox";

    // Boxes are pictures: they take no touches unless told to.
    DesignBox();

    // The material every box draws with; nullptr without the shader (the message in `error`).
    static const std::shared_ptr<Platform::Material>& SharedMaterial();
    static const std::string& MaterialError();
    // The 256 x 1 ramp of a gradient's stops (positions and colours, in order); equal stop lists
    // share one texture for the life of the process.
    static std::shared_ptr<Platform::Texture> RampFor(const std::vector<float>& stopsT,
                                                      const std::vector<Platform::Vec4>& stopsC);
    // The ramp's pixels (256 x RGBA8), as RampFor uploads them.
    static std::vector<uint8_t> RampPixels(const std::vector<float>& stopsT,
                                           const std::vector<Platform::Vec4>& stopsC);
    // Number of distinct ramps made so far.
    static size_t RampCount();

    // Appends one quad of the contract above.
    void Quad(Platform::UIVertexList& vh, Platform::Vec2 center, Platform::Vec2 quadHalf,
              Platform::Vec2 shapeHalf, Platform::Vec4 rad, Platform::Vec4 p2, Platform::Vec4 grad,
              Platform::Vec4 tan, Platform::Vec4 col, Platform::Vec2 localShift) const;

    std::shared_ptr<Platform::Texture> MainTexture() const override;
    Platform::UIGraphicSection Section(size_t index) const override;

protected:
    void OnPopulateMesh(Platform::UIVertexList& vh) override;

private:
    static std::map<std::string, std::shared_ptr<Platform::Texture>>& Ramps();
};

}  // namespace Ovalisk::UI

/*
 * Builds the mesh of a styled box and the gradient ramps it samples. OnPopulateMesh turns the
 * fields into quads through Quad, shadows first, then fill, then outline, so later ones lie on
 * top; a backdrop box draws its one picture quad instead. RampFor caches textures by the text
 * RampKey makes of the stops. MainTexture and Section supply the texture and the fallback material
 * the canvas draws with.
 */
#include "ui/DesignBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/Shader.h"
#include "platform/UICanvas.h"

namespace Ovalisk::UI {

using Platform::Material;
using Platform::Texture;
using Platform::UIVertex;
using Platform::UIVertexList;
using Platform::Vec2;
using Platform::Vec4;

namespace {

struct SharedState {
    std::shared_ptr<Material> Mat;
    std::string Error;
    bool Tried = false;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

Vec4 Mul(Vec4 a, Vec4 b) {
    return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W};
}

std::string RampKey(const std::vector<float>& t, const std::vector<Vec4>& c) {
    std::string key;
    char buf[96];
    for (size_t i = 0; i < t.size(); ++i) {
        Vec4 col = i < c.size() ? c[i] : Vec4{};
        std::snprintf(buf, sizeof buf, "%.6g:%.6g,%.6g,%.6g,%.6g;", t[i], col.X, col.Y, col.Z, col.W);
        key += buf;
    }
    return key;
}

}  // namespace

const std::shared_ptr<Material>& DesignBox::SharedMaterial() {
    SharedState& s = Shared();
    // The load is tried at most once per process: after a failure Mat stays null and Error keeps
    // the message for MaterialError.
    if (!s.Tried) {
        s.Tried = true;
        std::shared_ptr<Platform::Shader> shader = Platform::Shader::Load(ShaderName, s.Error);
        if (shader) s.Mat = std::make_shared<Material>(shader, ShaderName);
    }
    return s.Mat;
}

const std::string& DesignBox::MaterialError() {
    return Shared().Error;
}

std::map<std::string, std::shared_ptr<Texture>>& DesignBox::Ramps() {
    static std::map<std::string, std::shared_ptr<Texture>> ramps;
    return ramps;
}

size_t DesignBox::RampCount() {
    return Ramps().size();
}

std::vector<uint8_t> DesignBox::RampPixels(const std::vector<float>& stopsT,
                                           const std::vector<Vec4>& stopsC) {
    std::vector<uint8_t> pixels(256 * 4, 0);
    // Surplus entries of the longer list are ignored; with either list empty the ramp is all zero
    // bytes, transparent black.
    const size_t n = std::min(stopsT.size(), stopsC.size());
    if (n == 0) return pixels;
    auto put = [&](int i, Vec4 c) {
        const float v[4] = {c.X, c.Y, c.Z, c.W};
        for (int k = 0; k < 4; ++k) {
            // Stops at infinity mix into NaN, which no clamp turns into a channel: it reads as 0.
            const float channel = std::isnan(v[k]) ? 0.0f : std::clamp(v[k], 0.0f, 1.0f);
            pixels[static_cast<size_t>(i) * 4 + k] = static_cast<uint8_t>(std::nearbyint(channel * 255.0f));
        }
    };
    for (int i = 0; i < 256; ++i) {
        float x = static_cast<float>(i) / 255.0f;
        if (x >= stopsT[n - 1]) {
            put(i, stopsC[n - 1]);
            continue;
        }
        size_t k = 1;
        while (k < n && !(x <= stopsT[k])) ++k;
        // The search runs out when x lies short of a lone stop, or when the last position is NaN
        // and compares false with everything.
        if (k >= n) {
            put(i, stopsC[0]);
            continue;
        }
        // Between stops at 0.2 and 0.6, x = 0.4 gives u = 0.5, and x = 0.1 clamps to the first
        // colour. The floor avoids dividing by zero when two stops share a position.
        float u = std::clamp((x - stopsT[k - 1]) / std::max(stopsT[k] - stopsT[k - 1], 0.00001f), 0.0f, 1.0f);
        Vec4 a = stopsC[k - 1], b = stopsC[k];
        put(i, {a.X + (b.X - a.X) * u, a.Y + (b.Y - a.Y) * u, a.Z + (b.Z - a.Z) * u, a.W + (b.W - a.W) * u});
    }
    return pixels;
}

std::shared_ptr<Texture> DesignBox::RampFor(const std::vector<float>& stopsT,
                                            const std::vector<Vec4>& stopsC) {
    std::string key = RampKey(stopsT, stopsC);
    auto& ramps = Ramps();
    if (auto it = ramps.find(key); it != ramps.end()) return it->second;
    std::vector<uint8_t> pixels = RampPixels(stopsT, stopsC);
    std::shared_ptr<Texture> tex = Texture::FromPixels(256, 1, pixels);
    if (tex) ramps.emplace(std::move(key), tex);
    return tex;
}

DesignBox::DesignBox() {
    RaycastTarget = false;
}

std::shared_ptr<Texture> DesignBox::MainTexture() const {
    const std::shared_ptr<Texture>& tex = Backdrop ? BackdropTex : Ramp;
    return tex ? tex : Platform::UICanvas::WhiteTexture();
}

Platform::UIGraphicSection DesignBox::Section(size_t index) const {
    Platform::UIGraphicSection s = UIGraphic::Section(index);
    if (!s.Mat) s.Mat = SharedMaterial().get();
    return s;
}

void DesignBox::Quad(UIVertexList& vh, Vec2 center, Vec2 quadHalf, Vec2 shapeHalf, Vec4 rad, Vec4 p2,
                     Vec4 grad, Vec4 tan, Vec4 col, Vec2 localShift) const {
    const uint32_t first = static_cast<uint32_t>(vh.VertexCount());
    const uint32_t packed = PackColor(Mul(col, Color()));
    for (int i = 0; i < 4; ++i) {
        const float sx = (i % 2 == 0) ? -1.0f : 1.0f;
        const float sy = i < 2 ? -1.0f : 1.0f;
        UIVertex v;
        v.Position = {center.X + sx * quadHalf.X, center.Y + sy * quadHalf.Y, 0};
        v.Color = packed;
        // Subtracting the shift measures from the box's centre although the quad has moved: with a
        // shadow offset of (0, 8) the quad sits 8 lower, localShift is (0, 8), and the quad's
        // middle reads y = -8.
        v.U0 = {sx * quadHalf.X - localShift.X, sy * quadHalf.Y - localShift.Y, shapeHalf.X, shapeHalf.Y};
        v.U1 = rad;
        v.U2 = p2;
        v.U3 = grad;
        v.U4 = tan;
        vh.AddVert(v);
    }
    vh.AddTriangle(first, first + 2, first + 1);
    vh.AddTriangle(first + 1, first + 2, first + 3);
}

void DesignBox::OnPopulateMesh(UIVertexList& vh) {
    const Platform::RectF r = PixelAdjustedRect();
    const float hw = r.Width / 2, hh = r.Height / 2;
    const Vec2 c{r.X + hw, r.Y + hh};
    // No corner may exceed half the shorter side: on a 200 x 40 box a radius of 999 becomes 20.
    const float limit = std::min(hw, hh);
    const Vec4 rad{std::min(Radius.X, limit), std::min(Radius.Y, limit), std::min(Radius.Z, limit),
                   std::min(Radius.W, limit)};
    const float e = Ellipse ? 1.0f : 0.0f;
    const Vec2 half{hw, hh};
    const Vec4 zero{};

    if (Backdrop) {
        // Until a picture arrives the box draws nothing, not even its fill.
        if (!BackdropTex) return;
        Quad(vh, c, {hw + 2, hh + 2}, half, rad, {4, BackdropFlip ? 1.0f : 0.0f, 0, e}, zero, zero,
             {1, 1, 1, 1}, {0, 0});
        return;
    }
    for (const Shadow& s : Shadows) {
        const float sigma = std::max(s.Blur * 0.5f, 0.01f);
        // The quad must reach past the blur's tail: Blur 20 and Spread 4 give sigma 10 and a
        // margin of 4 + 32 + 2 = 38.
        const float m = std::fabs(s.Spread) + 3.2f * sigma + 2;
        Quad(vh, {c.X + s.Offset.X, c.Y - s.Offset.Y}, {hw + m, hh + m}, half, rad,
             {s.Kind != 0 ? 3.0f : 2.0f, sigma, s.Spread, e}, zero, {0, 0, s.Offset.X, -s.Offset.Y}, s.Color,
             {-s.Offset.X, s.Offset.Y});
    }
    if (HasFill) {
        const float s = Blur * 0.5f;
        const float m = 3.2f * s + 2;
        Vec4 grad = zero, tan = zero;
        if (GradType == 2) {
            // Percentages count from the top-left corner, results from the centre with y up: on a
            // 200 x 100 box, 50 and 0 become (0, 50).
            grad = {2, r.Width * GradEllipse.X / 100 - hw, hh - r.Height * GradEllipse.Y / 100, 0};
            tan = {r.Width * GradEllipse.Z / 100, r.Height * GradEllipse.W / 100, 0, 0};
        } else if (GradType == 1) {
            const float a = GradAngle * std::numbers::pi_v<float> / 180.0f;
            const float sa = std::sin(a), ca = std::cos(a);
            // The last value is the box's extent along the gradient: on a 200 x 100 box it is 200
            // at 90 degrees and 100 at 180.
            grad = {1, sa, ca, std::fabs(r.Width * sa) + std::fabs(r.Height * ca)};
        }
        Quad(vh, c, {hw + m, hh + m}, half, rad, {0, s, 0, e}, grad, tan, Fill, {0, 0});
    }
    if (StrokeWidth > 0) {
        const float h = StrokeWidth * 0.5f;
        const float d = h + StrokeOffset;
        // StrokeWidth 4 with StrokeOffset 0 gives h = 2, d = 2 and a margin of 6. A strongly
        // negative offset puts the outline inside the box, so the margin stops at 2.
        const float m = std::max(h + d, 0.0f) + 2;
        Quad(vh, c, {hw + m, hh + m}, half, rad, {1, d, h, e}, zero, zero, StrokeColor, {0, 0});
    }
}

}  // namespace Ovalisk::UI

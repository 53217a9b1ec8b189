/*
 * Merges the sections of UI graphics into batches and draws them in the order they were added. A
 * frame goes through Begin, then Add for each section, then Upload, then Draw; the uploaded
 * batches can be drawn again until the next Begin. Only the first _used batches are current, and
 * the ones behind them wait with their storage for reuse. Vertices are stored in canvas space, so
 * one projection serves all batches.
 */
#include "platform/UIBatcher.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace Ovalisk::Platform {

namespace {

// Held as a static string so that the uniform lookups in Draw do not build one for each batch.
const std::string& MainTextureName() {
    static const std::string name = UIGraphic::MainTextureUniform;
    return name;
}

const std::string& ViewportName() {
    static const std::string name = "uViewport";
    return name;
}

constexpr GLint MainTextureUnit = 7;

}  // namespace

void UIBatcher::Begin() {
    for (size_t i = 0; i < _used; ++i) _batches[i]->Vertices.Clear();
    _used = 0;
    _broken = false;
}

void UIBatcher::Add(const UIGraphic& graphic, const UIGraphicSection& section, const Mat4& toCanvas,
                    float alpha, int clipIndex) {
    // A section without a material is dropped, so a caller that wants a fallback must put it in
    // first.
    if (!section.Vertices || section.Vertices->VertexCount() == 0 || !section.Mat) return;
    // Only the latest batch may grow: joining an earlier one would draw this section beneath
    // whatever was added in between.
    Batch* batch = _used > 0 ? _batches[_used - 1].get() : nullptr;
    if (!batch || _broken || batch->Mat != section.Mat || batch->Tex != section.MainTexture ||
        batch->ClipIndex != clipIndex) {
        if (_used == _batches.size()) _batches.push_back(std::make_unique<Batch>());
        batch = _batches[_used++].get();
        batch->Mat = section.Mat;
        batch->Tex = section.MainTexture;
        batch->ClipIndex = clipIndex;
        batch->Vertices.Clear();
        _broken = false;
    }
    const UIVertexList& src = *section.Vertices;
    // The section's indices count from its own first vertex. With 8 vertices already in the batch,
    // its triangle 0, 1, 2 becomes 8, 9, 10.
    uint32_t base = static_cast<uint32_t>(batch->Vertices.VertexCount());
    for (size_t i = 0; i < src.VertexCount(); ++i) {
        UIVertex v = src.Vertex(i);
        v.Position = toCanvas.TransformPoint(v.Position);
        // The graphic itself applies the fade, since it may keep colours in the extra channels as
        // well as in Color.
        if (alpha < 1.0f) {
            std::array<Vec4, 5> channels{v.U0, v.U1, v.U2, v.U3, v.U4};
            graphic.FadeVertex(alpha, v.Color, channels);
            v.U0 = channels[0], v.U1 = channels[1], v.U2 = channels[2], v.U3 = channels[3],
            v.U4 = channels[4];
        }
        batch->Vertices.AddVert(v);
    }
    const std::vector<uint32_t>& idx = src.Indices();
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        batch->Vertices.AddTriangle(base + idx[k], base + idx[k + 1], base + idx[k + 2]);
    }
}

bool UIBatcher::Upload(std::string& error) {
    for (size_t i = 0; i < _used; ++i) {
        Batch& b = *_batches[i];
        if (!b.Gpu) b.Gpu = std::make_unique<Mesh>();
        if (!b.Gpu->Upload(b.Vertices.Streams(), b.Vertices.Indices(), error)) return false;
    }
    return true;
}

void UIBatcher::Draw(const Mat4& viewProj, const std::vector<RectF>& clips, Vec2 canvasSize,
                     const int viewport[4], size_t first, size_t last) const {
    const float sx = static_cast<float>(viewport[2]) / std::max(canvasSize.X, 1.0f);
    const float sy = static_cast<float>(viewport[3]) / std::max(canvasSize.Y, 1.0f);
    for (size_t i = first; i < std::min(last, _used); ++i) {
        const Batch& b = *_batches[i];
        if (!b.Gpu || b.Gpu->IndexCount() == 0) continue;
        if (b.ClipIndex >= 0) {
            const RectF& c = clips[static_cast<size_t>(b.ClipIndex)];
            if (c.Width <= 0 || c.Height <= 0) continue;
            // Rounds outwards so that partly covered pixels stay visible. At 1.5 pixels per unit,
            // a clip from 3 to 6 spans 4.5 to 9 and gives a scissor from 4 to 9.
            GLint x0 = viewport[0] + static_cast<GLint>(std::floor(c.X * sx));
            GLint y0 = viewport[1] + static_cast<GLint>(std::floor(c.Y * sy));
            GLint x1 = viewport[0] + static_cast<GLint>(std::ceil((c.X + c.Width) * sx));
            GLint y1 = viewport[1] + static_cast<GLint>(std::ceil((c.Y + c.Height) * sy));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Must come before the uniforms below, which GL sets on the program in use.
        b.Mat->Bind(viewProj);
        const Shader& shader = *b.Mat->GetShader();
        GLint viewportAt = shader.UniformLocation(ViewportName());
        if (viewportAt >= 0) {
            glUniform2f(viewportAt, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
        }
        GLint texAt = shader.UniformLocation(MainTextureName());
        // The section's texture takes the place of the one the material bound. Unit 0 is made
        // active again so that later binds do not land on this unit.
        if (b.Tex && texAt >= 0) {
            glActiveTexture(GL_TEXTURE0 + MainTextureUnit);
            glBindTexture(GL_TEXTURE_2D, b.Tex->Id());
            glUniform1i(texAt, MainTextureUnit);
            glActiveTexture(GL_TEXTURE0);
        }
        b.Gpu->Draw();
    }
    glDisable(GL_SCISSOR_TEST);
}

RectF UIBatcher::Bounds(size_t first, size_t last) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = first; i < std::min(last, _used); ++i) {
        const UIVertexList& list = _batches[i]->Vertices;
        for (size_t k = 0; k < list.VertexCount(); ++k) {
            Vec3 p = list.Vertex(k).Position;
            x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y);
            x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
        }
    }
    // The starting values cross over, and they stay so only when no vertex was seen.
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Ovalisk::Platform

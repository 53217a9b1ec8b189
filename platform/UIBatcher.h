#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Mat4.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "platform/UIGraphic.h"
#include "platform/UIRect.h"

namespace Ovalisk::Platform {

// Gathers the canvas's graphics, placed and faded, into as few meshes as the drawing order
// allows: consecutive sections with the same material, main texture and clip share one mesh.
// Batches and their GPU meshes are kept and refilled, so a warm canvas allocates nothing. Break
// closes the current batch, so that a run of graphics can be drawn on its own (into a cached layer
// of the canvas, or directly between two layers).
class UIBatcher {
public:
    struct Batch {
        Material* Mat = nullptr;
        Texture* Tex = nullptr;
        int ClipIndex = -1;
        UIVertexList Vertices;
        std::unique_ptr<Mesh> Gpu;
    };

    void Begin();
    // The next section starts a batch of its own.
    void Break() { _broken = true; }
    void Add(const UIGraphic& graphic, const UIGraphicSection& section, const Mat4& toCanvas, float alpha,
             int clipIndex);
    // Sends every batch to the GPU; false and a message when a mesh refuses its data.
    bool Upload(std::string& error);
    // Draws the batches with `viewProj`; clips are canvas rectangles mapped onto the viewport
    // (x, y, width, height in pixels) of a canvas `canvasSize` units large.
    void Draw(const Mat4& viewProj, const std::vector<RectF>& clips, Vec2 canvasSize,
              const int viewport[4]) const {
        Draw(viewProj, clips, canvasSize, viewport, 0, _used);
    }
    // The same for the batches first..last-1 only.
    void Draw(const Mat4& viewProj, const std::vector<RectF>& clips, Vec2 canvasSize, const int viewport[4],
              size_t first, size_t last) const;
    // The box around the vertices of batches first..last-1 (canvas units); empty when they have none.
    RectF Bounds(size_t first, size_t last) const;

    size_t Count() const { return _used; }
    const Batch& At(size_t index) const { return *_batches[index]; }

private:
    std::vector<std::unique_ptr<Batch>> _batches;
    size_t _used = 0;
    bool _broken = false;
};

}  // namespace Ovalisk::Platform

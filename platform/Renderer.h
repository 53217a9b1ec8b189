#pragma once

#include <memory>
#include <vector>

#include "platform/Camera.h"
#include "platform/Mat4.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace Ovalisk::Platform {

// A draw queue: meshes submitted during a frame are drawn at Flush in ascending sorting order,
// in submission order among equal orders. The mesh and material must stay alive until Flush.
class Renderer {
public:
    Renderer();
    ~Renderer();

    struct DrawItem {
        const Mesh* MeshPtr;
        const Material* MaterialPtr;
        Mat4 Model;
        int SortingOrder;
        size_t Submitted = 0;
    };

    void Submit(const Mesh& mesh, const Material& material, const Mat4& model, int sortingOrder);
    // Draws the queue with the camera (uViewProj = camera view-projection * model) into whatever
    // framebuffer is bound, then empties the queue.
    void Flush(const Camera& camera);
    void Flush(const Mat4& viewProjection);
    size_t Queued() const { return _queue.size(); }

    // Clears the bound framebuffer's colour.
    static void Clear(Vec4 color);
    // Draws one quad over the whole bound framebuffer: aPos is in clip space (-1..1), aU0.xy the
    // texture coordinate (0, 0) at the bottom-left, uViewProj the identity. For full-screen
    // passes such as bloom, vignette and blur.
    void DrawFullScreen(const Material& material);

private:
    std::vector<DrawItem> _queue;
    std::unique_ptr<Mesh> _quad;
};

}  // namespace Ovalisk::Platform

/*
 * Collects draw items as pointers with a matrix and an order, then sorts and issues them together.
 * Submit only appends to the queue; both Flush overloads end in the matrix one, which draws the
 * queue and empties it. DrawFullScreen bypasses the queue and draws at once, with a quad it keeps
 * between calls.
 */
#include "platform/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Ovalisk::Platform {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::Submit(const Mesh& mesh, const Material& material, const Mat4& model, int sortingOrder) {
    _queue.push_back({&mesh, &material, model, sortingOrder});
}

void Renderer::Flush(const Camera& camera) {
    Flush(camera.ViewProjection());
}

void Renderer::Flush(const Mat4& viewProjection) {
    // Submission order breaks ties; std::sort on the pair keeps the order stable without the
    // temporary buffer std::stable_sort allocates on every flush.
    for (size_t i = 0; i < _queue.size(); ++i) _queue[i].Submitted = i;
    // Items submitted with orders 5, 0, 5 are drawn as the second, the first, then the third.
    std::sort(_queue.begin(), _queue.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.SortingOrder != b.SortingOrder ? a.SortingOrder < b.SortingOrder : a.Submitted < b.Submitted;
    });
    for (const DrawItem& item : _queue) {
        item.MaterialPtr->Bind(viewProjection * item.Model);
        item.MeshPtr->Draw();
    }
    _queue.clear();
}

void Renderer::Clear(Vec4 color) {
    glClearColor(color.X, color.Y, color.Z, color.W);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::DrawFullScreen(const Material& material) {
    // Built on the first call and reused. The two triangles share the diagonal from bottom-left to
    // top-right.
    if (!_quad) {
        _quad = std::make_unique<Mesh>();
        const Vec3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const Vec4 uv[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}};
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        MeshStreams streams;
        streams.Positions = corners;
        streams.Channels[0] = uv;
        std::string error;
        _quad->Upload(streams, indices, error);
    }
    material.Bind(Mat4::Identity());
    _quad->Draw();
}

}  // namespace Ovalisk::Platform

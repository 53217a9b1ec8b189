#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/Vector.h"

namespace Ovalisk::Platform {

// The fixed attribute locations every shader of the game declares.
enum class Attribute : GLuint { Pos = 0, Color = 1, U0 = 2, U1 = 3, U2 = 4, U3 = 5, U4 = 6 };
constexpr int ChannelCount = 5;

// One frame's vertex data as separate streams of equal length. Colours are RGBA8 packed into a
// 32-bit integer with r in the lowest byte. An empty colour stream draws white; an empty channel
// stream reads as (0, 0, 0, 0) in the shader.
struct MeshStreams {
    std::span<const Vec3> Positions;
    std::span<const uint32_t> Colors;
    std::array<std::span<const Vec4>, ChannelCount> Channels;
};

// A GPU triangle mesh in the game's vertex layout (aPos vec3, aColor RGBA8 normalised, aU0..aU4
// vec4) with 32-bit indices. Meant to be refilled every frame: an upload that fits the buffers'
// capacity reuses them, a larger one grows them.
class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Refuses (false, error set, previous contents kept) when a non-empty stream's length differs
    // from the positions', when the index count is not a multiple of three, or when an index
    // points past the last vertex.
    bool Upload(const MeshStreams& streams, std::span<const uint32_t> indices, std::string& error);
    void Clear();
    // Issues the draw with whatever program and state is bound.
    void Draw() const;

    size_t VertexCount() const { return _vertexCount; }
    size_t IndexCount() const { return _indexCount; }
    size_t VertexCapacity() const { return _vertexCapacity; }
    size_t IndexCapacity() const { return _indexCapacity; }

private:
    void Reserve(size_t vertices, size_t indices);
    void PointAttributes();

    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    size_t _vertexCount = 0, _indexCount = 0;
    size_t _vertexCapacity = 0, _indexCapacity = 0;
    bool _hasColors = false;
    std::array<bool, ChannelCount> _hasChannel{};
};

}  // namespace Ovalisk::Platform

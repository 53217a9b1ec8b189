#pragma once

#include <cstdint>
#include <vector>

#include "platform/Mesh.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {

// One vertex of a UI graphic: position in UI units, RGBA8 colour (r lowest byte) and five shape
// channels. U0..U3 are the UI texture channels; U4 is the tangent slot, where UI graphics pass their
// fifth vector (a vector mesh's third gradient vector, a styled box's radial radii or shadow offset).
struct UIVertex {
    Vec3 Position;
    uint32_t Color = 0xFFFFFFFFu;
    Vec4 U0, U1, U2, U3, U4;
};

// The vertex list a UI graphic fills when its mesh is rebuilt: vertices plus triangles of three
// indices. Stored as parallel streams so that it uploads to a GPU mesh without repacking.
class UIVertexList {
public:
    void Clear() {
        _pos.clear();
        _col.clear();
        for (auto& ch : _ch) ch.clear();
        _idx.clear();
    }

    void Reserve(size_t vertices, size_t indices) {
        _pos.reserve(vertices);
        _col.reserve(vertices);
        for (auto& ch : _ch) ch.reserve(vertices);
        _idx.reserve(indices);
    }

    void AddVert(const UIVertex& v) {
        _pos.push_back(v.Position);
        _col.push_back(v.Color);
        _ch[0].push_back(v.U0);
        _ch[1].push_back(v.U1);
        _ch[2].push_back(v.U2);
        _ch[3].push_back(v.U3);
        _ch[4].push_back(v.U4);
    }

    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        _idx.push_back(a);
        _idx.push_back(b);
        _idx.push_back(c);
    }

    size_t VertexCount() const { return _pos.size(); }
    size_t IndexCount() const { return _idx.size(); }

    UIVertex Vertex(size_t i) const {
        return {_pos[i], _col[i], _ch[0][i], _ch[1][i], _ch[2][i], _ch[3][i], _ch[4][i]};
    }
    const std::vector<uint32_t>& Indices() const { return _idx; }

    // The list as GPU streams (channel 4 = U4, the tangent slot).
    MeshStreams Streams() const { return {_pos, _col, {_ch[0], _ch[1], _ch[2], _ch[3], _ch[4]}}; }

private:
    std::vector<Vec3> _pos;
    std::vector<uint32_t> _col;
    std::vector<Vec4> _ch[ChannelCount];
    std::vector<uint32_t> _idx;
};

}  // namespace Ovalisk::Platform

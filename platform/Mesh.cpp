/*
 * Fills one vertex buffer and one index buffer with triangle data and draws them through a vertex
 * array. An upload is checked in full before anything changes; then room is reserved, the
 * attribute layout is described and the streams are copied in. Attribute offsets depend on the
 * vertex capacity, not the vertex count, so the pointers must be set again whenever the capacity
 * grows. A draw uses the counts and stream flags left by the last successful upload. A GL context
 * must be current throughout, for construction and destruction too.
 */
#include "platform/Mesh.h"

#include <algorithm>

namespace Ovalisk::Platform {

namespace {

// The vertex buffer holds the streams one after another (positions, colours, then the five
// channels), each sized for the capacity, so every stream is copied in with one call.
constexpr size_t PositionBytes = sizeof(Vec3);
constexpr size_t ColorBytes = sizeof(uint32_t);
constexpr size_t ChannelBytes = sizeof(Vec4);
// With tightly packed float vectors this is 12 + 4 + 5 * 16 = 96 bytes a vertex.
constexpr size_t VertexBytes = PositionBytes + ColorBytes + ChannelCount * ChannelBytes;

size_t ColorOffset(size_t capacity) {
    return PositionBytes * capacity;
}
// Channel k starts after all positions, all colours and k whole channels. With a capacity of 100
// and elements of 12, 4 and 16 bytes, channel 2 starts at 1600 + 3200 = 4800.
size_t ChannelOffset(size_t capacity, int k) {
    return (PositionBytes + ColorBytes) * capacity + ChannelBytes * capacity * k;
}

// glVertexAttribPointer takes a byte offset into the bound buffer in the form of a pointer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

GLuint Location(Attribute a) {
    return static_cast<GLuint>(a);
}
// Relies on U0 to U4 having consecutive locations: k = 3 gives 2 + 3 = 5, the location of U3.
GLuint ChannelLocation(int k) {
    return Location(Attribute::U0) + k;
}

}  // namespace

Mesh::Mesh() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
}

Mesh::~Mesh() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
}

bool Mesh::Upload(const MeshStreams& streams, std::span<const uint32_t> indices, std::string& error) {
    size_t n = streams.Positions.size();
    if (!streams.Colors.empty() && streams.Colors.size() != n) {
        error = "mesh colour stream has " + std::to_string(streams.Colors.size()) + " entries for " +
                std::to_string(n) + " vertices";
        return false;
    }
    for (int k = 0; k < ChannelCount; ++k) {
        size_t m = streams.Channels[k].size();
        if (m != 0 && m != n) {
            error = "mesh channel u" + std::to_string(k) + " has " + std::to_string(m) + " entries for " +
                    std::to_string(n) + " vertices";
            return false;
        }
    }
    if (indices.size() % 3 != 0) {
        error = "mesh index count " + std::to_string(indices.size()) + " is not a multiple of 3";
        return false;
    }
    // For an empty range max_element returns the end, which must not be read. Checking the largest
    // index covers them all; with n = 0 even index 0 is refused.
    if (!indices.empty()) {
        uint32_t highest = *std::max_element(indices.begin(), indices.end());
        if (highest >= n) {
            error = "mesh index " + std::to_string(highest) + " past the last of " + std::to_string(n) +
                    " vertices";
            return false;
        }
    }

    // Has to come before the copies, because the offsets below use the capacity it may raise. The
    // two flag updates must likewise come before PointAttributes, which reads them.
    Reserve(n, indices.size());
    _hasColors = !streams.Colors.empty();
    for (int k = 0; k < ChannelCount; ++k) _hasChannel[k] = !streams.Channels[k].empty();
    glBindVertexArray(_vao);
    PointAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (n > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, n * PositionBytes, streams.Positions.data());
        if (_hasColors) {
            glBufferSubData(GL_ARRAY_BUFFER, ColorOffset(_vertexCapacity), n * ColorBytes,
                            streams.Colors.data());
        }
        for (int k = 0; k < ChannelCount; ++k) {
            if (!_hasChannel[k]) continue;
            glBufferSubData(GL_ARRAY_BUFFER, ChannelOffset(_vertexCapacity, k), n * ChannelBytes,
                            streams.Channels[k].data());
        }
    }
    // No bind is needed here: the vertex array bound above still carries the _ibo that Reserve
    // attached.
    if (!indices.empty()) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indices.size() * sizeof(uint32_t), indices.data());
    }
    // Keeps a later element buffer bind elsewhere from changing this vertex array.
    glBindVertexArray(0);
    _vertexCount = n;
    _indexCount = indices.size();
    return true;
}

// Only the counts drop to zero, so Draw returns early while the buffers keep their capacity for
// the next upload.
void Mesh::Clear() {
    _vertexCount = 0;
    _indexCount = 0;
}

void Mesh::Reserve(size_t vertices, size_t indices) {
    glBindVertexArray(_vao);
    // Growth at least doubles: from a capacity of 100, a request for 101 gives 200 and one for 500
    // gives 500. The new storage starts without the old contents, so Upload has to write its
    // streams after this call.
    if (vertices > _vertexCapacity) {
        _vertexCapacity = std::max(vertices, _vertexCapacity * 2);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, _vertexCapacity * VertexBytes, nullptr, GL_DYNAMIC_DRAW);
    }
    if (indices > _indexCapacity) {
        _indexCapacity = std::max(indices, _indexCapacity * 2);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, _indexCapacity * sizeof(uint32_t), nullptr, GL_DYNAMIC_DRAW);
    }
    // The element buffer binding is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
}

// Needs _vao bound, since the enables and pointers are recorded in it. Each pointer also captures
// the buffer bound to GL_ARRAY_BUFFER at that moment, hence the bind first.
void Mesh::PointAttributes() {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(Location(Attribute::Pos));
    glVertexAttribPointer(Location(Attribute::Pos), 3, GL_FLOAT, GL_FALSE, PositionBytes, Offset(0));
    if (_hasColors) {
        glEnableVertexAttribArray(Location(Attribute::Color));
        glVertexAttribPointer(Location(Attribute::Color), 4, GL_UNSIGNED_BYTE, GL_TRUE, ColorBytes,
                              Offset(ColorOffset(_vertexCapacity)));
    } else {
        // An earlier upload may have enabled the array. Left on, it would feed old buffer contents
        // to the shader instead of the constant that Draw sets.
        glDisableVertexAttribArray(Location(Attribute::Color));
    }
    for (int k = 0; k < ChannelCount; ++k) {
        if (_hasChannel[k]) {
            glEnableVertexAttribArray(ChannelLocation(k));
            glVertexAttribPointer(ChannelLocation(k), 4, GL_FLOAT, GL_FALSE, ChannelBytes,
                                  Offset(ChannelOffset(_vertexCapacity, k)));
        } else {
            glDisableVertexAttribArray(ChannelLocation(k));
        }
    }
}

void Mesh::Draw() const {
    // Covers a mesh never filled, a cleared one and an upload without indices; vertices alone draw
    // nothing.
    if (_indexCount == 0) return;
    // Streams that were not given read these constants (generic attribute values are context
    // state, so they are set at every draw).
    if (!_hasColors) glVertexAttrib4f(Location(Attribute::Color), 1, 1, 1, 1);
    for (int k = 0; k < ChannelCount; ++k) {
        if (!_hasChannel[k]) glVertexAttrib4f(ChannelLocation(k), 0, 0, 0, 0);
    }
    glBindVertexArray(_vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace Ovalisk::Platform

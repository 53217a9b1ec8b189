#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Ovalisk::Platform {

// R11G11B10F: unsigned floats packed in 4 bytes, for high-dynamic-range targets without alpha.
enum class TextureFormat { RGBA8, RGBA16F, R8, R11G11B10F };
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

struct TextureOptions {
    TextureFilter Filter = TextureFilter::Linear;
    TextureWrap Wrap = TextureWrap::Clamp;
};

// A 2D GPU texture. Pixel rows are given top row first, as images are stored, so v = 0 samples an
// image's top row; a render target's texture has v = 0 at its bottom, as GL draws it.
class Texture {
public:
    // An uninitialised texture (render targets, glyph atlases). nullptr for a size below 1.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format,
                                           TextureOptions options = {});
    // RGBA8 pixels, width * height * 4 bytes. nullptr when the size and the data disagree.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                               TextureOptions options = {});
    // A PNG found through the resources ("Cells/CellAtlas" -> resources/Cells/CellAtlas.png).
    static std::shared_ptr<Texture> Load(const std::string& resourcePath, std::string& error,
                                         TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces a rectangle of texels; pixels hold w * h texels of this texture's format (RGBA8 or R8).
    // False when the rectangle leaves the texture or the data is too short.
    bool Update(int x, int y, int w, int h, std::span<const uint8_t> pixels);
    // Reallocates the storage with a new size; contents are undefined afterwards.
    void Resize(int width, int height);
    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);

    GLuint Id() const { return _id; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }

private:
    Texture(GLuint id, int width, int height, TextureFormat format)
        : _id(id), _width(width), _height(height), _format(format) {}
    void Allocate(const void* pixels);

    GLuint _id;
    int _width, _height;
    TextureFormat _format;
};

}  // namespace Ovalisk::Platform

/*
 * Creates, fills and resizes 2D textures in OpenGL ES. Loading decodes a PNG and passes its pixels
 * to FromPixels, which creates empty storage through Create and then fills it with Update.
 * Describe keeps the GL format triple and the texel size of each format together, so allocation
 * and updates agree. The calls need a current GL context, and most leave this texture bound on the
 * active unit.
 */
#include "platform/Texture.h"

#include <stb_image.h>

#include <optional>
#include <vector>

#include "platform/Resources.h"

namespace Ovalisk::Platform {

namespace {

struct GlFormat {
    GLint Internal;
    GLenum Format;
    GLenum Type;
    int BytesPerTexel;
};

GlFormat Describe(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA16F:
            return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8};
        case TextureFormat::R8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1};
        case TextureFormat::R11G11B10F:
            return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, 4};
        case TextureFormat::RGBA8:
            break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

GLint FilterOf(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}
GLint WrapOf(TextureWrap wrap) {
    return wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format,
                                         TextureOptions options) {
    if (width < 1 || height < 1) return nullptr;
    GLuint id = 0;
    glGenTextures(1, &id);
    // The constructor is private, which rules out make_shared. From here on the pointer owns the
    // GL name and the destructor deletes it.
    std::shared_ptr<Texture> texture(new Texture(id, width, height, format));
    texture->Allocate(nullptr);
    texture->SetFilter(options.Filter);
    texture->SetWrap(options.Wrap);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba,
                                             TextureOptions options) {
    // The size must match exactly here, while Update also accepts a span longer than it needs.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) return nullptr;
    std::shared_ptr<Texture> texture = Create(width, height, TextureFormat::RGBA8, options);
    texture->Update(0, 0, width, height, rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& resourcePath, std::string& error,
                                       TextureOptions options) {
    std::optional<std::vector<uint8_t>> bytes = Resources::ReadBytes(resourcePath, ".png", error);
    if (!bytes) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the image holds, so the pixels fit RGBA8
    // and the count w * h * 4.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = "image \"" + resourcePath + ".png\" cannot be decoded: " + stbi_failure_reason();
        return nullptr;
    }
    std::shared_ptr<Texture> texture =
        FromPixels(w, h, std::span<const uint8_t>(pixels, static_cast<size_t>(w) * h * 4), options);
    // GL has copied the pixels by the time FromPixels returns, so the decoder's buffer can go.
    stbi_image_free(pixels);
    return texture;
}

Texture::~Texture() {
    glDeleteTextures(1, &_id);
}

void Texture::Allocate(const void* pixels) {
    GlFormat f = Describe(_format);
    glBindTexture(GL_TEXTURE_2D, _id);
    // GL expects rows to start at multiples of 4 bytes by default. An R8 row 3 texels wide takes 3
    // bytes, so without this the following rows would be read from the wrong place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f.Internal, _width, _height, 0, f.Format, f.Type, pixels);
}

bool Texture::Update(int x, int y, int w, int h, std::span<const uint8_t> pixels) {
    if (_format == TextureFormat::RGBA16F || _format == TextureFormat::R11G11B10F) return false;
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > _width || y + h > _height) return false;
    GlFormat f = Describe(_format);
    if (pixels.size() < static_cast<size_t>(w) * h * f.BytesPerTexel) return false;
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, f.Format, f.Type, pixels.data());
    return true;
}

void Texture::Resize(int width, int height) {
    // An unchanged size returns early and so keeps the contents.
    if (width < 1 || height < 1 || (width == _width && height == _height)) return;
    _width = width;
    _height = height;
    // The GL name stays the same, so the filter and wrap set on it still hold.
    Allocate(nullptr);
}

void Texture::SetFilter(TextureFilter filter) {
    glBindTexture(GL_TEXTURE_2D, _id);
    // Only level 0 is ever allocated. GL's default minifying filter reads mipmaps, so a texture
    // without this setting would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(filter));
}

void Texture::SetWrap(TextureWrap wrap) {
    glBindTexture(GL_TEXTURE_2D, _id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(wrap));
}

}  // namespace Ovalisk::Platform

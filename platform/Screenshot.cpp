/*
 * Copies pixels from the bound framebuffer into top-row-first images and moves such images to and
 * from PNG files. The overloads without arguments derive a rectangle from the viewport and call
 * the full ones, which convert y to GL's bottom-up rows, read, then flip the result. ReadFloat
 * falls back to the byte read when the colour buffer does not hold floats.
 */
#include "platform/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace Ovalisk::Platform {

namespace {

struct Viewport {
    GLint X, Y, W, H;
};

Viewport CurrentViewport() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}

// GL counts rows from the bottom; images are stored top row first.
template <typename T>
void FlipRows(std::vector<T>& data, int width, int height) {
    size_t row = static_cast<size_t>(width) * 4;
    // Stops halfway, or the rows would be swapped back. With height 5, rows 0 and 4 and rows 1 and
    // 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(data.begin() + y * row, data.begin() + (y + 1) * row,
                         data.begin() + (height - 1 - y) * row);
    }
}

// Whether the bound framebuffer's colour holds floats; byte buffers refuse float reads.
bool HoldsFloats() {
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    // If the query fails, this initial value remains and the caller takes the byte path.
    GLint type = GL_UNSIGNED_NORMALIZED;
    // The window's framebuffer, number 0, names its colour buffer GL_BACK; GL_COLOR_ATTACHMENT0 is
    // valid only for framebuffer objects.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, fbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    return type == GL_FLOAT;
}

}  // namespace

Image Screenshot::ReadRgba8(int x, int y, int w, int h, int framebufferHeight) {
    Image image;
    // An empty rectangle gives an image of size 0, which WritePng refuses.
    if (w < 1 || h < 1) return image;
    image.Width = w;
    image.Height = h;
    image.Rgba.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL wants the bottom edge counted from below: in a framebuffer 100 high, y = 10 with h = 20
    // starts at row 70.
    glReadPixels(x, framebufferHeight - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.Rgba.data());
    FlipRows(image.Rgba, w, h);
    return image;
}

Image Screenshot::ReadRgba8() {
    Viewport v = CurrentViewport();
    // The viewport's far edges stand for the framebuffer's size, so a viewport at (0, 0) of 800 x
    // 600 reads 800 x 600.
    return ReadRgba8(0, 0, v.X + v.W, v.Y + v.H, v.Y + v.H);
}

FloatImage Screenshot::ReadFloat(int x, int y, int w, int h, int framebufferHeight) {
    FloatImage image;
    if (w < 1 || h < 1) return image;
    image.Width = w;
    image.Height = h;
    if (!HoldsFloats()) {
        Image bytes = ReadRgba8(x, y, w, h, framebufferHeight);
        image.Rgba.assign(bytes.Rgba.begin(), bytes.Rgba.end());
        // Byte 255 becomes 1.0 and byte 51 becomes 0.2, so both paths give the same scale.
        for (float& v : image.Rgba) v /= 255.0f;
        return image;
    }
    image.Rgba.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, framebufferHeight - y - h, w, h, GL_RGBA, GL_FLOAT, image.Rgba.data());
    FlipRows(image.Rgba, w, h);
    return image;
}

FloatImage Screenshot::ReadFloat() {
    Viewport v = CurrentViewport();
    return ReadFloat(0, 0, v.X + v.W, v.Y + v.H, v.Y + v.H);
}

bool Screenshot::WritePng(const std::filesystem::path& file, const Image& image, std::string& error) {
    // The writer gets only a pointer and the dimensions, so a short buffer must be stopped here or
    // it would be read past its end.
    if (image.Width < 1 || image.Height < 1 ||
        image.Rgba.size() != static_cast<size_t>(image.Width) * image.Height * 4) {
        error = "cannot write " + file.string() + ": the image is empty or its pixel data is short";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), image.Width, image.Height, 4, image.Rgba.data(),
                        image.Width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool Screenshot::Capture(const std::filesystem::path& file, std::string& error) {
    return WritePng(file, ReadRgba8(), error);
}

std::optional<Image> Screenshot::ReadPng(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand each pixel to RGBA; channels receives the file's own
    // count and does not affect the buffer size.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error = "cannot read " + file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Image image;
    image.Width = w;
    image.Height = h;
    // The pixels are copied because the buffer belongs to stb_image and is freed next.
    image.Rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace Ovalisk::Platform

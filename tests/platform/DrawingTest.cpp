/*
 * Checks the drawing path from mesh to pixel on a real GL context. Fill turns rectangles into an
 * uploaded mesh, Submit queues it with a material, matrix and sorting order, and Flush draws the
 * queue through a camera; the tests then read pixels back. PixelCamera makes one world unit one
 * pixel, so expected positions can be worked out by hand. Further tests cover render targets,
 * blend modes, uniforms and how Mesh handles its buffers when uploads shrink, grow or are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

// Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
// a. Opaque red is 0xFF0000FF.
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return r | (g << 8) | (b << 16) | (static_cast<uint32_t>(a) << 24);
}

// An axis-aligned rectangle of world units as two triangles in one colour.
struct Rect {
    float X0, Y0, X1, Y1;
    uint32_t Color;
};

// Replaces the mesh's whole contents; it does not append. The function returns void because
// ASSERT_TRUE needs that, and a failed assertion leaves only this function, not the calling test.
void Fill(Mesh& mesh, const std::vector<Rect>& rects) {
    std::vector<Vec3> positions;
    std::vector<uint32_t> colors;
    std::vector<uint32_t> indices;
    for (const Rect& r : rects) {
        // Indices count from the start of the whole mesh, so each rectangle offsets its own by the
        // vertices already there: the second one uses 4, 5, 6 and 4, 6, 7.
        uint32_t base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(),
                         {{r.X0, r.Y0, 0}, {r.X1, r.Y0, 0}, {r.X1, r.Y1, 0}, {r.X0, r.Y1, 0}});
        colors.insert(colors.end(), 4, r.Color);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    MeshStreams streams;
    streams.Positions = positions;
    streams.Colors = colors;
    std::string error;
    ASSERT_TRUE(mesh.Upload(streams, indices, error)) << error;
}

// One world unit per pixel, the origin at the centre of the shared window.
Camera PixelCamera(int width = Testing::GlTest::Width, int height = Testing::GlTest::Height) {
    Camera camera;
    camera.SetViewport(width, height);
    // Half the pixel height as half the world height gives the one-to-one scale; any other value
    // would shift the pixel positions the tests expect.
    camera.OrthoHalfHeight = height / 2.0f;
    return camera;
}

class DrawingTest : public Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so it is checked here
        // before a shader is loaded without a working context.
        if (HasFatalFailure()) return;
        _unlit = LoadShader("Unlit");
        ASSERT_NE(_unlit, nullptr);
    }

    std::shared_ptr<Shader> _unlit;
};

TEST_F(DrawingTest, TwoTrianglesLightExactlyTheRectangleTheyCover) {
    Mesh mesh;
    Fill(mesh, {{-40, 10, 40, 50, Rgba(255, 0, 0)}});
    Material material(_unlit);
    Renderer renderer;
    Camera camera = PixelCamera();
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(camera);

    // World (x, y) is screen (160 + x, 90 - y): the rectangle spans pixels x 120..199, y 40..79.
    Image image = ReadPixels();
    ASSERT_EQ(image.Width, Width);
    int lit = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            bool inside = x >= 120 && x < 200 && y >= 40 && y < 80;
            Image::Pixel p = image.At(x, y);
            if (p.R == 255) ++lit;
            // Comparing each pixel catches a gap along the diagonal the triangles share as well as
            // an edge that is one pixel off.
            ASSERT_EQ(p, (inside ? Image::Pixel{255, 0, 0, 255} : Image::Pixel{0, 0, 0, 255}))
                << "pixel " << x << "," << y;
        }
    }
    // 80 * 40 = 3200 pixels. The count confirms that the whole rectangle was inside the image that
    // was read.
    EXPECT_EQ(lit, 80 * 40);
}

TEST_F(DrawingTest, ModelMatrixPlacesTheMesh) {
    Mesh mesh;
    Fill(mesh, {{-5, -5, 5, 5, Rgba(0, 255, 0)}});
    Material material(_unlit);
    Renderer renderer;
    // Scaled by 2 and moved to world (100, -50): pixels x 250..269, y 130..149.
    renderer.Submit(mesh, material, Mat4::Trs({100, -50, 0}, 90, {2, 2, 1}), 0);
    renderer.Flush(PixelCamera());
    // The probes sit one pixel inside two opposite corners, then two pixels outside the left edge,
    // then at the origin, where an unmoved mesh would appear.
    EXPECT_EQ(PixelAt(251, 131).G, 255);
    EXPECT_EQ(PixelAt(268, 148).G, 255);
    EXPECT_EQ(PixelAt(248, 140).G, 0);
    EXPECT_EQ(PixelAt(160, 90).G, 0);
}

struct OverlapCase {
    int RedOrder;
    int GreenOrder;
    bool RedOnTop;
};

// Takes the GL fixture from DrawingTest and adds only the parameter interface, since TestWithParam
// would bring in a second Test base.
class SortingOrderTest : public DrawingTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SortingOrderTest, HigherOrderDrawsOverAndEqualOrdersKeepSubmissionOrder) {
    Mesh red, green;
    Fill(red, {{-50, -20, 10, 20, Rgba(255, 0, 0)}});
    Fill(green, {{-10, -20, 50, 20, Rgba(0, 255, 0)}});
    Material material(_unlit);
    Renderer renderer;
    // Red is always submitted first, so with equal orders green must end on top; the case {2, 2,
    // false} relies on this.
    renderer.Submit(red, material, Mat4::Identity(), GetParam().RedOrder);
    renderer.Submit(green, material, Mat4::Identity(), GetParam().GreenOrder);
    EXPECT_EQ(renderer.Queued(), 2u);
    renderer.Flush(PixelCamera());
    EXPECT_EQ(renderer.Queued(), 0u);

    // Red covers world x from -10 to 10 together with green, and the centre pixel lies in that
    // strip.
    Image::Pixel overlap = PixelAt(160, 90);
    EXPECT_EQ(overlap.R, GetParam().RedOnTop ? 255 : 0);
    EXPECT_EQ(overlap.G, GetParam().RedOnTop ? 0 : 255);
    EXPECT_EQ(PixelAt(120, 90).R, 255);  // red alone
    EXPECT_EQ(PixelAt(200, 90).G, 255);  // green alone
}

// The pair -3 and -7 checks that negative orders compare by value, not by magnitude.
INSTANTIATE_TEST_SUITE_P(Orders, SortingOrderTest,
                         ::testing::Values(OverlapCase{5, 1, true}, OverlapCase{1, 5, false},
                                           OverlapCase{-3, -7, true}, OverlapCase{2, 2, false}));

TEST_F(DrawingTest, QueuedDrawsOfEqualOrderAreStableAcrossManyItems) {
    // Many items of one order must not be reordered by the sort: the last one submitted wins.
    std::vector<std::unique_ptr<Mesh>> meshes;
    Material material(_unlit);
    Renderer renderer;
    for (int i = 0; i < 40; ++i) {
        meshes.push_back(std::make_unique<Mesh>());
        Fill(*meshes.back(), {{-20, -20, 20, 20, Rgba(static_cast<uint8_t>(i * 6), 0, 0)}});
        // Orders alternate between 3 and 0, so the sort has real work to do: all even items must
        // move behind the odd ones while keeping their own sequence.
        renderer.Submit(*meshes.back(), material, Mat4::Identity(), i % 2 == 0 ? 3 : 0);
    }
    renderer.Flush(PixelCamera());
    // Item 38 is the last with order 3, giving red 38 * 6 = 228. Item 39 was submitted later but
    // has order 0 and is drawn beneath.
    EXPECT_EQ(PixelAt(160, 90).R, 38 * 6);
}

TEST_F(DrawingTest, HalfFloatTargetKeepsValuesAboveOneAndByteTargetClamps) {
    struct Case {
        TextureFormat Format;
        float Expected;
    };
    // A boost of 2 makes full red come out as 3. The half-float target stores that value, while
    // the byte target can hold no more than 1.
    for (Case c : {Case{TextureFormat::RGBA16F, 3.0f}, Case{TextureFormat::RGBA8, 1.0f}}) {
        std::unique_ptr<RenderTarget> target = MakeTarget(64, 32, c.Format);
        ASSERT_NE(target, nullptr);
        target->Bind();
        Renderer::Clear({0, 0, 0, 0});
        Mesh mesh;
        Fill(mesh, {{-16, -8, 16, 8, Rgba(255, 255, 128)}});
        Material material(_unlit);
        material.SetFloat("uBoost", 2.0f);
        Renderer renderer;
        renderer.Submit(mesh, material, Mat4::Identity(), 0);
        // The camera must match the target's size, not the window's; with it the rectangle covers
        // pixels x 16..47 and y 8..23.
        renderer.Flush(PixelCamera(64, 32));

        Vec4 inside = FloatPixelAt(32, 16);
        EXPECT_NEAR(inside.X, c.Expected, 0.01f);
        // Blue starts at 128 / 255, about 0.502, so it reaches about 1.506 in half float and
        // clamps to 1 in bytes. Alpha stays at 1 in both formats, so the boost does not touch it.
        EXPECT_NEAR(inside.Z, c.Format == TextureFormat::RGBA16F ? 3.0f * 128 / 255 : 1.0f, 0.01f);
        EXPECT_NEAR(inside.W, 1.0f, 0.01f);
        EXPECT_EQ(FloatPixelAt(2, 2).X, 0.0f);
        target->Unbind();
    }
}

TEST_F(DrawingTest, RenderTargetUnbindRestoresTheWindowAndResizeKeepsItUsable) {
    std::unique_ptr<RenderTarget> target = MakeTarget(16, 16, TextureFormat::RGBA8);
    ASSERT_NE(target, nullptr);
    target->Bind();
    Renderer::Clear({0, 0, 1, 1});
    // The resize happens while the target is bound. The clear and the reads that follow use the
    // new size without another Bind, and the far corner (47, 23) proves that the viewport and
    // storage grew too.
    target->Resize(48, 24);
    EXPECT_EQ(target->Width(), 48);
    EXPECT_EQ(target->Color()->Height(), 24);
    Renderer::Clear({0, 1, 0, 1});
    EXPECT_EQ(ReadPixels().Width, 48);
    EXPECT_EQ(PixelAt(47, 23), (Image::Pixel{0, 255, 0, 255}));
    target->Unbind();
    EXPECT_EQ(ReadPixels().Width, Width);
    // The window still shows its black background, so neither coloured clear reached it.
    EXPECT_EQ(PixelAt(0, 0), (Image::Pixel{0, 0, 0, 255}));
}

// Creation reports failure through a null result and a message that names the reason.
TEST_F(DrawingTest, RenderTargetRefusesEmptySizeAndSingleChannelColour) {
    std::string error;
    EXPECT_EQ(RenderTarget::Create(0, 16, TextureFormat::RGBA8, error), nullptr);
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_EQ(RenderTarget::Create(16, 16, TextureFormat::R8, error), nullptr);
    EXPECT_NE(error.find("RGBA"), std::string::npos) << error;
}

struct BlendCase {
    BlendMode Mode;
    uint32_t Source;
    Image::Pixel Expected;  // over a background of (0, 0, 200)
};

class BlendTest : public DrawingTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, CombinesWithWhatIsDrawn) {
    Renderer::Clear({0, 0, 200 / 255.0f, 1});
    Mesh mesh;
    Fill(mesh, {{-20, -20, 20, 20, GetParam().Source}});
    Material material(_unlit);
    material.Blend = GetParam().Mode;
    Renderer renderer;
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(PixelCamera());
    Image::Pixel p = PixelAt(160, 90);
    Image::Pixel e = GetParam().Expected;
    // One level of tolerance allows for rounding in the blend. Alpha is not compared, so the zeros
    // in the expected pixels carry no meaning.
    EXPECT_NEAR(p.R, e.R, 1);
    EXPECT_NEAR(p.G, e.G, 1);
    EXPECT_NEAR(p.B, e.B, 1);
}

// Source (200, 100, 0) at alpha 102 (0.4).
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(BlendCase{BlendMode::Opaque, Rgba(200, 100, 0, 102), {200, 100, 0, 0}},
                      BlendCase{BlendMode::Alpha, Rgba(200, 100, 0, 102), {80, 40, 120, 0}},
                      BlendCase{BlendMode::Premultiplied, Rgba(200, 100, 0, 102), {200, 100, 120, 0}},
                      BlendCase{BlendMode::Additive, Rgba(200, 100, 0, 102), {80, 40, 200, 0}}));

// Vertex uniforms move the square and fragment uniforms colour it, so a value that fails to arrive
// shows up as a wrong place or a wrong colour.
TEST_F(DrawingTest, MaterialHandsEveryUniformKindToTheShader) {
    const char* vertex = R"(#version 300 es
in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uShift;
uniform vec2 uOffset;
void main() { gl_Position = uViewProj * uShift * vec4(aPos.xy + uOffset, 0.0, 1.0); }
)";
    const char* fragment = R"(#version 300 es
precision highp float;
uniform vec4 uTint;
uniform float uGain;
uniform int uMode;
out vec4 fragColor;
void main() { fragColor = uMode == 3 ? vec4(uTint.rgb * uGain, 1.0) : vec4(1.0, 0.0, 1.0, 1.0); }
)";
    std::string error;
    std::shared_ptr<Shader> shader = Shader::FromSource("Uniforms", vertex, fragment, error);
    ASSERT_NE(shader, nullptr) << error;
    Mesh mesh;
    Fill(mesh, {{-5, -5, 5, 5, 0}});
    Material material(shader, "uniforms");
    material.SetVec2("uOffset", {40, 0});
    material.SetMat4("uShift", Mat4::Translation({0, 30, 0}));
    material.SetVec4("uTint", {0.2f, 0.4f, 0.8f, 1});
    material.SetFloat("uGain", 0.5f);
    material.SetInt("uMode", 1);
    // If the first value stayed in force, the shader would take its other branch and draw magenta.
    material.SetInt("uMode", 3);  // a second value replaces the first
    // A name the shader does not declare must be ignored without disturbing the draw.
    material.SetFloat("uNotInTheShader", 1);
    Renderer renderer;
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(PixelCamera());
    // Centred on world (40, 30): pixel (200, 60).
    Image::Pixel p = PixelAt(200, 60);
    // Tint times gain gives 0.1, 0.2 and 0.4, which are 25.5, 51 and 102 in bytes.
    EXPECT_NEAR(p.R, 26, 1);
    EXPECT_NEAR(p.G, 51, 1);
    EXPECT_NEAR(p.B, 102, 1);
    EXPECT_EQ(PixelAt(160, 90).B, 0);
}

TEST_F(DrawingTest, UploadThatFitsReusesTheBuffersAndALargerOneGrowsThem) {
    Mesh mesh;
    Fill(mesh, {{-1, -1, 1, 1, 0}, {2, 2, 3, 3, 0}, {4, 4, 5, 5, 0}});
    size_t capacity = mesh.VertexCapacity();
    size_t indexCapacity = mesh.IndexCapacity();
    // Three rectangles of four vertices: the first upload allocates exactly what it needs.
    EXPECT_EQ(capacity, 12u);
    Fill(mesh, {{-1, -1, 1, 1, 0}});
    EXPECT_EQ(mesh.VertexCount(), 4u);
    EXPECT_EQ(mesh.IndexCount(), 6u);
    EXPECT_EQ(mesh.VertexCapacity(), capacity);
    EXPECT_EQ(mesh.IndexCapacity(), indexCapacity);
    Fill(mesh, std::vector<Rect>(5, Rect{-1, -1, 1, 1, 0}));
    // Five rectangles need 20 vertices, more than the 12 available; the capacity doubles to 24
    // instead of growing to an exact fit.
    EXPECT_EQ(mesh.VertexCapacity(), 24u);

    // After growing, the streams sit at new offsets: the new contents must still draw right.
    Fill(mesh, std::vector<Rect>(8, Rect{-30, -30, 30, 30, Rgba(10, 220, 30)}));
    Material material(_unlit);
    Renderer renderer;
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(PixelCamera());
    EXPECT_EQ(PixelAt(160, 90), (Image::Pixel{10, 220, 30, 255}));
}

// Each bad upload must fail before it changes anything: the white square loaded first still has
// its four vertices and still draws at the end.
TEST_F(DrawingTest, RefusedUploadNamesTheFaultAndKeepsThePreviousMesh) {
    Mesh mesh;
    Fill(mesh, {{-20, -20, 20, 20, Rgba(255, 255, 255)}});
    const Vec3 three[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t twoColors[] = {0, 0};
    const Vec4 fourChannels[] = {{}, {}, {}, {}};
    const uint32_t good[] = {0, 1, 2};
    const uint32_t outOfRange[] = {0, 1, 3};
    const uint32_t notTriangles[] = {0, 1};
    struct Case {
        MeshStreams Streams;
        std::span<const uint32_t> Indices;
        const char* Expected;
    };
    // Three positions go with two colours here and with four channel entries below; a stream that
    // is present must have one entry per vertex.
    MeshStreams badColors{three, twoColors, {}};
    MeshStreams badChannel{three, {}, {}};
    badChannel.Channels[3] = fourChannels;
    MeshStreams plain{three, {}, {}};
    // Three vertices allow indices 0 to 2, so index 3 is one past the end. Each expected text is a
    // fragment of the message, enough to tell which check refused the upload.
    for (const Case& c : {Case{badColors, good, "colour"}, Case{badChannel, good, "u3"},
                          Case{plain, outOfRange, "index 3"}, Case{plain, notTriangles, "multiple of 3"}}) {
        std::string error;
        EXPECT_FALSE(mesh.Upload(c.Streams, c.Indices, error));
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
    EXPECT_EQ(mesh.VertexCount(), 4u);
    Material material(_unlit);
    Renderer renderer;
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(PixelCamera());
    EXPECT_EQ(PixelAt(160, 90), (Image::Pixel{255, 255, 255, 255}));
}

// GL gives a disabled vertex attribute the value (0, 0, 0, 1) by default, which would draw black,
// so white has to be supplied explicitly when no colours are uploaded.
TEST_F(DrawingTest, MissingColourStreamDrawsWhite) {
    Mesh mesh;
    const Vec3 positions[] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    MeshStreams streams;
    streams.Positions = positions;
    std::string error;
    ASSERT_TRUE(mesh.Upload(streams, indices, error)) << error;
    Material material(_unlit);
    Renderer renderer;
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(PixelCamera());
    EXPECT_EQ(PixelAt(160, 90), (Image::Pixel{255, 255, 255, 255}));
}

}  // namespace
}  // namespace Ovalisk::Platform

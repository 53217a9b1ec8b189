/*
 * Follows shapes from a batch's list V to the screen: Commit copies them into the batch's mesh,
 * SubmitAll queues the batches worth drawing, and Flush draws the queue in sorting order. The
 * order of calls matters, because shapes added to V reach the mesh only through Commit. The last
 * test renders into an offscreen target and reads pixels back.
 */
#include "game/draw/VectorBatch.h"

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game {
namespace {

// The lowest byte is red and the highest alpha, so opaque red ends in FF.
constexpr uint32_t Red = 0xFF0000FFu;
constexpr uint32_t Blue = 0xFFFF0000u;

class VectorBatchTest : public Platform::Testing::GlTest {
protected:
    Platform::Scene scene;
};

TEST_F(VectorBatchTest, CreateMakesANamedNodeWithTheSharedMaterial) {
    Platform::Node* parent = scene.CreateNode("Field");
    VectorBatch* batch = VectorBatch::Create("Main", *parent, 10);
    ASSERT_NE(batch, nullptr);
    Platform::Node* node = batch->GetNode();
    EXPECT_EQ(node->Name(), "Main");
    EXPECT_EQ(node->Parent(), parent);
    EXPECT_EQ(node->LocalPosition, (Platform::Vec3{0, 0, 0}));
    EXPECT_EQ(batch->SortingOrder(), 10);
    ASSERT_NE(VectorBatch::SharedMaterial(), nullptr) << VectorBatch::MaterialError();
    EXPECT_EQ(VectorBatch::SharedMaterial()->GetShader()->Name(), "SDFShape");
    EXPECT_EQ(VectorBatch::Create("FX", *parent, 30)->GetNode()->Name(), "FX");
    // Repeated calls must return the same material, not build a new one.
    EXPECT_EQ(VectorBatch::SharedMaterial(), VectorBatch::SharedMaterial());
}

TEST_F(VectorBatchTest, CommitUploadsTheFrameAndClearEmptiesIt) {
    VectorBatch* batch = VectorBatch::Create("Main", scene.Root(), 0);
    batch->V.Circle(0, 0, 10, Red);
    batch->V.Ring(0, 0, 20, 2, Red);
    ASSERT_TRUE(batch->Commit());
    EXPECT_EQ(batch->GetMesh().VertexCount(), 8u);
    EXPECT_EQ(batch->GetMesh().IndexCount(), 12u);
    batch->V.Clear();
    ASSERT_TRUE(batch->Commit());
    // The index count decides what is drawn, so zero here means the previous frame's shapes are
    // gone.
    EXPECT_EQ(batch->GetMesh().IndexCount(), 0u);
}

TEST_F(VectorBatchTest, OnlyLiveBatchesWithContentAreSubmitted) {
    VectorBatch* a = VectorBatch::Create("A", scene.Root(), 0);
    VectorBatch* b = VectorBatch::Create("B", scene.Root(), 0);
    VectorBatch* empty = VectorBatch::Create("Empty", scene.Root(), 0);
    for (VectorBatch* batch : {a, b}) {
        batch->V.Circle(0, 0, 5, Red);
        batch->Commit();
    }
    empty->Commit();
    Platform::Renderer renderer;
    VectorBatch::SubmitAll(renderer);
    EXPECT_EQ(renderer.Queued(), 2u);
    // Flush also empties the queue; otherwise the next count would include these two batches.
    renderer.Flush(Platform::Mat4::Identity());

    a->SetEnabled(false);
    VectorBatch::SubmitAll(renderer);
    EXPECT_EQ(renderer.Queued(), 1u);
    renderer.Flush(Platform::Mat4::Identity());

    b->GetNode()->Destroy();
    // The node is destroyed in two steps, and b must not be used after this one.
    scene.FlushDestroyed();
    VectorBatch::SubmitAll(renderer);
    EXPECT_EQ(renderer.Queued(), 0u);
}

// Higher sorting orders draw on top whatever the creation order; the node's transform moves it.
TEST_F(VectorBatchTest, DrawsBySortingOrderAtItsNodesPlace) {
    constexpr int Size = 100;
    Platform::Node* moved = scene.CreateNode("Moved");
    moved->LocalPosition = {20, 0, 0};
    // The batch with the higher order is created first, so drawing in creation order would cover
    // it and fail the test.
    VectorBatch* top = VectorBatch::Create("Top", *moved, 30);
    VectorBatch* bottom = VectorBatch::Create("Bottom", scene.Root(), 0);
    top->V.Circle(0, 0, 10, Blue);
    bottom->V.Circle(0, 0, 40, Red);
    top->Commit();
    bottom->Commit();

    auto target = MakeTarget(Size, Size, Platform::TextureFormat::RGBA8);
    ASSERT_NE(target, nullptr);
    Platform::Camera cam;
    cam.SetViewport(Size, Size);
    // A half height of 50 units over 100 pixels makes one unit one pixel.
    cam.OrthoHalfHeight = Size / 2.0f;
    target->Bind();
    Platform::Renderer::Clear({0, 0, 0, 1});
    Platform::Renderer renderer;
    VectorBatch::SubmitAll(renderer);
    renderer.Flush(cam);
    // The pixels are read while the target is still bound.
    Platform::Image image = ReadPixels();
    target->Unbind();
    glDisable(GL_BLEND);

    // This pixel is the blue circle's centre and also lies inside the red one, 20 from its centre,
    // so only the order decides its colour. The image centre is 20 away from the blue circle of
    // radius 10 and stays red.
    Platform::Image::Pixel atTop = image.At(Size / 2 + 20, Size / 2);
    EXPECT_EQ(atTop.B, 255);
    EXPECT_EQ(atTop.R, 0);
    Platform::Image::Pixel atCentre = image.At(Size / 2, Size / 2);
    EXPECT_EQ(atCentre.R, 255);
    EXPECT_EQ(atCentre.B, 0);
}

}  // namespace
}  // namespace Ovalisk::Game

#include <gtest/gtest.h>

#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "tests/ui/DesignUITestSupport.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI::Testing {
namespace {

class UIVectorAtlasTest : public DesignFixture {
protected:
    // Draws one player cell in a vector graphic at the canvas's centre.
    void Draw() {
        Platform::UIRect* holder = Platform::UIRect::Create(canvas->GetNode(), "Holder");
        holder->SetAnchor({0.5f, 0.5f});
        holder->SizeDelta = {600, 600};
        UIVector* v = UIVector::NewVector(holder->GetNode(), "Cell");
        const std::string key(Game::CellAtlas::Key(1));
        Game::CellArt::Orb(v->V, 0, 0, 200, 2, key, Game::Theme::FactionColor(1, 0), nullptr, 0, false, 0, 0, 0, 1,
                           1, 1);
        v->SetVerticesDirty();
        Platform::Renderer::Clear({0, 0, 0, 1});
        canvas->Render();
        holder->GetNode()->Destroy();
        scene.FlushDestroyed();
    }
};

// The atlas loads lazily, on the first lookup of a cell's look, which may come after the first
// vector graphic of the interface was made.
TEST_F(UIVectorAtlasTest, LiveCellsInTheInterfaceGetTheAtlasWhenItLoads) {
    Game::CellAtlas::Reset();
    ASSERT_NE(UIVector::SharedMaterial(), nullptr);
    UIVector::SharedMaterial()->SetTexture(UIVector::AtlasUniform, nullptr);
    Draw();
    ASSERT_TRUE(Game::CellAtlas::Loaded());
    EXPECT_EQ(UIVector::SharedMaterial()->GetTexture(UIVector::AtlasUniform), Game::CellAtlas::Texture());
}

}  // namespace
}  // namespace Ovalisk::UI::Testing

/*
 * Checks the stamina and coin chips against the game's saved state. A test changes the save or
 * calls the Stamina service, runs frames where the chip needs them, and reads the text and colour
 * of labels it created itself. Stamina changes reach the chip during the service call, while a
 * coin change written straight to the save is picked up as frames run. The counting and the bump
 * are Anim routines, so Anim::Update has to be driven beside the scene.
 */
#include <gtest/gtest.h>

#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"
#include "platform/Scene.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "tests/game/progress/ServiceFixture.h"
#include "ui/Anim.h"
#include "ui/CoinChip.h"
#include "ui/StaminaChip.h"

namespace Ovalisk::UI {
namespace {

using Platform::UIRect;
using Platform::UIText;

class ChipsTest : public Game::Testing::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Anim::Clear();
        root = scene.CreateNode("Root")->AddComponent<UIRect>()->GetNode();
    }
    void TearDown() override {
        Anim::Clear();
        ServiceTest::TearDown();
    }
    UIText* Label(const char* name) { return UIRect::Create(root, name)->GetNode()->AddComponent<UIText>(); }

    // A chip on its own node, its labels set before it wakes (as the screens do).
    template <typename Chip>
    Chip* Add(UIText* value, UIText* timer = nullptr) {
        Platform::Node* node = UIRect::Create(root, "Chip")->GetNode();
        // The node is switched off first, since the chip would otherwise wake inside AddComponent,
        // before it has its labels.
        node->SetActive(false);
        auto* chip = node->AddComponent<Chip>();
        chip->Value = value;
        // Lets the helper compile for a chip without a Timer member. Where the member exists it
        // may stay null, as in the test that passes a value label only.
        if constexpr (requires { chip->Timer; }) chip->Timer = timer;
        node->SetActive(true);
        return chip;
    }

    Platform::Scene scene;
    Platform::Node* root = nullptr;
};

// A null Timer stands for the countdown, whose text is worked out at the check because it depends
// on the time.
struct StaminaCase {
    int32_t Stamina;
    const char* Value;
    Platform::Vec4 Color;
    const char* Timer;
};

TEST_F(ChipsTest, StaminaChipShowsValueColourAndTimer) {
    const StaminaCase cases[] = {
        {7, "7 / 5", StaminaChip::Over, "超出上限"}, {6, "6 / 5", StaminaChip::Over, "超出上限"},
        {5, "5 / 5", StaminaChip::Normal, "已满"},   {0, "0 / 5", StaminaChip::Empty, nullptr},
        {3, "3 / 5", StaminaChip::Normal, nullptr},
    };
    for (const StaminaCase& c : cases) {
        Game::Save::Data().stamina = c.Stamina;
        // Anchoring at the present moment means no recharge time has built up, so the chip shows
        // the stamina just set.
        Game::Save::Data().staminaAnchor = Game::Meta::Now();
        UIText* value = Label("Value");
        UIText* timer = Label("Timer");
        Add<StaminaChip>(value, timer);
        EXPECT_EQ(value->Text(), c.Value);
        EXPECT_EQ(value->Color(), c.Color) << c.Stamina;
        if (c.Timer) {
            EXPECT_EQ(timer->Text(), c.Timer);
        } else {
            EXPECT_EQ(timer->Text(), Game::Meta::Hms(Game::Stamina::SecondsToNext(), false) + " 后 +1");
        }
    }
}

// Unlimited stamina replaces the count and borrows the colour of a value above the cap. The grant
// of 30 reads as 30:00, so it is given in minutes.
TEST_F(ChipsTest, UnlimitedStaminaShowsInfinityAndTimeLeft) {
    Game::Stamina::GrantUnlimited(30);
    UIText* value = Label("Value");
    UIText* timer = Label("Timer");
    Add<StaminaChip>(value, timer);
    EXPECT_EQ(value->Text(), "∞");
    EXPECT_EQ(value->Color(), StaminaChip::Over);
    EXPECT_EQ(timer->Text(), "30:00 无限");
}

TEST_F(ChipsTest, StaminaChipFollowsChangesAndBumps) {
    UIText* value = Label("Value");
    StaminaChip* chip = Add<StaminaChip>(value);
    EXPECT_EQ(value->Text(), "5 / 5");
    // The text changes inside this call; no frame runs before the check.
    Game::Stamina::Add(2);
    EXPECT_EQ(value->Text(), "7 / 5");
    // The bump swells the chip and brings it back to scale 1.
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        Anim::Update(0.02f);
        peak = std::max(peak, chip->GetNode()->LocalScale.X);
    }
    EXPECT_NEAR(peak, 1.12f, 0.005f);
    EXPECT_FLOAT_EQ(chip->GetNode()->LocalScale.X, 1);
    // A chip that is switched off stops listening.
    chip->GetNode()->SetActive(false);
    Game::Stamina::Add(1);
    EXPECT_EQ(value->Text(), "7 / 5");
}

TEST_F(ChipsTest, CoinChipShowsTheFirstValueAndCountsLaterChanges) {
    Game::Save::Data().coins = 1234;
    UIText* value = Label("Value");
    CoinChip* chip = Add<CoinChip>(value);
    scene.Update(1.0f / 60);
    EXPECT_EQ(value->Text(), "1,234");
    EXPECT_EQ(Anim::Running(), 0u) << "no counting for the first value";

    Game::Save::Data().coins = 2234;
    // This frame notices the new amount and starts the count. The Anim pass after it belongs to
    // the starting frame, so the old text still stands.
    scene.Update(1.0f / 60);
    Anim::Update(1.0f / 60);
    EXPECT_EQ(value->Text(), "1,234");
    // A tenth of a second lands inside the count: the text must be neither the old nor the new
    // amount.
    scene.Update(0.1f);
    Anim::Update(0.1f);
    std::string mid = value->Text();
    EXPECT_NE(mid, "1,234");
    EXPECT_NE(mid, "2,234");
    for (int i = 0; i < 40; ++i) {
        scene.Update(1.0f / 60);
        Anim::Update(1.0f / 60);
    }
    EXPECT_EQ(value->Text(), "2,234");
    EXPECT_FLOAT_EQ(chip->GetNode()->LocalScale.X, 1);
}

}  // namespace
}  // namespace Ovalisk::UI

/*
 * Earns one item by watching a simulated ad, from the preparation screen through the offer, the ad
 * and the celebration back to the item's card. It changes the current save in place instead of
 * starting a new one, so the item count is compared with the value stored before. Each stage is
 * awaited with a frame limit, which turns a stuck dialog into a failed check. The journey ends on
 * the menu.
 */
#include "app/dev/tour/Journey.h"

#include <optional>
#include <string>

#include "app/dev/tour/TourState.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/TestAdProvider.h"
#include "platform/UIText.h"

namespace Ovalisk::Game::Tour {

namespace {

// A child of the modal layer by name, not yet destroyed.
bool OnModalLayer(ShellHarness& h, const std::string& name) {
    Platform::Node* layer = h.Shell().ModalLayer();
    for (size_t i = 0; i < layer->ChildCount(); ++i) {
        if (layer->Child(i)->Name() == name && !layer->Child(i)->IsDestroyed()) return true;
    }
    return false;
}

// -1 stands for a missing document, a missing list or a list too short for this id, which keeps it
// apart from a stored count of 0.
int StoredItems(int id) {
    std::optional<nlohmann::json> doc = Stored();
    if (!doc || !doc->contains("items") || !(*doc)["items"].is_array() ||
        (*doc)["items"].size() <= size_t(id))
        return -1;
    return (*doc)["items"][size_t(id)].get<int>();
}

std::string CardText(ShellHarness& h, const std::string& card, const std::string& name) {
    Platform::Node* node = OnScreen(h, card);
    Platform::UIText* t =
        node ? UI::DesignUI::Screen::TextOf(UI::DesignUI::Screen::FindInQuiet(node, name)) : nullptr;
    return t ? t->Text() : std::string();
}

}  // namespace

void ItemAd(ShellHarness& h, Journey& j) {
    SaveData& d = Save::Data();
    d.unlocked = 13;
    d.itemGiftShown = true;
    Save::Write();
    h.Shell().ShowPrep(12);
    j.Check("the preparation screen opens for the item ad", j.Await(h, "prep"));
    const std::string card = "Card 疾速鞭毛";
    const int before = StoredItems(Items::Haste);
    j.Check("the item's card offers an ad", CardText(h, card, "T") == "看广告 +1");
    Platform::Node* ad = OnScreen(h, card);
    // A card that was not found passes null on, which Tap refuses, so the check fails instead of
    // searching below a missing node.
    j.Check("the card's ad button taps through",
            h.Tap(ad ? UI::App::FindStartIn(ad, "Btn · 看广告") : nullptr));
    j.Check("the ad offer opens", j.Await(h, "adreward"));
    Platform::UIText* left = h.Shell().Modals().back().S.Text("Value · 剩余次数");
    j.Check("the offer counts the day's item ads", left && left->Text() == "3 / 3");
    j.Check("the watch button taps through", h.Tap(OnTop(h, "Btn · 看广告")));
    // Seconds become frames at 60 a second, with half a second to spare: a load time of 1 s would
    // allow 90 frames.
    const int loadFrames = static_cast<int>(TestAdProvider::LoadSeconds * 60) + 30;
    j.Check("the simulated ad covers the screen",
            h.FramesUntil([&] { return OnModalLayer(h, "Test Ad"); }, loadFrames));
    // Two waits bound the length from both sides. The ad must still be there after 150 frames (2.5
    // s), so the first wait has to time out, and it must be gone within 60 more (3.5 s). The first
    // wait has to run first, as it also steps the frames.
    j.Check("the simulated ad runs its 3 s to the end",
            !h.FramesUntil([&] { return !OnModalLayer(h, "Test Ad"); }, 150) &&
                h.FramesUntil([&] { return !OnModalLayer(h, "Test Ad"); }, 60));
    j.Check("the claim celebrates the item",
            h.FramesUntil([&] { return OnModalLayer(h, "Root · 领取成功"); }, 30));
    // Checked while the celebration is still to end, so the item must be stored without waiting
    // for the animation.
    j.Check("the item is in the save", StoredItems(Items::Haste) == before + 1);
    j.Check("the celebration ends", h.FramesUntil([&] { return !OnModalLayer(h, "Root · 领取成功"); }, 180));
    h.Frames(2);
    j.Check("the card shows the new count",
            CardText(h, card, "Value · 拥有数量") == "拥有 ×" + std::to_string(Items::Have(Items::Haste)));
    h.Shell().ShowMenu();
    h.Frames(30);
}

}  // namespace Ovalisk::Game::Tour

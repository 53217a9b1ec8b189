#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Event.h"
#include "game/draw/Theme.h"

namespace Ovalisk::Game {

// A skin that can be crafted from its own shards, topped up by wild shards.
struct RareSkin {
    std::string Id;
    int32_t Rarity = 0;                          // index into Craft::RarityNames
    int32_t Need = 0;                            // shards needed
    int32_t AchievementLevel = -1;               // level index to clear first; -1 for none
    std::optional<std::string> AchievementText;  // the requirement as shown while unmet
};

// Skin crafting: the craftable skins, the weekly featured skin whose shards the bounty cards pay,
// and the rules for spending own and wild shards. Shards of an owned skin are paid out as coins.
class Craft {
public:
    static constexpr int32_t CoinsPerShard = 10;
    static constexpr float WildMaxShare = 0.3f;
    static const std::array<std::string, 4> RarityNames;
    static const std::array<RareSkin, 3> All;

    // Raised after shards, wild shards, coins or skins changed through this service.
    static Core::Event<> Changed;

    // The craftable record with that id, or null.
    static const RareSkin* Of(const std::string& id);
    // The theme skin with that id; the first theme skin when there is none.
    static const Theme::Skin& SkinOf(const std::string& id);
    static bool Owned(const std::string& id);
    static int32_t Shards(const std::string& id);
    // Adds n shards of a skin, or n x 10 coins when it is already owned; returns the coins paid. Writes.
    static int32_t AddShards(const std::string& id, int32_t n);

    // This week's featured skin: it changes every local Monday and skips skins already owned.
    static const Theme::Skin& Featured();
    // Whole seconds from now to the next local Monday 00:00 (a full week on a Monday).
    static int32_t SecondsToNextWeek();

    // The most wild shards the skin accepts.
    static int32_t WildCap(const RareSkin& r);
    // The wild shards the craft screen proposes at first.
    static int32_t WildToUse(const RareSkin& r);
    static bool AchievementMet(const RareSkin& r);
    static bool CanCraft(const RareSkin& r, int32_t wild);
    // Crafts with `wild` wild shards; leftover own shards become coins. False and no change when refused.
    static bool DoCraft(const RareSkin& r, int32_t wild);
};

}  // namespace Ovalisk::Game

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Event.h"

namespace Ovalisk::Game {

enum class ItemKind : int32_t {
    Start = 0,   // takes effect when the match starts
    Active = 1,  // fired from the item bar; lasts Duration seconds of match time
    Revive = 2,  // used from the revive screen when the level is lost
};

struct ItemDef {
    int32_t Id = 0;
    std::string Name;
    std::string Desc;
    std::string Short;
    std::string Icon;
    ItemKind Kind = ItemKind::Start;
    int32_t Price = 0;  // coins for one unit; 0 = not sold for coins
    float Duration = 0;
    bool NeedsTarget = false;
};

// The six booster items and the player's stock of them (SaveData::items, indexed by id).
class Items {
public:
    static constexpr int32_t Boost = 0;
    static constexpr int32_t Freeze = 1;
    static constexpr int32_t Haste = 2;
    static constexpr int32_t Scout = 3;
    static constexpr int32_t Wall = 4;
    static constexpr int32_t Revive = 5;
    static constexpr int32_t Count = 6;
    static constexpr int32_t CarryMax = 2;
    static constexpr int32_t AdDaily = 3;

    static const std::array<ItemDef, Count> All;

    // Raised after every change of a count.
    static Core::Event<> Changed;

    static int32_t Have(int32_t id);
    // Adds n (may be negative), never below 0; writes.
    static void Add(int32_t id, int32_t n);
    static bool Use(int32_t id);
    static bool Buy(int32_t id);
    static int32_t AdLeft(int32_t id);
    // Counts one ad-granted unit for today; the caller writes.
    static void MarkAd(int32_t id);
};

}  // namespace Ovalisk::Game

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ovalisk::Game {

// One product of the store, sold for real money. Immutable once the catalogue is built; whether it
// may be offered is asked of `Available` each time, since that depends on the save record.
struct Product {
    std::string Id;
    std::string Title;
    std::string Sub;
    std::optional<std::string> Tag;  // ribbon text
    int32_t Price = 0;               // whole yuan
    int32_t Original = 0;            // crossed-out former price; 0 when none
    int32_t Coins = 0;
    int32_t Stamina = 0;
    int32_t UnlimitedMinutes = 0;
    std::optional<std::string> Skin;  // skin id granted
    std::vector<int32_t> Items;       // booster items granted, by item id; empty when none
    bool NoAds = false;
    bool MonthCard = false;
    std::function<bool()> Available = [] { return true; };
};

}  // namespace Ovalisk::Game

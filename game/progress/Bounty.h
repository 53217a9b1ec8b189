#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/LevelDef.h"
#include "core/Rng.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Core {
class World;
}

namespace Ovalisk::Game {

// What a bounty condition looks at: the running or finished match's world (its clock and
// statistics) and whether the player has lost a cell in it. The match view hands this out.
struct BountyView {
    const Core::World& World;
    bool PlayerLostCell = false;
};

// One extra winning condition a bounty card can carry.
struct BountyCond {
    std::string Text;
    int32_t Tier = 0;  // the tier whose cards may carry it
    // The condition is met by the finished match.
    std::function<bool(const BountyView&)> Check;
    // Live progress line of the in-match hint; empty when the condition has none.
    std::function<std::string(const BountyView&)> Progress;
    // The condition can no longer be met in this match; empty when it can always still be met.
    std::function<bool(const BountyView&)> Broken;
    // The condition may be drawn for that level; empty for any level.
    std::function<bool(const Core::LevelDef&)> Fits;
};

// The day's three bounty cards (bronze, silver, gold): a cleared level plus an extra condition,
// five attempts each, paying coins and shards of the week's featured skin. The cards are drawn
// from the date alone, kept in the save record, and redrawn lazily when the local date changes.
class Bounty {
public:
    static constexpr int32_t UnlockLevel = 6;
    static constexpr int32_t MaxTries = 5;
    static constexpr int32_t TierCount = 3;
    static constexpr std::array<int32_t, TierCount> Coins = {60, 100, 150};
    static constexpr std::array<int32_t, TierCount> Shards = {2, 3, 4};
    static const std::array<std::string, TierCount> TierNames;
    static const std::array<std::string, TierCount> TierShort;
    static const std::array<BountyCond, 7> Conditions;

    // Raised after a card was drawn, refreshed, started, completed or claimed.
    static Core::Event<> Changed;

    static bool Unlocked();
    // Today's three cards, drawn on the first use of a day.
    static std::vector<BountyCard> Cards();
    // Draws one card of `tier`, avoiding the levels of the other cards now held. `replacing` is the
    // held card being replaced (its level may come again), or null.
    static BountyCard Make(Core::Rng& rng, int32_t tier, const BountyCard* replacing);
    // Replaces a card by a fresh one of the same tier, not reproducible from the date. Writes.
    static void Refresh(int32_t index);
    // Uses one attempt; false when the card is done or out of attempts.
    static bool TryStart(int32_t index);
    // Marks the card's condition met after a won match; false when it is done or the condition missed.
    static bool Complete(int32_t index, const BountyView& v);
    // Pays the card (twice as much after the double-reward ad) and reports what was paid.
    static void Claim(int32_t index, bool twice, int32_t& coins, int32_t& shards, std::string& skin);
    static int32_t Claimable();
    static int32_t Done();

    static bool HasCappedPlayer(const Core::LevelDef& l);
    static int32_t CurrentTentacles(const BountyView& v);

private:
    // The held cards after the lazy daily draw.
    static std::vector<BountyCard>& Deck();
    static bool Usable(const std::vector<BountyCard>& cards);
    static bool ValidIndex(int32_t index);
};

}  // namespace Ovalisk::Game

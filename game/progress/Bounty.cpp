/*
 * Keeps a small deck of daily challenge cards, each pairing a level with a win condition and a
 * reward tier. The deck lives in the save data and is reached through Deck(), which redraws it
 * when the day has changed or the record is unusable, so even a plain query can write the save and
 * raise Changed. A card's state goes from 0 when fresh to 1 once started, 2 when won and 3 when
 * its reward is taken. Operations that alter a card write the save first and notify listeners
 * afterwards.
 */
#include "game/progress/Bounty.h"

#include <algorithm>

#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/progress/Craft.h"
#include "game/progress/Meta.h"
#include "game/progress/Saturating.h"
#include "game/progress/Save.h"
#include "platform/Clock.h"

namespace Ovalisk::Game {

namespace {

// Bounds the random search in Make, which falls back to a fixed card when no attempt succeeds.
constexpr int32_t Attempts = 60;
// Before this many attempts a card never repeats another card's level.
constexpr int32_t DistinctAttempts = 40;

// Part seconds are cut off and the result stops at zero: a limit of 120 at time 30.5 shows 89
// seconds.
std::string TimeLeft(const BountyView& v, float limit) {
    const float left = std::max(0.0f, limit - v.World.Time);
    return Meta::Hms(static_cast<int32_t>(left), false);
}

std::string OutOf(int32_t n, int32_t of) {
    return std::to_string(n) + " / " + std::to_string(of);
}

}  // namespace

const std::array<std::string, Bounty::TierCount> Bounty::TierNames = {"铜级", "银级", "金级"};
const std::array<std::string, Bounty::TierCount> Bounty::TierShort = {"铜", "银", "金"};

// Saved cards refer to these by index, so reordering or inserting entries changes what an existing
// card asks for. Every tier needs at least one entry. The second callback supplies progress text
// and the third tells that the condition is already lost; where present, that one is the exact
// opposite of the check, so a win at exactly 120 seconds still counts. The last restricts the
// levels and may be null.
const std::array<BountyCond, 7> Bounty::Conditions = {
    BountyCond{"没有任何细胞失守", 0, [](const BountyView& v) { return !v.PlayerLostCell; }, nullptr,
               [](const BountyView& v) { return v.PlayerLostCell; }, nullptr},
    BountyCond{"120 秒内获胜", 0, [](const BountyView& v) { return v.World.Time <= 120.0f; },
               [](const BountyView& v) { return TimeLeft(v, 120.0f); },
               [](const BountyView& v) { return v.World.Time > 120.0f; }, nullptr},
    BountyCond{"全程不超过 2 条触手", 1,
               [](const BountyView& v) { return v.World.Stats.PlayerMaxTentacles < 3; },
               [](const BountyView& v) { return OutOf(Bounty::CurrentTentacles(v), 2); },
               [](const BountyView& v) { return v.World.Stats.PlayerMaxTentacles > 2; }, nullptr},
    BountyCond{"90 秒内获胜", 1, [](const BountyView& v) { return v.World.Time <= 90.0f; },
               [](const BountyView& v) { return TimeLeft(v, 90.0f); },
               [](const BountyView& v) { return v.World.Time > 90.0f; }, nullptr},
    BountyCond{"只用割断冲锋完成最后一次占领", 2,
               [](const BountyView& v) { return v.World.Stats.LastCaptureByBurst; }, nullptr, nullptr,
               nullptr},
    BountyCond{"对撞僵持中割断取胜 2 次", 2,
               [](const BountyView& v) { return v.World.Stats.ClashCutWins > 1; },
               [](const BountyView& v) { return OutOf(std::min(v.World.Stats.ClashCutWins, 2), 2); }, nullptr,
               nullptr},
    BountyCond{"让硬壳菌完成 3 次接力冲锋", 2,
               [](const BountyView& v) { return v.World.Stats.CappedBursts > 2; },
               [](const BountyView& v) { return OutOf(std::min(v.World.Stats.CappedBursts, 3), 3); }, nullptr,
               [](const Core::LevelDef& l) { return Bounty::HasCappedPlayer(l); }},
};

Core::Event<> Bounty::Changed;

bool Bounty::Unlocked() {
    return Save::Data().unlocked > UnlockLevel;
}

bool Bounty::Usable(const std::vector<BountyCard>& cards) {
    if (cards.size() != TierCount) return false;
    const auto levels = static_cast<int32_t>(Core::Levels::All().size());
    const auto conds = static_cast<int32_t>(Conditions.size());
    // A damaged record must not index past the tables; such a deck is drawn again.
    return std::all_of(cards.begin(), cards.end(), [&](const BountyCard& c) {
        return c.level >= 0 && c.level < levels && c.cond >= 0 && c.cond < conds && c.tier >= 0 &&
               c.tier < TierCount;
    });
}

// Returns a reference into the save data, so changes made through it are persistent once the save
// is written.
std::vector<BountyCard>& Bounty::Deck() {
    SaveData& d = Save::Data();
    const std::string today = Meta::Today();
    if (d.bountyDay == today && Usable(d.bounties)) return d.bounties;
    // Day and cards are both stored before Changed is raised, so a listener that calls Deck() gets
    // the finished deck rather than starting another draw.
    d.bountyDay = today;
    d.bounties.clear();
    // Seeded from the day's text rather than the clock, so the draw is tied to the date.
    Core::Rng rng(Meta::Seed("bounty" + today));
    // Each card sees the ones drawn before it, so the three levels differ whenever possible.
    for (int32_t tier = 0; tier < TierCount; ++tier) d.bounties.push_back(Make(rng, tier, nullptr));
    Save::Write();
    Changed.Raise();
    return d.bounties;
}

std::vector<BountyCard> Bounty::Cards() {
    return Deck();
}

// Draws random levels until one passes the filters, then picks evenly among the conditions of the
// tier that fit it. When replacing is given, it must point into the saved deck, because the card
// is recognised by its address.
BountyCard Bounty::Make(Core::Rng& rng, int32_t tier, const BountyCard* replacing) {
    const std::vector<Core::LevelDef>& levels = Core::Levels::All();
    const SaveData& d = Save::Data();
    // Cleared levels except the first (the tutorial).
    const int32_t n = std::clamp(d.unlocked - 1, 1, static_cast<int32_t>(levels.size()));
    std::vector<int32_t> taken;
    for (const BountyCard& card : d.bounties) {
        // The card being replaced does not block its own level, so a refresh may draw that level
        // again.
        if (&card != replacing) taken.push_back(card.level);
    }
    for (int32_t attempt = 0; attempt < Attempts; ++attempt) {
        const int32_t a = rng.Next(n);
        if (a <= 0) continue;
        const Core::LevelDef& level = levels[static_cast<size_t>(a)];
        if (level.Puzzle) continue;
        // Attempts 0 to 39 refuse a level already in the deck; 40 to 59 accept it, so a player
        // with few cleared levels still gets a card.
        if (attempt < DistinctAttempts && std::find(taken.begin(), taken.end(), a) != taken.end()) continue;
        std::vector<int32_t> candidates;
        for (int32_t j = 0; j < static_cast<int32_t>(Conditions.size()); ++j) {
            const BountyCond& c = Conditions[static_cast<size_t>(j)];
            if (c.Tier == tier && (!c.Fits || c.Fits(level))) candidates.push_back(j);
        }
        if (candidates.empty()) continue;
        const int32_t cond =
            candidates[static_cast<size_t>(rng.Next(static_cast<int32_t>(candidates.size())))];
        return BountyCard{a, cond, tier, 0, 0};
    }
    // The fallback uses the first level and the first condition but keeps the requested tier, and
    // with it that tier's reward.
    return BountyCard{0, 0, tier, 0, 0};
}

// Goes through Deck(), so a stale deck is redrawn before the index is judged.
bool Bounty::ValidIndex(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(Deck().size());
}

void Bounty::Refresh(int32_t index) {
    if (!ValidIndex(index)) return;
    std::vector<BountyCard>& deck = Deck();
    BountyCard& card = deck[static_cast<size_t>(index)];
    // Seeded from the running clock, because the day's seed would repeat the same sequence.
    Core::Rng rng(static_cast<int32_t>(Platform::Clock::TickMilliseconds()));
    // Make still sees the old card in the deck while it runs. The new one starts with state and
    // tries at zero.
    card = Make(rng, card.tier, &card);
    Save::Write();
    Changed.Raise();
}

bool Bounty::TryStart(int32_t index) {
    if (!ValidIndex(index)) return false;
    BountyCard& card = Deck()[static_cast<size_t>(index)];
    if (card.state == 2 || card.state == 3 || card.tries >= MaxTries) return false;
    // The try is spent and saved at the start, so leaving the match does not give it back.
    card.tries += 1;
    card.state = 1;
    Save::Write();
    Changed.Raise();
    return true;
}

// Marks the card as won if its condition holds for the given match state. A card already won or
// claimed is refused, so the same win is not reported twice.
bool Bounty::Complete(int32_t index, const BountyView& v) {
    if (!ValidIndex(index)) return false;
    BountyCard& card = Deck()[static_cast<size_t>(index)];
    if (card.state == 2 || card.state == 3) return false;
    if (!Conditions[static_cast<size_t>(card.cond)].Check(v)) return false;
    card.state = 2;
    Save::Write();
    Changed.Raise();
    return true;
}

void Bounty::Claim(int32_t index, bool twice, int32_t& coins, int32_t& shards, std::string& skin) {
    // The outputs are cleared first, so an invalid index reports an empty reward instead of the
    // caller's old values.
    coins = 0;
    shards = 0;
    skin.clear();
    if (!ValidIndex(index)) return;
    BountyCard& card = Deck()[static_cast<size_t>(index)];
    const int32_t factor = twice ? 2 : 1;
    coins = Coins[static_cast<size_t>(card.tier)] * factor;
    shards = Shards[static_cast<size_t>(card.tier)] * factor;
    // The shards go to the skin featured at the moment of claiming; its id is handed back so the
    // caller can show it.
    skin = Craft::Featured().Id;
    card.state = 3;
    // A saturating sum, so a very large balance does not wrap around.
    Save::Data().coins = Saturating::Add(Save::Data().coins, coins);
    Craft::AddShards(skin, shards);
    Save::Write();
    Changed.Raise();
}

int32_t Bounty::Claimable() {
    const std::vector<BountyCard>& deck = Deck();
    return static_cast<int32_t>(
        std::count_if(deck.begin(), deck.end(), [](const BountyCard& c) { return c.state == 2; }));
}

// Counts claimed cards as well as those still waiting, unlike Claimable.
int32_t Bounty::Done() {
    const std::vector<BountyCard>& deck = Deck();
    return static_cast<int32_t>(std::count_if(
        deck.begin(), deck.end(), [](const BountyCard& c) { return c.state == 2 || c.state == 3; }));
}

// Lets the relay condition appear only on levels where the player starts with a capped cell;
// elsewhere it could not be offered sensibly.
bool Bounty::HasCappedPlayer(const Core::LevelDef& l) {
    return std::any_of(l.Cells.begin(), l.Cells.end(),
                       [](const Core::CellDef& c) { return c.F == Core::Fac::Player && c.Cap > 0; });
}

// Counts what is active right now, for the progress text; the condition itself is judged by the
// match's recorded maximum, so the shown number can fall after the condition is lost.
int32_t Bounty::CurrentTentacles(const BountyView& v) {
    const auto& tentacles = v.World.Tentacles;
    return static_cast<int32_t>(std::count_if(
        tentacles.begin(), tentacles.end(),
        [](const Core::Tentacle* t) { return t->Faction == Core::Fac::Player && t->Active(); }));
}

}  // namespace Ovalisk::Game

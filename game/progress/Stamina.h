#pragma once

#include <cstdint>

#include "core/Event.h"

namespace Ovalisk::Game {

// Stamina ("培养液") over the save record: one point back every 20 minutes up to Max, extra points up
// to Cap from rewards, an unlimited spell, and one point charged per start of an ordinary level
// from index FreeLevels on, given back when that level is won.
class Stamina {
public:
    static constexpr int32_t Max = 5;
    static constexpr int32_t Cap = 15;
    static constexpr int32_t RegenSeconds = 1200;
    static constexpr int32_t AdGain = 2;
    static constexpr int32_t CoinPrice = 150;
    static constexpr int32_t CoinDaily = 3;
    static constexpr int32_t FreeLevels = 10;

    // Raised after every change of the value or of the unlimited time.
    static Core::Event<> Changed;

    static int32_t Value();
    static bool Unlimited();
    static int32_t UnlimitedSeconds();
    static int32_t SecondsToNext();
    static int32_t SecondsToFull();
    static bool Costs(int32_t level);
    static bool SpentThisMatch();
    static int32_t CoinBuysLeft();

    // Credits the points regenerated since the anchor. Does not write.
    static void Tick();
    static bool TrySpend(int32_t level);
    static bool RefundIfSpent();
    static void Forfeit();
    static void Add(int32_t n);
    static void GrantUnlimited(int32_t minutes);
    static void Fill();
    static bool BuyWithCoins();

    // Forgets the charge of the current match (run-time state only): a fresh process state.
    static void ResetRunState();

private:
    static bool _spent;
};

}  // namespace Ovalisk::Game

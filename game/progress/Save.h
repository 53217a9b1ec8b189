#pragma once

#include <cstdint>
#include <string>

#include "game/progress/SaveData.h"

namespace Ovalisk::Game {

// What a won level paid out; returned to the result screen, never stored.
struct WinResult {
    int32_t Stars = 0;
    bool NoLoss = false;
    bool InTime = false;
    int32_t Coins = 0;
    int32_t NewStars = 0;
    bool FirstClear = false;
};

// Holds the one live player record, loads it at start-up and writes it through after each change.
class Save {
public:
    static constexpr const char* Key = "ovalisk_save_v1";
    // Where a stored document that could not be read is kept before the first write replaces it.
    static constexpr const char* DamagedKey = "ovalisk_save_v1_damaged";
    static constexpr int32_t FirstClearCoins = 50;
    static constexpr int32_t NewStarCoins = 20;

    // The live record. Exists (as a default record) from the first call, before Load.
    static SaveData& Data();

    // Start-up: reads, repairs, rolls the day, regenerates stamina, applies the skin. Writes nothing.
    static void Load();
    // Stores the whole record at once. False when the store refused it.
    static bool Write();
    // Starts over, keeping the player's switches (sound, music, vibration, skipping the preparation
    // screen, the stamina reminder), the consent and what was bought; writes.
    static void ResetProgress();

    static int32_t AidThreshold(int32_t level);
    // Both ignore a level index outside the catalogue: nothing is recorded, RecordLoss answers the
    // streak as it was and RecordWin an empty result.
    static int32_t RecordLoss(int32_t level);
    static WinResult RecordWin(int32_t level, bool noLoss, bool inTime, float time);

private:
    static bool IsLevel(int32_t level);
    static void Repair(SaveData& data);

    // Text of a stored document that failed to load, waiting to be kept aside at the next write.
    static std::string _damaged;
};

}  // namespace Ovalisk::Game

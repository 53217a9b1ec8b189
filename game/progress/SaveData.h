#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ovalisk::Game {

// A named integer: a daily counter, or the shards held of one skin.
struct Counter {
    std::string key;
    int32_t n = 0;
};

// One of the day's bounty cards. state: 0 open, 1 started, 2 condition met, 3 reward claimed.
struct BountyCard {
    int32_t level = 0;
    int32_t cond = 0;
    int32_t tier = 0;
    int32_t tries = 0;
    int32_t state = 0;
};

// Everything the player keeps between runs. The fields are stored under their own names, in this
// order, as one JSON object; levels are addressed by zero-based index.
class SaveData {
public:
    int32_t unlocked = 1;
    std::vector<int32_t> stars;
    std::vector<float> bestTimes;
    int32_t coins = 0;
    std::vector<std::string> skins{"green"};
    std::string skin = "green";
    bool sound = true;
    bool music = true;
    bool haptics = true;
    bool consent = false;
    bool tutorialDone = false;
    std::vector<int32_t> chaptersSeen{0};
    std::vector<std::string> skinsSeen{"green"};
    int32_t stamina = 5;
    int64_t staminaAnchor = 0;
    int32_t staminaEmptyCount = 0;
    bool staminaGiftUsed = false;
    bool staminaRemind = false;
    int64_t unlimitedUntil = 0;
    bool pendingMatch = false;
    std::string day;
    std::vector<Counter> daily;
    std::vector<int32_t> items{0, 0, 0, 0, 0, 0};
    bool skipPrep = false;
    bool itemGiftShown = false;
    int32_t lossLevel = -1;
    int32_t lossStreak = 0;
    bool freeRetry = false;
    std::string challengeDay;
    int32_t challengeBest = 0;
    int32_t challengePlays = 0;
    int32_t challengeBonus = 0;
    bool challengeCleared = false;
    std::string checkinDay;
    int32_t checkinStreak = 0;
    std::string bountyDay;
    std::vector<BountyCard> bounties;
    std::vector<Counter> shards;
    int32_t wildShards = 0;
    bool noAds = false;
    bool starterBought = false;
    bool firstChargeBought = false;
    int64_t starterStart = 0;
    int32_t monthCardDays = 0;
    std::string monthCardClaimDay;
    std::vector<int32_t> monthCardClaimed;

    // Best stars of a level; 0 past the end of the list.
    int32_t StarsOf(int32_t level) const;
    // Fastest winning time of a level in seconds; 0 when none is recorded.
    float BestTime(int32_t level) const;
    int32_t TotalStars() const;

    // Brings every field into the range the game itself can reach, so that a document edited by
    // hand, written by an older build or damaged on disk grants nothing impossible and breaks no
    // arithmetic: counts and balances never below 0, stars 0-3 and times >= 0 for the levels that
    // exist, stamina 0-Stamina::Cap, Unix times within years 1970-9999, a losing streak only on a
    // real level, bounty tries 0-Bounty::MaxTries and states 0-3, challenge bonus plays at most the
    // day's ads, month-card claims 0-30; entries of the seen-chapter and claimed-day lists that
    // name nothing are dropped. FromJson applies it to every document it reads.
    void ClampToRanges();

    // The compact JSON document of this record, keys in field order.
    std::string ToJson() const;
    // Reads a document written by ToJson or by an older version of the game. Keys that are missing,
    // null or of the wrong type keep their defaults; unknown keys are ignored. Empty when the text is
    // not JSON or not a JSON object (a literal null included).
    static std::optional<SaveData> FromJson(const std::string& text);
};

}  // namespace Ovalisk::Game

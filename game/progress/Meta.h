#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/SaveData.h"

namespace Ovalisk::Game {

// The progression layer's sense of time: UTC seconds for everything that runs out or regenerates,
// the local calendar date for everything counted per day, and the daily counters of the save record.
class Meta {
public:
    // Current UTC time in whole Unix seconds.
    static int64_t Now();
    // Local date, "yyyy-MM-dd".
    static std::string Today();
    // The local date before today, "yyyy-MM-dd".
    static std::string Yesterday();
    // Whole seconds from the local now to the next local midnight.
    static int32_t SecondsToMidnight();

    // Empties the daily counters when the local date has changed. Does not write.
    static void RollDay();
    static int32_t Count(const std::string& key);
    // Adds to a daily counter; the caller writes.
    static void Add(const std::string& key, int32_t n);

    static int32_t Get(const std::vector<Counter>& list, const std::string& key);
    static void Set(std::vector<Counter>& list, const std::string& key, int32_t n);

    // Hash of a string's UTF-16 code units; seeds the daily content so it depends only on the date.
    static int32_t Seed(const std::string& s);
    // Countdown text: "mm:ss", or "hh:mm:ss" from one hour on or when forced.
    static std::string Hms(int32_t sec, bool forceHours = false);
    // Local clock time the given number of seconds from now, "HH:mm".
    static std::string ClockIn(int32_t seconds);
};

}  // namespace Ovalisk::Game

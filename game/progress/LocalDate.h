#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Ovalisk::Game {

// Calendar arithmetic on the "yyyy-MM-dd" strings the day clock hands out.
class LocalDate {
public:
    // Days from 1970-01-01 to the date; empty when the text is not a valid date.
    static std::optional<int32_t> DayNumber(const std::string& ymd);
    // Whole days from `from` to `to` (negative when `to` is earlier); 0 when either is not a date.
    static int32_t DaysBetween(const std::string& from, const std::string& to);
    // Day of the week, 0 for Monday to 6 for Sunday.
    static int32_t Weekday(int32_t dayNumber);
};

}  // namespace Ovalisk::Game

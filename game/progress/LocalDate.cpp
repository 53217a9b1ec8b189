/*
 * Turns date text into a day count, so that differences and weekdays become integer arithmetic.
 */
#include "game/progress/LocalDate.h"

#include <chrono>
#include <cstdio>

namespace Ovalisk::Game {

std::optional<int32_t> LocalDate::DayNumber(const std::string& ymd) {
    int y = 0;
    unsigned m = 0, d = 0;
    int consumed = 0;
    if (std::sscanf(ymd.c_str(), "%4d-%2u-%2u%n", &y, &m, &d, &consumed) != 3) return std::nullopt;
    // Trailing text fails here: "2024-01-05x" has 11 characters but only 10 are consumed.
    if (static_cast<size_t>(consumed) != ymd.size()) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // Refuses impossible dates such as February 30.
    if (!date.ok()) return std::nullopt;
    return static_cast<int32_t>(std::chrono::sys_days(date).time_since_epoch().count());
}

int32_t LocalDate::DaysBetween(const std::string& from, const std::string& to) {
    const std::optional<int32_t> a = DayNumber(from);
    const std::optional<int32_t> b = DayNumber(to);
    if (!a || !b) return 0;
    return *b - *a;
}

// Adding 7 handles days before 1970: -4 gives -1, then 6, a Sunday.
int32_t LocalDate::Weekday(int32_t dayNumber) {
    // 1970-01-01 was a Thursday (3 with Monday as 0).
    return ((dayNumber + 3) % 7 + 7) % 7;
}

}  // namespace Ovalisk::Game

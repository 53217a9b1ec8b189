/*
 * Turns local calendar dates into UTC seconds and reads the saved record back from disk for the
 * progression tests.
 */
#include "ProgressionFixture.h"

#include <chrono>

#include "platform/PreferenceStore.h"

namespace Ovalisk::Game::Testing {

int64_t ProgressionTest::LocalDate(int year, unsigned month, unsigned day, int64_t secondsIntoDay) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // The default noon on 2026-03-10 becomes 04:00 UTC, eight hours before BaseUtcSeconds.
    return date.time_since_epoch().count() * Day - LocalOffset + secondsIntoDay;
}

SaveData ProgressionTest::Stored() {
    // A missing or unreadable record fails the test but still returns a default one, so the caller
    // can go on.
    const std::optional<std::string> text = Platform::PreferenceStore::Get(Save::Key);
    EXPECT_TRUE(text.has_value());
    std::optional<SaveData> data = SaveData::FromJson(text.value_or(""));
    EXPECT_TRUE(data.has_value());
    return data.value_or(SaveData());
}

}  // namespace Ovalisk::Game::Testing

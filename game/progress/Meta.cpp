/*
 * Supplies the time, the local calendar dates and the daily counters for the progression code.
 * Clock readings are UTC and are shifted by the local offset before they are split into days. The
 * daily counters belong to the date saved beside them, so Count and Add call RollDay before
 * touching the list. Get and Set work on whatever list they are given and make no such check.
 */
#include "game/progress/Meta.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "game/progress/Saturating.h"
#include "game/progress/Save.h"
#include "platform/Clock.h"

namespace Ovalisk::Game {

namespace {

using Platform::Clock;

constexpr int64_t DaySeconds = 86400;

// Rounds down where C++ division rounds toward zero: -1 over 86400 gives -1, so a moment just
// before 1970 falls in the previous day.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The offset is looked up for the given instant, not for the present one, so a future time gets
// the offset in force then.
int64_t LocalSeconds(int64_t utc) {
    return utc + Clock::LocalOffsetAt(utc);
}

std::string FormatDate(int64_t dayNumber) {
    using namespace std::chrono;
    year_month_day date{sys_days{days{dayNumber}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

int64_t LocalDayNumber() {
    return FloorDiv(LocalSeconds(Meta::Now()), DaySeconds);
}

// Calls f with each UTF-16 code unit of a UTF-8 string. A malformed sequence counts as U+FFFD.
template <class F>
void ForEachUtf16Unit(const std::string& s, F f) {
    // Goes through unsigned char, since a signed char would sign-extend bytes from 0x80 up.
    auto byte = [&s](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
    auto emit = [&f](uint32_t cp) {
        if (cp < 0x10000) {
            f(static_cast<uint16_t>(cp));
            return;
        }
        // Code points past 0xFFFF become a surrogate pair: 0x1F600 leaves 0xF600, which splits
        // into 0xD83D and 0xDE00.
        cp -= 0x10000;
        f(static_cast<uint16_t>(0xD800 + (cp >> 10)));
        f(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    };
    size_t i = 0;
    while (i < s.size()) {
        uint32_t lead = byte(i);
        size_t extra = 0;
        // `least` is the smallest code point that needs this sequence length; anything below it is
        // an overlong form and counts as malformed.
        uint32_t cp = 0, least = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            emit(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the string before any of them is read.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            ok = (byte(i + k) & 0xC0) == 0x80;
            cp = cp << 6 | (byte(i + k) & 0x3F);
        }
        if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            emit(0xFFFD);
            // Skips only the lead byte, so decoding resumes at the very next one. A three-byte
            // sequence cut after two bytes therefore yields U+FFFD twice.
            ++i;
            continue;
        }
        emit(cp);
        i += extra + 1;
    }
}

// The pointer refers into the vector, so it must not be kept across an insertion.
Counter* Find(std::vector<Counter>& list, const std::string& key) {
    for (Counter& c : list) {
        if (c.key == key) return &c;
    }
    return nullptr;
}

}  // namespace

int64_t Meta::Now() {
    return Clock::UtcSeconds();
}

std::string Meta::Today() {
    return FormatDate(LocalDayNumber());
}

std::string Meta::Yesterday() {
    return FormatDate(LocalDayNumber() - 1);
}

int32_t Meta::SecondsToMidnight() {
    int64_t nowMs = Clock::UtcMilliseconds();
    int64_t nowS = FloorDiv(nowMs, 1000);
    int64_t localMs = nowMs + int64_t(Clock::LocalOffsetAt(nowS)) * 1000;
    // Start of the following local day. Exactly at midnight this is a whole day ahead, not zero.
    int64_t midnightLocalMs = (FloorDiv(localMs, DaySeconds * 1000) + 1) * DaySeconds * 1000;
    // The offset at midnight itself decides when it comes (a daylight-saving change may fall between).
    int64_t guessUtcS = midnightLocalMs / 1000 - Clock::LocalOffsetAt(nowS);
    // If the offset grows from 3600 to 7200 seconds before midnight, midnight comes an hour sooner
    // than the guess.
    int64_t midnightUtcMs = midnightLocalMs - int64_t(Clock::LocalOffsetAt(guessUtcS)) * 1000;
    int64_t seconds = std::max<int64_t>(0, (midnightUtcMs - nowMs) / 1000);
    return static_cast<int32_t>(std::min<int64_t>(seconds, std::numeric_limits<int32_t>::max()));
}

void Meta::RollDay() {
    SaveData& data = Save::Data();
    std::string today = Today();
    // Any difference counts, so a clock set back to an earlier date empties the counters too.
    if (data.day == today) return;
    data.day = today;
    data.daily.clear();
}

int32_t Meta::Count(const std::string& key) {
    RollDay();
    return Get(Save::Data().daily, key);
}

void Meta::Add(const std::string& key, int32_t n) {
    RollDay();
    std::vector<Counter>& daily = Save::Data().daily;
    if (Counter* c = Find(daily, key)) {
        c->n = Saturating::Add(c->n, n);
    } else {
        daily.push_back({key, n});
    }
}

int32_t Meta::Get(const std::vector<Counter>& list, const std::string& key) {
    for (const Counter& c : list) {
        // The first match wins, as in Find, so reading and changing agree on the entry even if a
        // key occurs twice.
        if (c.key == key) return c.n;
    }
    return 0;
}

void Meta::Set(std::vector<Counter>& list, const std::string& key, int32_t n) {
    if (Counter* c = Find(list, key)) {
        c->n = n;
    } else {
        list.push_back({key, n});
    }
}

// Computes h * 31 + unit from a start of 17, wrapping in unsigned arithmetic: "a" gives 17 * 31 +
// 97 = 624. The final mask drops the top bit, so the result is never negative.
int32_t Meta::Seed(const std::string& s) {
    uint32_t h = 17;
    ForEachUtf16Unit(s, [&h](uint16_t unit) { h = h * 31u + unit; });
    return static_cast<int32_t>(h & 0x7FFFFFFFu);
}

std::string Meta::Hms(int32_t sec, bool forceHours) {
    sec = std::max(sec, 0);
    char text[32];
    // 3599 gives "59:59" and 3600 gives "01:00:00"; negative input has already become 0.
    if (sec >= 3600 || forceHours) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", sec / 3600, sec / 60 % 60, sec % 60);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", sec / 60 % 60, sec % 60);
    }
    return text;
}

std::string Meta::ClockIn(int32_t seconds) {
    int64_t local = LocalSeconds(Now() + seconds);
    // Rounding down keeps this within 0 to 86399.
    int64_t inDay = local - FloorDiv(local, DaySeconds) * DaySeconds;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60));
    return text;
}

}  // namespace Ovalisk::Game

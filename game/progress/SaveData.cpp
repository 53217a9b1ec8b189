/*
 * Converts the player record to JSON text and back, and answers lookups on its star and time
 * lists. VisitFields names the stored fields of each record type, and Writer and Reader are the
 * visitors handed to it. Overloads of ToJson and FromJson treat the single values and recurse
 * through lists into nested records. Reading is tolerant: a missing or ill-formed field keeps its
 * default, and only text that is not a JSON object yields no record.
 */
#include "game/progress/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace Ovalisk::Game {

namespace {

using Json = nlohmann::ordered_json;

// Lets one VisitFields template take a const record for writing and a mutable one for reading,
// while keeping the overloads for the different record types apart.
template <class Record, class T>
concept RecordOf = std::is_same_v<std::remove_const_t<Record>, T>;

// The one list of stored fields, in document order; both directions of the mapping walk it.
template <RecordOf<SaveData> Record, class Visitor>
void VisitFields(Record& d, Visitor& v) {
    // The strings are the stored keys. If one is renamed, the value in an existing document is no
    // longer found and the field falls back to its default.
    v("unlocked", d.unlocked);
    v("stars", d.stars);
    v("bestTimes", d.bestTimes);
    v("coins", d.coins);
    v("skins", d.skins);
    v("skin", d.skin);
    v("sound", d.sound);
    v("music", d.music);
    v("haptics", d.haptics);
    v("consent", d.consent);
    v("tutorialDone", d.tutorialDone);
    v("chaptersSeen", d.chaptersSeen);
    v("skinsSeen", d.skinsSeen);
    v("stamina", d.stamina);
    v("staminaAnchor", d.staminaAnchor);
    v("staminaEmptyCount", d.staminaEmptyCount);
    v("staminaGiftUsed", d.staminaGiftUsed);
    v("staminaRemind", d.staminaRemind);
    v("unlimitedUntil", d.unlimitedUntil);
    v("pendingMatch", d.pendingMatch);
    v("day", d.day);
    v("daily", d.daily);
    v("items", d.items);
    v("skipPrep", d.skipPrep);
    v("itemGiftShown", d.itemGiftShown);
    v("lossLevel", d.lossLevel);
    v("lossStreak", d.lossStreak);
    v("freeRetry", d.freeRetry);
    v("challengeDay", d.challengeDay);
    v("challengeBest", d.challengeBest);
    v("challengePlays", d.challengePlays);
    v("challengeBonus", d.challengeBonus);
    v("challengeCleared", d.challengeCleared);
    v("checkinDay", d.checkinDay);
    v("checkinStreak", d.checkinStreak);
    v("bountyDay", d.bountyDay);
    v("bounties", d.bounties);
    v("shards", d.shards);
    v("wildShards", d.wildShards);
    v("noAds", d.noAds);
    v("starterBought", d.starterBought);
    v("firstChargeBought", d.firstChargeBought);
    v("starterStart", d.starterStart);
    v("monthCardDays", d.monthCardDays);
    v("monthCardClaimDay", d.monthCardClaimDay);
    v("monthCardClaimed", d.monthCardClaimed);
}

template <RecordOf<Counter> Record, class Visitor>
void VisitFields(Record& c, Visitor& v) {
    v("key", c.key);
    v("n", c.n);
}

template <RecordOf<BountyCard> Record, class Visitor>
void VisitFields(Record& b, Visitor& v) {
    v("level", b.level);
    v("cond", b.cond);
    v("tier", b.tier);
    v("tries", b.tries);
    v("state", b.state);
}

// ---- record to JSON ----

// The shortest decimal that reads back as the same float, so 12.3f is stored as 12.3.
Json FloatToJson(float f) {
    // JSON has no form for infinity or NaN, so these are stored as 0.
    if (!std::isfinite(f)) return Json(0.0);
    char text[32];
    // One byte is held back, because to_chars writes no terminator and strtod needs one.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    *end = '\0';
    // Widening 12.3f directly would store 12.300000190734863; going through the short text gives
    // the double that prints as 12.3.
    return Json(std::strtod(text, nullptr));
}

Json ToJson(int32_t v) {
    return Json(v);
}
Json ToJson(int64_t v) {
    return Json(v);
}
Json ToJson(bool v) {
    return Json(v);
}
Json ToJson(const std::string& v) {
    return Json(v);
}
Json ToJson(float v) {
    return FloatToJson(v);
}

// Declared ahead because the overloads for nested records call it, while its definition needs
// Writer and so comes later.
template <class T>
Json ObjectToJson(const T& record);

Json ToJson(const Counter& v) {
    return ObjectToJson(v);
}
Json ToJson(const BountyCard& v) {
    return ObjectToJson(v);
}

// For elements such as int32_t or float, the inner call finds only overloads declared above this
// point, so those must stay in front.
template <class T>
Json ToJson(const std::vector<T>& list) {
    Json array = Json::array();
    for (const T& item : list) array.push_back(ToJson(item));
    return array;
}

// Assigns by key into an ordered object, so the document keeps the order in which VisitFields
// calls it.
struct Writer {
    Json& Out;
    template <class T>
    void operator()(const char* key, const T& field) {
        Out[key] = ToJson(field);
    }
};

template <class T>
Json ObjectToJson(const T& record) {
    Json object = Json::object();
    Writer writer{object};
    VisitFields(record, writer);
    return object;
}

// ---- JSON to record: each reader fills its target only when the value has the right form ----

bool FromJson(const Json& j, int64_t& out) {
    // The parser holds non-negative integers as unsigned, so that form is tested first and a value
    // above the int64 limit is refused before it could wrap.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    // Refuses numbers written with a fraction, even 5.0.
    if (!j.is_number_integer()) return false;
    out = j.get<int64_t>();
    return true;
}

bool FromJson(const Json& j, int32_t& out) {
    // Read wide first, so that 3000000000 is refused instead of wrapping to a negative number.
    int64_t wide = 0;
    if (!FromJson(j, wide)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(wide);
    return true;
}

bool FromJson(const Json& j, float& out) {
    // Integers pass as well, so a time stored as 12 still loads.
    if (!j.is_number()) return false;
    auto f = static_cast<float>(j.get<double>());
    // A double too large for a float, such as 1e300, ends up infinite and is refused.
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

bool FromJson(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool FromJson(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

template <class T>
bool ObjectFromJson(const Json& j, T& record);

bool FromJson(const Json& j, Counter& out) {
    return ObjectFromJson(j, out);
}
bool FromJson(const Json& j, BountyCard& out) {
    return ObjectFromJson(j, out);
}

// A list is taken only when every element has the right form; otherwise the field keeps its default.
template <class T>
bool FromJson(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    // Filled aside and moved over at the end, so a bad element leaves `out` as it was.
    std::vector<T> list;
    list.reserve(j.size());
    for (const Json& element : j) {
        T item{};
        if (!FromJson(element, item)) return false;
        list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
}

struct Reader {
    const Json& In;
    template <class T>
    void operator()(const char* key, T& field) {
        auto it = In.find(key);
        // The result can be ignored, since a reader that refuses a value leaves the field
        // unchanged.
        if (it != In.end()) FromJson(*it, field);
    }
};

template <class T>
bool ObjectFromJson(const Json& j, T& record) {
    // Only a value that is not an object fails. Inside a list, a counter without "n" is therefore
    // accepted with its default count, and the list is kept.
    if (!j.is_object()) return false;
    Reader reader{j};
    VisitFields(record, reader);
    return true;
}

}  // namespace

int32_t SaveData::StarsOf(int32_t level) const {
    // A level past the end of the list has no entry yet and reads as 0 stars.
    if (level < 0 || static_cast<size_t>(level) >= stars.size()) return 0;
    return stars[static_cast<size_t>(level)];
}

float SaveData::BestTime(int32_t level) const {
    if (level < 0 || static_cast<size_t>(level) >= bestTimes.size()) return 0;
    return bestTimes[static_cast<size_t>(level)];
}

int32_t SaveData::TotalStars() const {
    // Wide, since a record filled in by hand has not been brought into range.
    int64_t total = 0;
    for (int32_t s : stars) total += s;
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string SaveData::ToJson() const {
    // An indent of -1 gives a single line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw and nothing could be saved.
    return ObjectToJson(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<SaveData> SaveData::FromJson(const std::string& text) {
    // With exceptions turned off, broken text comes back as a discarded value, which the next line
    // checks.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveData data;
    ObjectFromJson(j, data);
    // Runs last, because the readers check only the form of a value: a negative coin balance is a
    // valid int32 and gets past them.
    data.ClampToRanges();
    return data;
}

}  // namespace Ovalisk::Game

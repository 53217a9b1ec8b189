#include "game/draw/CellAtlas.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "game/draw/VectorBatch.h"
#include "platform/Material.h"
#include "platform/Resources.h"
#include "platform/Texture.h"

namespace Ovalisk::Game {

namespace {

using Json = nlohmann::json;

constexpr const char* TierDigits[3] = {"0", "1", "2"};

// The sane range of each size of the description. The ring divides every shell's size and the
// span scales every scale sprite: 1e-40 or 1e39 would make them vanish or cover the field.
struct Range {
    const char* Key;
    double Lo;
    double Hi;
};
constexpr Range RingRange{"ring", 0.05, 0.5};
constexpr Range ScaleSpanRange{"scaleSpan", 1, 1024};
constexpr Range ScaleLenRange{"scaleLen", 0.5, 1024};
// Rectangles are fractions of the texture, so a little rounding past 1 is all they may show.
constexpr double RectSlack = 1e-6;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A size of the description keeps its default when the key is absent, of another type or outside
// its range; the last two are reported.
void Size(const Json& doc, const Range& range, float& out, std::vector<std::string>& problems) {
    auto it = doc.find(range.Key);
    if (it == doc.end()) return;
    if (!it->is_number()) {
        problems.push_back(std::string(range.Key) + " is not a number");
        return;
    }
    const double v = it->get<double>();
    if (!(v >= range.Lo && v <= range.Hi)) {
        problems.push_back(std::string(range.Key) + " " + Number(v) + " lies outside " + Number(range.Lo) +
                           ".." + Number(range.Hi));
        return;
    }
    out = static_cast<float>(v);
}

// Numbers of a list; other elements are left out. A value past float range reads as an infinity
// of its sign (a plain narrowing cast would be undefined), which every range check refuses.
template <typename T>
std::vector<T> Numbers(const Json& list) {
    std::vector<T> out;
    for (const Json& v : list) {
        if constexpr (std::is_same_v<T, float>) {
            if (!v.is_number()) continue;
            const double d = v.get<double>();
            const double top = std::numeric_limits<float>::max();
            const float inf = std::numeric_limits<float>::infinity();
            out.push_back(d > top ? inf : d < -top ? -inf : static_cast<float>(d));
        } else {
            if (v.is_number_integer()) out.push_back(v.get<T>());
        }
    }
    return out;
}

template <typename T>
void List(const Json& doc, const char* key, std::vector<T>& out) {
    auto it = doc.find(key);
    if (it != doc.end() && it->is_array()) out = Numbers<T>(*it);
}

// A rectangle inside the texture: four numbers, each a fraction, not reaching past the edges.
bool InsideTexture(const std::vector<float>& r) {
    if (r.size() != 4) return true;  // not a rectangle at all; it reads as absent without a word
    const bool fractions = std::all_of(r.begin(), r.end(), [](float v) { return v >= 0 && v <= 1; });
    return fractions && r[0] + r[2] <= 1 + RectSlack && r[1] + r[3] <= 1 + RectSlack;
}

std::vector<CellAtlas::Entry> Entries(const Json& doc, const char* key, std::vector<std::string>& problems) {
    std::vector<CellAtlas::Entry> out;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return out;
    for (const Json& e : *it) {
        if (!e.is_object()) continue;
        CellAtlas::Entry entry;
        auto name = e.find("name");
        if (name != e.end() && name->is_string()) entry.name = name->get<std::string>();
        List(e, "r", entry.r);
        if (!InsideTexture(entry.r)) {
            problems.push_back(std::string(key) + " \"" + entry.name + "\" reaches outside the texture");
            continue;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

CellAtlas::Data& CellAtlas::State() {
    static Data data;
    return data;
}

void CellAtlas::SetLogSink(std::function<void(const std::string&)> sink) {
    State()._log = std::move(sink);
}

void CellAtlas::Log(const std::string& line) {
    if (State()._log) {
        State()._log(line);
        return;
    }
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
}

bool CellAtlas::ReadMeta(const std::string& text, Meta& meta, std::string& error,
                         std::vector<std::string>& problems) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "CellAtlas.json is not a JSON object";
        return false;
    }
    List(doc, "size", meta.size);
    meta.shells = Entries(doc, "shells", problems);
    meta.scales = Entries(doc, "scales", problems);
    Size(doc, RingRange, meta.ring, problems);
    Size(doc, ScaleSpanRange, meta.scaleSpan, problems);
    Size(doc, ScaleLenRange, meta.scaleLen, problems);
    List(doc, "scaleTip", meta.scaleTip);
    return true;
}

void CellAtlas::Store(const std::string& prefix, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        // A rectangle that is not four numbers would draw garbage; the key reads as absent instead.
        if (e.name.empty() || e.r.size() != 4) continue;
        State()._rects[prefix + e.name] = Vec4{e.r[0], e.r[1], e.r[2], e.r[3]};
    }
}

// Everything that needs no GL. The image stays undecoded when the description is missing, as
// there is nothing to load then.
CellAtlas::Files CellAtlas::Read() {
    Files files;
    std::string error;
    files.Text = Platform::Resources::ReadText(ResourcePath, ".json", error);
    files.Found = Platform::Resources::Find(ResourcePath, ".png", error).has_value();
    if (!files.Text || !files.Found) return files;
    std::optional<std::vector<uint8_t>> bytes = Platform::Resources::ReadBytes(ResourcePath, ".png", files.Error);
    if (!bytes) return files;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &files.Width,
                                            &files.Height, &channels, 4);
    if (!pixels) {
        files.Error = "image \"" + std::string(ResourcePath) + ".png\" cannot be decoded: " + stbi_failure_reason();
        return files;
    }
    files.Rgba.assign(pixels, pixels + static_cast<size_t>(files.Width) * files.Height * 4);
    stbi_image_free(pixels);
    return files;
}

void CellAtlas::Prefetch() {
    Data& d = State();
    if (d._tried || d._pending.valid()) return;
    d._pending = std::async(std::launch::async, Read);
}

bool CellAtlas::Decoded() {
    const std::future<Files>& pending = State()._pending;
    return pending.valid() && pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void CellAtlas::DropPrefetch() {
    Data& d = State();
    if (!d._pending.valid()) return;
    d._pending.wait();
    d._pending = {};
}

void CellAtlas::Load() {
    Data& d = State();
    if (d._tried) return;
    // The texture and the shared material need the GL context. Code that runs before the window
    // exists (or without one, as some tests do) sees an empty atlas and the load waits for the
    // context instead of failing for good.
    if (SDL_GL_GetCurrentContext() == nullptr) return;
    d._tried = true;
    // Lookups made while waiting cached empty rectangles; they must not outlive the wait.
    d._shellCache.clear();
    d._scaleCache.clear();
    Files files = d._pending.valid() ? d._pending.get() : Read();
    if (!files.Text || !files.Found) {
        Log(MissingError);
        return;
    }
    Meta meta;
    std::vector<std::string> problems;
    std::string error;
    std::shared_ptr<Platform::Texture> texture;
    if (!ReadMeta(*files.Text, meta, error, problems) ||
        !(texture = Platform::Texture::FromPixels(files.Width, files.Height, files.Rgba))) {
        Log(std::string(MissingError) + " (" + (error.empty() ? files.Error : error) + ")");
        return;
    }
    if (!problems.empty()) Log(std::string(BadValueError) + Joined(problems));
    Store("shell/", meta.shells);
    Store("scale/", meta.scales);
    d._ring = meta.ring;
    d._scaleSpan = meta.scaleSpan;
    d._scaleLen = meta.scaleLen;
    d._texture = std::move(texture);
    d._loaded = true;
    if (Platform::Material* material = VectorBatch::SharedMaterial())
        material->SetTexture("_CellAtlas", d._texture);
}

void CellAtlas::Reset() {
    // A read still under way finishes first (the future waits for it); its result is dropped.
    std::function<void(const std::string&)> log = std::move(State()._log);
    State() = Data{};
    State()._log = std::move(log);
}

std::string_view CellAtlas::Key(int32_t faction, const Theme::Skin* skin) {
    if (faction == 3) return "O";
    if (faction == 2) return "R";
    if (faction != 1) return "N";
    const std::string& id = (skin != nullptr ? *skin : Theme::CurrentSkin()).Id;
    if (id == "cyan") return "B";
    if (id == "purple") return "V";
    if (id == "galaxy") return "S";
    return "P";
}

std::string_view CellAtlas::ScaleKey(std::string_view key) {
    if (key == "S" || key == "N") return "W";
    return key;
}

CellAtlas::Vec4 CellAtlas::Rect(std::string_view key) {
    Load();
    const auto& rects = State()._rects;
    auto it = rects.find(key);
    return it == rects.end() ? Vec4{} : it->second;
}

CellAtlas::Vec4 CellAtlas::Shell(std::string_view key, int tier) {
    Load();
    auto& cache = State()._shellCache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::array<Vec4, 3> tiers;
        for (int i = 0; i < 3; ++i) tiers[i] = Rect("shell/" + std::string(key) + TierDigits[i]);
        it = cache.emplace(std::string(key), tiers).first;
    }
    return it->second[static_cast<size_t>(std::clamp(tier, 0, 2))];
}

CellAtlas::Vec4 CellAtlas::Mini(int variant) {
    return Rect(variant != 0 ? "shell/MB" : "shell/MA");
}

CellAtlas::Vec4 CellAtlas::Scale(std::string_view key) {
    Load();
    auto& cache = State()._scaleCache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(std::string(key), Rect("scale/" + std::string(ScaleKey(key)))).first;
    return it->second;
}

float CellAtlas::ShellHalf(float radius) {
    return radius / Ring() * 0.5f;
}

float CellAtlas::Ring() {
    Load();
    return State()._ring;
}

float CellAtlas::ScaleSpan() {
    Load();
    return State()._scaleSpan;
}

float CellAtlas::ScaleLen() {
    Load();
    return State()._scaleLen;
}

const std::shared_ptr<Platform::Texture>& CellAtlas::Texture() {
    Load();
    return State()._texture;
}

}  // namespace Ovalisk::Game

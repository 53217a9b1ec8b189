#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/draw/Theme.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Texture;
}

namespace Ovalisk::Game {

// The one texture of pre-rendered cell shells and tentacle scales, with its description, both at
// the resource path "Cells/CellAtlas" (made by tools/atlas). Lookups answer the image's rectangle
// (x, y, width, height) in texture fractions from the atlas's top-left, the form the sprite shape
// reads; an unknown key, or a missing atlas, answers (0, 0, 0, 0), which draws nothing.
//
// Keys: a faction look ("P", "B", "V", "S" for the player's skins, "R", "O", "N") gives shells
// "shell/<key><tier>" for tiers 0..2; "shell/MA" and "shell/MB" are the two small neutral looks;
// scales are "scale/<key>" for "P", "B", "V", "R", "O" and the white, tintable "W".
class CellAtlas {
public:
    using Vec4 = Platform::Vec4;

    static constexpr const char* ResourcePath = "Cells/CellAtlas";
    static constexpr const char* MissingError = "[CellAtlas] 缺少图集，先运行 Tools/build_cell_atlas.py";
    // The start of the line for values of the description that were refused (their defaults stand).
    static constexpr const char* BadValueError = "[CellAtlas] CellAtlas.json: ";

    // One image of the description: its name and rectangle.
    struct Entry {
        std::string name;
        std::vector<float> r;
    };
    // The description document (keys as written in CellAtlas.json).
    struct Meta {
        std::vector<int> size;
        std::vector<Entry> shells;
        std::vector<Entry> scales;
        float ring = 0.27f;
        float scaleSpan = 56;
        float scaleLen = 20.5f;
        std::vector<float> scaleTip;
    };

    // Starts reading the description and decoding the image on a worker thread, so that the Load
    // that follows on the GL thread only has to upload it. Needs no GL context; a second call
    // before that Load, or one after it, does nothing.
    static void Prefetch();
    // True once a prefetch has read and decoded the files, so that Load would not wait for it.
    static bool Decoded();
    // Waits for a prefetch still under way and drops what it read (the next Load reads the files
    // itself), so that no decoding outlives the start-up that began it.
    static void DropPrefetch();
    // Loads the image and the description once; a failed load is not retried. Every lookup calls
    // it first. Without a current GL context it does nothing yet (lookups answer empty rectangles).
    static void Load();
    // Forgets the atlas and its caches so that the next lookup loads again (tests, a resource
    // folder switched at run time).
    static void Reset();
    static bool Loaded() { return State()._loaded; }

    // The look of a faction: "O" orange, "R" red, the player's by skin id (the current skin when
    // none is given), "N" for neutral and anything else.
    static std::string_view Key(int32_t faction, const Theme::Skin* skin = nullptr);
    // The scale look of a key: the rainbow skin and neutral share the white scale.
    static std::string_view ScaleKey(std::string_view key);

    static Vec4 Rect(std::string_view key);
    static Vec4 Shell(std::string_view key, int tier);
    static Vec4 Mini(int variant);
    static Vec4 Scale(std::string_view key);
    // Half the side of a shell sprite whose rim has this radius.
    static float ShellHalf(float radius);

    static float Ring();
    static float ScaleSpan();
    static float ScaleLen();
    static const std::shared_ptr<Platform::Texture>& Texture();

    // Where the single error line goes; the platform log by default. Tests listen here.
    static void SetLogSink(std::function<void(const std::string&)> sink);

    // Reads a description. False (and why in `error`) when it is not a JSON object; values that
    // are out of their sane ranges keep their defaults and are told in `problems`. Needs no GL.
    static bool ReadMeta(const std::string& text, Meta& meta, std::string& error,
                         std::vector<std::string>& problems);

private:
    // The files as read and decoded, before any GL.
    struct Files {
        std::optional<std::string> Text;
        bool Found = false;
        int Width = 0, Height = 0;
        std::vector<uint8_t> Rgba;
        std::string Error;  // why the image did not decode, if it did not
    };
    static Files Read();

    struct Data {
        bool _loaded = false;
        bool _tried = false;
        std::map<std::string, Vec4, std::less<>> _rects;
        std::map<std::string, std::array<Vec4, 3>, std::less<>> _shellCache;
        std::map<std::string, Vec4, std::less<>> _scaleCache;
        float _ring = 0.27f;
        float _scaleSpan = 56;
        float _scaleLen = 20.5f;
        std::shared_ptr<Platform::Texture> _texture;
        std::future<Files> _pending;
        std::function<void(const std::string&)> _log;
    };
    static Data& State();
    static void Log(const std::string& line);
    static void Store(const std::string& prefix, const std::vector<Entry>& entries);
};

}  // namespace Ovalisk::Game

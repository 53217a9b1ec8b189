#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/Boot.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Node;
}

namespace Ovalisk::UI {
class App;
}

namespace Ovalisk::Game {

// The real shell, booted headless for the developer tours: a hidden window of a fixed size, a
// save folder of its own (the player's save is never touched), a fixed wall clock and frames of
// exactly 1/60 s. Taps and keys go through SDL's event queue, so they take the same path as a
// player's. Every design lookup that finds nothing is remembered as a fault.
class ShellHarness {
public:
    static constexpr int Width = 1200;
    static constexpr int Height = 540;
    static constexpr float FrameSeconds = 1.0f / 60;
    // 2026-12-24 09:00 in a UTC+8 time zone.
    static constexpr int64_t FixedUtcMs = 1798074000000;
    static constexpr int32_t FixedOffset = 8 * 3600;

    // Empties `dataDir` and makes it the save folder; sets the fixed clock.
    static bool PrepareData(const std::filesystem::path& dataDir, std::string& error);

    ShellHarness();
    ~ShellHarness();

    bool Start(std::string& error);
    // The next launch of the game (see Boot::Relaunch).
    void Relaunch();
    void Stop();
    bool Running() const { return _boot != nullptr; }

    void Frames(int n);
    // Steps frames until `done` holds (true) or `limit` frames have passed (false).
    bool FramesUntil(const std::function<bool()>& done, int limit);
    // A mouse press and release at the node's centre, one frame apart, then a few frames to
    // settle. False when the node is missing or hidden.
    bool Tap(Platform::Node* node);
    // A press at `from`, a move to `to` over `frames` frames and a release there (window pixels,
    // y down), then a few frames to settle.
    void Drag(Platform::Vec2 from, Platform::Vec2 to, int frames = 12);
    // While on, only every fourth frame is drawn: for the long matches the bots play.
    void FastForward(bool on) { _boot->DrawEvery = on ? FastDrawEvery : 1; }
    void PressBack();
    void SendToBackground();
    // Draws one more frame and writes it to `file`.
    bool Shoot(const std::filesystem::path& file, std::string& error);

    UI::App& Shell() { return _boot->Shell(); }
    Boot& GetBoot() { return *_boot; }
    // Lookups of design nodes that found nothing, as "where: name".
    const std::vector<std::string>& Missing() const { return _missing; }
    // The designs built since the harness started.
    const std::set<std::string>& Built() const { return _built; }
    bool QuitAsked() const { return _quitAsked; }
    void ClearQuit() { _quitAsked = false; }

private:
    static constexpr int FastDrawEvery = 4;

    void Push(uint32_t type, float x, float y);

    std::unique_ptr<Boot> _boot;
    double _now = 0;
    std::vector<std::string> _missing;
    std::set<std::string> _built;
    bool _quitAsked = false;
};

}  // namespace Ovalisk::Game

/*
 * Boots the shell in a hidden window and drives it with synthetic SDL events on a clock that moves
 * only when frames are stepped. PrepareData comes before Start, so that the save folder and the
 * wall clock are set when the shell boots. Input methods queue events and then call Frames, which
 * advances the time and steps the shell. The constructor installs process-wide hooks that collect
 * missing nodes, built designs and requests to quit, so only one harness can listen at a time.
 */
#include "app/dev/ShellHarness.h"

#include <SDL.h>

#include <cstdlib>

#include "app/shell/App.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Image.h"
#include "platform/Screenshot.h"
#include "platform/UICanvas.h"
#include "platform/UIRect.h"
#include "ui/DesignUI.h"

namespace Ovalisk::Game {

constexpr int SettleFrames = 4;

bool ShellHarness::PrepareData(const std::filesystem::path& dataDir, std::string& error) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot make the save folder " + dataDir.string() + ": " + ec.message();
        return false;
    }
    setenv("OVALISK_DATA_DIR", dataDir.c_str(), 1);
    Platform::Clock::Set(FixedUtcMs, FixedOffset);
    return true;
}

ShellHarness::ShellHarness() {
    UI::DesignUI::OnMissingNode = [this](std::string_view where, std::string_view name) {
        // The views are copied into strings, as the text they point to need not outlive the call.
        // Repeated misses are kept, one entry for each lookup.
        _missing.push_back(std::string(where) + ": " + std::string(name));
    };
    UI::DesignUI::OnBuilt = [this](std::string_view screen) { _built.emplace(screen); };
    UI::App::OnQuit = [this] { _quitAsked = true; };
}

ShellHarness::~ShellHarness() {
    // The shell goes first, while the hooks can still record what its shutdown reports. They
    // capture this object, so they must be cleared before it is gone.
    Stop();
    UI::DesignUI::OnMissingNode = nullptr;
    UI::DesignUI::OnBuilt = nullptr;
    UI::App::OnQuit = nullptr;
}

bool ShellHarness::Start(std::string& error) {
    Boot::Options options;
    options.Hidden = true;
    options.Width = Width;
    options.Height = Height;
    // The shell reads its frame time from _now, which Frames alone moves on; a slow machine
    // therefore gives the same animation steps as a fast one.
    options.Clock = [this] { return _now; };
    _boot = Boot::Start(options, error);
    if (!_boot) return false;
    // Frames of fixed length: nothing waits for the display.
    Platform::Device::SetTargetFrameRate(0);
    return true;
}

void ShellHarness::Relaunch() {
    _boot->Relaunch();
}

void ShellHarness::Stop() {
    _boot.reset();
}

void ShellHarness::Frames(int n) {
    // Does nothing without a running shell, so the time stands still before Start and after Stop.
    for (int i = 0; i < n && _boot; ++i) {
        _now += FrameSeconds;
        _boot->Step();
    }
}

// The condition is tested before each frame and once more after the last, so a limit of 0 still
// tests it once without stepping.
bool ShellHarness::FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

// Needs a started shell. Callers give window pixels, while SDL mouse events carry window units: at
// a pixel scale of 2, x = 601 becomes 300, the fraction being cut off.
void ShellHarness::Push(uint32_t type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    const Platform::Vec2 scale = _boot->Stage().GetWindow().PixelScale();
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x / scale.X);
        e.motion.y = static_cast<Sint32>(y / scale.Y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(x / scale.X);
        e.button.y = static_cast<Sint32>(y / scale.Y);
    }
    SDL_PushEvent(&e);
}

// True means that the events were sent, not that a button reacted; callers check the outcome
// themselves.
bool ShellHarness::Tap(Platform::Node* node) {
    Platform::UIRect* rect = Platform::UIRect::Of(node);
    if (!rect || !node->ActiveInHierarchy()) return false;
    const Platform::Vec2 at = _boot->Canvas().CanvasToScreen(rect->CanvasCenter());
    Push(SDL_MOUSEMOTION, at.X, at.Y);
    Push(SDL_MOUSEBUTTONDOWN, at.X, at.Y);
    Frames(1);
    Push(SDL_MOUSEBUTTONUP, at.X, at.Y);
    Frames(SettleFrames);
    return true;
}

void ShellHarness::Drag(Platform::Vec2 from, Platform::Vec2 to, int frames) {
    Push(SDL_MOUSEMOTION, from.X, from.Y);
    Push(SDL_MOUSEBUTTONDOWN, from.X, from.Y);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to exactly 1, so the last move lands on the target before the
        // release. With 12 frames the first move covers a twelfth of the way.
        const float k = static_cast<float>(i) / static_cast<float>(frames);
        Push(SDL_MOUSEMOTION, from.X + (to.X - from.X) * k, from.Y + (to.Y - from.Y) * k);
        Frames(1);
    }
    Push(SDL_MOUSEBUTTONUP, to.X, to.Y);
    Frames(SettleFrames);
}

void ShellHarness::PressBack() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    // The same event is reused, so the release carries the same key as the press; both are queued
    // before the next frame runs.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Frames(SettleFrames);
}

void ShellHarness::SendToBackground() {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    Frames(1);
}

bool ShellHarness::Shoot(const std::filesystem::path& file, std::string& error) {
    Platform::Image image;
    // The pixels are read right after rendering. The hook holds a reference to the local image, so
    // it has to be removed before this method returns.
    _boot->AfterRender = [&image](int, int) { image = Platform::Screenshot::ReadRgba8(); };
    Frames(1);
    _boot->AfterRender = nullptr;
    return Platform::Screenshot::WritePng(file, image, error);
}

}  // namespace Ovalisk::Game

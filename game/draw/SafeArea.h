#pragma once

#include "platform/Component.h"
#include "platform/Device.h"
#include "platform/Signal.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Window;
}

namespace Ovalisk::Game {

// Fits a UI node to the part of the screen free of notches and rounded corners. Every frame it
// reads the device's safe area; when that changed, it sets its node's anchors so that the node
// covers exactly that area (with zero offsets; the node's parent spans the whole screen) and
// raises Changed for anyone who lays out by the safe area too.
class SafeArea : public Platform::Component {
public:
    // Anchors as fractions of the screen, (0, 0) at the bottom-left corner, y up.
    struct Anchors {
        Platform::Vec2 Min{0, 0};
        Platform::Vec2 Max{1, 1};
        bool operator==(const Anchors&) const = default;
    };

    // The anchors covering `safe` (pixels from the top-left corner) on a width x height screen.
    static Anchors AnchorsFor(const Platform::Device::Rect& safe, int width, int height);

    // `window` gives the screen size each frame; without one (nullptr) only Apply changes anything.
    explicit SafeArea(const Platform::Window* window) : _window(window) {}

    // One frame's check against a safe area and a screen size (what Update does with the device's).
    void Apply(const Platform::Device::Rect& safe, int width, int height);

    const Anchors& Current() const { return _anchors; }
    Platform::Signal<const Anchors&> Changed;

protected:
    void Update(float dt) override;

private:
    const Platform::Window* _window;
    Platform::Device::Rect _last;
    Anchors _anchors;
};

}  // namespace Ovalisk::Game

/*
 * Turns the device's safe rectangle into UI anchors: Update polls it with the window's drawable
 * size, Apply drops unchanged or sizeless input, and a real change reaches the node before
 * Changed's listeners.
 */
#include "game/draw/SafeArea.h"

#include "platform/UIRect.h"
#include "platform/Window.h"

namespace Ovalisk::Game {

SafeArea::Anchors SafeArea::AnchorsFor(const Platform::Device::Rect& safe, int width, int height) {
    auto w = static_cast<float>(width);
    auto h = static_cast<float>(height);
    // The device counts rows from the top; anchors count from the bottom.
    float bottom = h - static_cast<float>(safe.Y + safe.H);
    // On a screen 2000 high, Y 100 and H 1800 give bottom 100, so y runs from 0.05 to 0.95.
    return {{static_cast<float>(safe.X) / w, bottom / h},
            {static_cast<float>(safe.X + safe.W) / w, (bottom + static_cast<float>(safe.H)) / h}};
}

void SafeArea::Apply(const Platform::Device::Rect& safe, int width, int height) {
    // Returning before _last is stored lets the same rectangle apply once the window has a size.
    if (safe == _last || width == 0 || height == 0) return;
    _last = safe;
    _anchors = AnchorsFor(safe, width, height);
    if (Platform::UIRect* rect = Platform::UIRect::Of(GetNode())) {
        rect->AnchorMin = _anchors.Min;
        rect->AnchorMax = _anchors.Max;
        rect->SizeDelta = {0, 0};
        rect->AnchoredPosition = {0, 0};
    }
    Changed.Raise(_anchors);
}

void SafeArea::Update(float) {
    if (!_window) return;
    Apply(Platform::Device::SafeArea(), _window->DrawableWidth(), _window->DrawableHeight());
}

}  // namespace Ovalisk::Game

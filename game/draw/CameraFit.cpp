/*
 * Picks a new target height when the content or screen size changes, and eases the camera towards
 * it every frame.
 */
#include "game/draw/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"

namespace Ovalisk::Game {

void CameraFit::SetContent(Platform::Vec2 halfSize) {
    _content = halfSize;
    _dirty = true;
}

void CameraFit::Fit(int width, int height, float dt) {
    if (_dirty || width != _w || height != _h) {
        bool first = _w == 0;
        _dirty = false;
        _w = width;
        _h = height;
        // On a 4:3 screen, content of 660 x 380 needs 660 / 1.333 = 495, which beats 380.
        float aspect = height < 2 ? 1.0f : static_cast<float>(width) / static_cast<float>(height);
        // The tighter axis decides, so the whole content rectangle stays visible.
        _target = std::max(_content.Y, _content.X / aspect);
        // The first fit jumps straight to the target, so the view does not open with a zoom.
        if (first) _cam->OrthoHalfHeight = _target;
    }
    _cam->OrthoHalfHeight += (_target - _cam->OrthoHalfHeight) * (1.0f - std::exp(-EaseRate * dt));
}

void CameraFit::Update(float dt) {
    Fit(_cam->ViewportWidth(), _cam->ViewportHeight(), dt);
}

}  // namespace Ovalisk::Game
